#include "monitor/StatusLightController.h"

#include "platform/ErrorHandler.h"

StatusLightController::StatusLightController(QObject* parent)
    : QObject(parent) {
    m_firstLook.setSingleShot(true);
    m_firstLook.setInterval(FirstLookMs);
    connect(&m_firstLook, &QTimer::timeout, this, [this] { lookAtLines(true); });
    for (int light = FirstFlash; light < LightCount; ++light) {
        QTimer& lapse = m_lapses[light - FirstFlash];
        lapse.setSingleShot(true);
        lapse.setInterval(light == Txd || light == Rxd ? TrafficLapseMs : EventLapseMs);
        connect(&lapse, &QTimer::timeout, this, [this, light] { set(Light(light), false); });
    }
}

void StatusLightController::setLights(const Lights& lights) {
    m_lights = {lights.CTSLight, lights.DSRLight, lights.DCDLight,   lights.RINGLight,
                lights.TXDLight, lights.RXDLight, lights.ERRORLight, lights.BREAKLight};
    rebind();
}

void StatusLightController::setComPort(Link* port) {
    if (port == m_port)
        return;
    m_port = port;
    rebind();
}

void StatusLightController::setMonitoring(bool on) {
    if (on == m_monitoring)
        return;
    m_monitoring = on;
    rebind();
}

void StatusLightController::rebind() {
    for (const QMetaObject::Connection& connection : std::as_const(m_connections))
        disconnect(connection);
    m_connections.clear();
    allOut();
    if (!m_monitoring || !m_port)
        return;
    Link* port = m_port;
    m_connections = {
        ErrorHandler::connect(port, &Link::openChanged, this, &StatusLightController::portOpenChanged),
        ErrorHandler::connect(port, &Link::modemLinesChanged, this,
                              [this](const Link::ModemLines& lines) { showLines(lines, true); }),
        ErrorHandler::connect(port, &Link::bytesSent, this, [this] { flash(Txd); }),
        ErrorHandler::connect(port, &Link::lineError, this, [this] { flash(Error); }),
        ErrorHandler::connect(port, &Link::breakDetected, this, [this] { flash(Break); }),
        ErrorHandler::connect(port, &QObject::destroyed, this, &StatusLightController::allOut),
    };
    if (port->isOpen())
        start();
}

void StatusLightController::received(const RxBlock& block) {
    if (m_monitoring && block.link == m_port)
        flash(Rxd);
}

void StatusLightController::portOpenChanged(bool open) {
    if (open)
        start();
    else
        allOut();
}

void StatusLightController::start() {
    allOut();
    lookAtLines(false);
    m_firstLook.start();
}

void StatusLightController::allOut() {
    m_firstLook.stop();
    for (QTimer& lapse : m_lapses)
        lapse.stop();
    for (int light = 0; light < LightCount; ++light)
        set(Light(light), false);
}

void StatusLightController::lookAtLines(bool withRing) {
    if (m_port)
        showLines(m_port->modemLines(), withRing);
}

void StatusLightController::showLines(const Link::ModemLines& lines, bool withRing) {
    if (!m_port || !m_port->isOpen())
        return;
    set(Cts, lines.cts);
    set(Dsr, lines.dsr);
    set(Dcd, lines.dcd);
    if (withRing)
        set(Ring, lines.ri);
}

void StatusLightController::flash(Light light) {
    if (!m_port || !m_port->isOpen())
        return;
    set(light, true);
    m_lapses[light - FirstFlash].start();
}

void StatusLightController::set(Light light, bool lit) {
    if (StatusLight* lamp = m_lights[light])
        lamp->setLit(lit);
}
