#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

// What a script may change of a serial line; a field left empty keeps the line's setting.
struct LineSettings {
    enum class Parity { None, Odd, Even, Mark, Space };
    enum class StopBits { One, OneAndHalf, Two };
    enum class Flow { None, RtsCts, XonXoff };

    std::optional<qint32> baud;
    std::optional<int> dataBits;
    std::optional<Parity> parity;
    std::optional<StopBits> stopBits;
    std::optional<Flow> flow;

    friend bool operator==(const LineSettings&, const LineSettings&) = default;
};

// A control line (DTR, RTS) set on, off, or raised for pulseMs and dropped again.
struct LineLevel {
    enum class Kind { On, Off, Pulse };
    Kind kind = Kind::Off;
    int pulseMs = 0;

    friend bool operator==(const LineLevel&, const LineLevel&) = default;
};

// A panel as a script drives it. The session implements it; a test may implement its own. Every
// call returns at once (none may wait on the line or nest an event loop) and raises a
// std::exception whose what() tells the script why the call failed. What comes back the runner
// is told through ScriptRunner::received and ScriptRunner::sent.
class ScriptPanel {
public:
    enum class OpenProgress {
        Open,    // the link is open when open() returns
        Pending, // it opens later: the host calls ScriptRunner::openFinished, then or already
    };

    ScriptPanel() = default;
    ScriptPanel(const ScriptPanel&) = delete;
    ScriptPanel& operator=(const ScriptPanel&) = delete;
    virtual ~ScriptPanel() = default;

    // Texts are as the script wrote them (UTF-8 sources); the panel converts them as its editor
    // does before it expands the escape language.
    virtual void sendText(const QString& escapeText) = 0;
    virtual void sendBytes(const QByteArray& bytes) = 0;
    // Framed by the panel's protocol slots; no text sends the editor's payload.
    virtual void sendFrame(const std::optional<QString>& escapeText) = 0;
    // The panel's send item by its number, from 1.
    virtual void sendItem(int number) = 0;
    virtual void setLine(const LineSettings& settings) = 0;
    virtual void setDtr(const LineLevel& level) = 0;
    virtual void setRts(const LineLevel& level) = 0;
    // A break; with a text, the panel's break text in its place.
    virtual void sendBreak(const std::optional<QString>& text) = 0;
    virtual OpenProgress open(const QString& device) = 0;
    virtual void close() = 0;
};
