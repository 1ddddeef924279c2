#include "monitor/ControlLineMenu.h"

#include "platform/ErrorHandler.h"

#include <QScopeGuard>

ControlLineMenu::ControlLineMenu(SerialLink* port, std::function<void(Line, bool)> saveAtOpen,
                                 QWidget* parent)
    : QMenu(parent)
    , m_port(port)
    , m_saveAtOpen(std::move(saveAtOpen)) {
    setObjectName(QStringLiteral("popControlLines"));
    addLine(Line::Dtr);
    addSeparator();
    addLine(Line::Rts);
    refresh();
    ErrorHandler::connect(this, &QMenu::aboutToShow, this, &ControlLineMenu::refresh);
}

QString ControlLineMenu::lineName(Line line) {
    return line == Line::Dtr ? QStringLiteral("DTR") : QStringLiteral("RTS");
}

void ControlLineMenu::addLine(Line line) {
    const QString name = lineName(line);
    LineEntries& entries = m_entries[index(line)];
    entries.set = addAction(tr("%1 켜기").arg(name));
    entries.set->setObjectName(QStringLiteral("mnSet") + name);
    entries.clear = addAction(tr("%1 끄기").arg(name));
    entries.clear->setObjectName(QStringLiteral("mnClear") + name);
    for (QAction* entry : {entries.set, entries.clear})
        entry->setCheckable(true);
    entries.refused = addAction(tr("%1: 장치가 설정을 거부함 (상태 모름)").arg(name));
    entries.refused->setObjectName(QStringLiteral("mnRefused") + name);
    entries.refused->setEnabled(false);
    ErrorHandler::connect(entries.set, &QAction::triggered, this, [this, line] { change(line, true); });
    ErrorHandler::connect(entries.clear, &QAction::triggered, this, [this, line] { change(line, false); });

    entries.pulse = addMenu(tr("%1 펄스").arg(name));
    entries.pulse->setObjectName(QStringLiteral("popPulse") + name);
    for (const int milliseconds : PulseMs) {
        QAction* entry = entries.pulse->addAction(milliseconds < 1000 ? tr("%1 ms").arg(milliseconds)
                                                                      : tr("%1 초").arg(milliseconds / 1000));
        entry->setData(milliseconds);
        ErrorHandler::connect(entry, &QAction::triggered, this,
                              [this, line, milliseconds] { pulse(line, milliseconds); });
    }

    entries.atOpen = addAction(tr("포트를 열 때 %1 켜기").arg(name));
    entries.atOpen->setObjectName(QStringLiteral("mnAtOpen") + name);
    entries.atOpen->setCheckable(true);
    ErrorHandler::connect(entries.atOpen, &QAction::triggered, this, [this, line](bool checked) {
        m_port->setControlLineAtOpen(line, checked);
        m_saveAtOpen(line, checked);
    });

    QTimer& timer = m_pulses[index(line)];
    timer.setSingleShot(true);
    timer.setTimerType(Qt::PreciseTimer); // a coarse timer may end the pulse early
    ErrorHandler::connect(&timer, &QTimer::timeout, this,
                          [this, line] { change(line, m_afterPulse[index(line)]); });
}

void ControlLineMenu::change(Line line, bool high) {
    // A refusal is shown by the error handler; the marks show what the line is either way.
    const auto showState = qScopeGuard([this] { refresh(); });
    m_port->setControlLine(line, high);
}

void ControlLineMenu::pulse(Line line, int milliseconds) {
    // A pulse that runs is left to end as it was asked.
    if (isPulsing(line) || !m_port->isOpen() || m_port->flowDrives(line) || m_port->controlLineRefused(line))
        return;
    m_afterPulse[index(line)] = m_port->controlLine(line);
    m_port->setControlLine(line, !m_afterPulse[index(line)]);
    m_pulses[index(line)].start(milliseconds);
    refresh();
}

void ControlLineMenu::refresh() {
    for (const Line line : {Line::Dtr, Line::Rts}) {
        const LineEntries& entries = m_entries[index(line)];
        // A refused line's state is whatever the device has: no check mark claims one.
        const bool refused =
            m_port->isOpen() && !m_port->flowDrives(line) && m_port->controlLineRefused(line);
        const bool high = m_port->controlLine(line);
        const bool free = m_port->isOpen() && !m_port->flowDrives(line) && !isPulsing(line) && !refused;
        entries.set->setChecked(high && !refused);
        entries.clear->setChecked(!high && !refused);
        entries.refused->setVisible(refused);
        for (QAction* entry : {entries.set, entries.clear})
            entry->setEnabled(free);
        entries.pulse->setEnabled(free);
        entries.atOpen->setChecked(m_port->controlLineAtOpen(line));
    }
}
