#pragma once

#include "controls/StatusLight.h"
#include "links/Link.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <array>

// Drives eight status lights from a port while monitoring is on and the port is open: CTS, DSR,
// DCD and RING follow the modem lines (a first look, then each change the port tells), TXD and RXD flash on
// traffic, ERROR on a line error and BREAK on a received break. Monitoring off puts every light out and
// leaves the port's events alone; monitoring asked for on a closed port starts when the port opens, and a
// port that closes puts every light out. Works with any port; one without modem lines keeps those four dark.
class StatusLightController : public QObject {
    Q_OBJECT
public:
    struct Lights {
        StatusLight* CTSLight = nullptr;
        StatusLight* DSRLight = nullptr;
        StatusLight* DCDLight = nullptr;
        StatusLight* RINGLight = nullptr;
        StatusLight* TXDLight = nullptr;
        StatusLight* RXDLight = nullptr;
        StatusLight* ERRORLight = nullptr;
        StatusLight* BREAKLight = nullptr;
    };

    static constexpr int FirstLookMs = 50; // RING joins the other three lines this long after the start
    static constexpr int TrafficLapseMs = 100;
    static constexpr int EventLapseMs = 500; // errors and breaks are rare: keep them in sight longer

    explicit StatusLightController(QObject* parent = nullptr);

    void setLights(const Lights& lights);

    [[nodiscard]] Link* ComPort() const { return m_port; }
    void setComPort(Link* port);
    // A received block of any link: RxD flashes for the watched link's.
    void received(const RxBlock& block);

    [[nodiscard]] bool Monitoring() const { return m_monitoring; }
    void setMonitoring(bool on);

private:
    enum Light { Cts, Dsr, Dcd, Ring, Txd, Rxd, Error, Break, LightCount };
    static constexpr int FirstFlash = Txd;

    void rebind();
    void portOpenChanged(bool open);
    void start();
    void allOut();
    void lookAtLines(bool withRing);
    void showLines(const Link::ModemLines& lines, bool withRing);
    void flash(Light light);
    void set(Light light, bool lit);

    QPointer<Link> m_port;
    bool m_monitoring = false;
    std::array<QPointer<StatusLight>, LightCount> m_lights;
    std::array<QTimer, LightCount - FirstFlash> m_lapses;
    QTimer m_firstLook;
    QList<QMetaObject::Connection> m_connections;
};
