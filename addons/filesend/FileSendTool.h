#pragma once

#include "addons/filesend/FileSender.h"

#include <QObject>
#include <functional>

class QAction;
class ToolContext;

// Sending a file, as a panel's tool: the send editor's menu entry, the rules for when a send may
// start, and the echo of the file's first bytes.
class FileSendTool : public QObject {
    Q_OBJECT
public:
    // Shows where the user picks a file and how it goes, which then calls send().
    using Prompt = std::function<void()>;

    // How much of a sent file is echoed: a large file would bury what view A shows.
    static constexpr qint64 echoCap = 16 * 1024;

    FileSendTool(ToolContext& context, Prompt prompt, QObject* parent = nullptr);

    [[nodiscard]] FileSender* sender() const { return m_sender; }
    void setPrompt(Prompt prompt) { m_prompt = std::move(prompt); }
    // Starts sending the file's bytes as they are through the active link; raises PlatformError
    // when the file cannot be read, the link is not ready, a file is being sent already or a
    // frame is still going out.
    void send(const QString& path, const FileSender::Options& options = {});

Q_SIGNALS:
    // The next bytes of the file's first echoCap, as they go out, for the panel to show.
    void echoed(const QByteArray& bytes);

private:
    [[nodiscard]] bool frameGoingOut() const;

    ToolContext& m_context;
    FileSender* m_sender;
    QAction* m_entry;
    Prompt m_prompt;
    qint64 m_echoed = 0; // bytes of the file being sent that have been echoed or passed the cap
};
