#pragma once

#include "codec/ProtocolFrame.h"
#include "codec/SendText.h"
#include "scripting/ScriptPanel.h"

#include <QObject>
#include <array>
#include <functional>

class Link;
class PanelSession;
class ScriptRunner;
class SerialLink;
class ComPortMap;

// A panel as a script drives it, on the panel's session: what the window's panel does for the
// same command, with no widget, so a window and a headless run drive the same code.
class SessionScriptPanel : public QObject, public ScriptPanel {
    Q_OBJECT
public:
    // What the script's sends take from the panel: its protocol slots, a stored send text by its
    // number, the editor's text (or the current send text where there is no editor), and where
    // its COM numbers are mapped.
    struct Sources {
        std::function<std::array<SlotCode, 5>()> slotCodes;
        std::function<QString(int number)> itemText;
        std::function<QString()> editorText;
        std::function<ComPortMap()> portMap;
    };

    SessionScriptPanel(PanelSession& session, Sources sources, QObject* parent = nullptr);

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
    [[nodiscard]] QByteArray expand(const QString& escapeText);
    void sendComposed(const QString& escapeText);
    [[nodiscard]] SerialLink& serialLink() const;
    void setControlLine(int line, const LineLevel& level);

    PanelSession& m_session;
    Sources m_sources;
    SendCounters m_counters;
    ScriptRunner* m_runner = nullptr;
    int m_index = 0;
};
