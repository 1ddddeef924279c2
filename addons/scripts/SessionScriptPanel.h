#pragma once

#include "scripting/ScriptPanel.h"

#include <QObject>
#include <functional>

class Link;
class PanelSession;
class ScriptRunner;
class SerialLink;
class ComPortMap;

// A panel as a script drives it, on the panel's session: its sends are the session's own (the
// payload, the protocol slots, the send items, the counters), so a window and a headless run
// drive the same code.
class SessionScriptPanel : public QObject, public ScriptPanel {
    Q_OBJECT
public:
    // portMap: where the panel's COM numbers are mapped, for a device opened by its path.
    SessionScriptPanel(PanelSession& session, std::function<ComPortMap()> portMap, QObject* parent = nullptr);

    // Tells the runner, as panel `index`, what the session receives and sends from now on.
    void attach(ScriptRunner& runner, int index);

    void sendText(const QString& escapeText) override;
    void sendBytes(const QByteArray& bytes) override;
    void sendFrame(const std::optional<QString>& escapeText) override;
    void sendItem(int number) override;
    void setLine(const LineSettings& settings) override;
    void setDtr(const LineLevel& level) override;
    void setRts(const LineLevel& level) override;
    void sendBreak(const std::optional<QString>& text) override;
    OpenProgress open(const QString& device) override;
    void close() override;

private:
    [[nodiscard]] SerialLink& serialLink() const;
    void setControlLine(int line, const LineLevel& level);

    PanelSession& m_session;
    std::function<ComPortMap()> m_portMap;
    ScriptRunner* m_runner = nullptr;
    int m_index = 0;
};
