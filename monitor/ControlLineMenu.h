#pragma once

#include "links/SerialLink.h"

#include <QMenu>
#include <QTimer>
#include <array>
#include <functional>

// The lights' context menu: DTR and RTS of the serial link set, cleared or pulsed, with check
// marks for each line's state, and the state each takes when the port opens. A line the flow
// control drives is shown but cannot be set. A pulse turns the line over for the time chosen
// and back when a single-shot timer ends it. A line the driver refuses to set shows neither state
// and says so.
class ControlLineMenu : public QMenu {
    Q_OBJECT
public:
    using Line = SerialLink::ControlLine;
    static constexpr std::array<int, 3> PulseMs{100, 500, 1000};

    // saveAtOpen keeps a line's state at open (for the INI file).
    ControlLineMenu(SerialLink* port, std::function<void(Line, bool)> saveAtOpen, QWidget* parent = nullptr);

    void pulse(Line line, int milliseconds);
    [[nodiscard]] bool isPulsing(Line line) const { return m_pulses[index(line)].isActive(); }

private:
    struct LineEntries {
        QAction* set;
        QAction* clear;
        QAction* refused; // shown while the driver refuses the line
        QMenu* pulse;
        QAction* atOpen;
    };

    [[nodiscard]] static std::size_t index(Line line) { return line == Line::Dtr ? 0 : 1; }
    [[nodiscard]] static QString lineName(Line line);
    void addLine(Line line);
    void change(Line line, bool high);
    void refresh();

    SerialLink* m_port;
    std::function<void(Line, bool)> m_saveAtOpen;
    std::array<LineEntries, 2> m_entries{};
    std::array<QTimer, 2> m_pulses;
    std::array<bool, 2> m_afterPulse{}; // the state a running pulse goes back to
};
