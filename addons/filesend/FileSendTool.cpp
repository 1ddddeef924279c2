#include "addons/filesend/FileSendTool.h"

#include "platform/ErrorHandler.h"
#include "platform/PlatformError.h"
#include "session/PanelSession.h"
#include "session/ToolContext.h"

#include <QAction>
#include <algorithm>

FileSendTool::FileSendTool(ToolContext& context, Prompt prompt, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_sender(new FileSender(this))
    , m_entry(new QAction(tr("파일 보내기..."), this))
    , m_prompt(std::move(prompt)) {
    m_entry->setObjectName(QStringLiteral("actSendFile"));
    context.addMenuEntry(ToolMenu::Editor, m_entry);
    ErrorHandler::connect(m_entry, &QAction::triggered, this, [this] { m_prompt(); });
    connect(m_sender, &FileSender::pieceSent, this, [this](const QByteArray& piece) {
        const qint64 shown = std::min<qint64>(piece.size(), echoCap - m_echoed);
        if (shown > 0)
            Q_EMIT echoed(piece.first(shown));
        m_echoed += piece.size();
    });
}

void FileSendTool::send(const QString& path, const FileSender::Options& options) {
    PanelSession& session = m_context.session();
    // A server without a client counts as open, yet takes no write.
    if (!session.activeLink()->canWrite())
        throw PlatformError(tr("The link is not open: the file cannot be sent."));
    if (m_sender->isSending())
        throw PlatformError(tr("A file is being sent already."));
    if (frameGoingOut())
        throw PlatformError(tr("A frame is still going out: the file can be sent once it is out."));
    m_echoed = 0;
    m_sender->start(path, session.activeTransmitter(), options);
}

// The panel's frames and files go out one at a time, whichever link a frame waits on.
bool FileSendTool::frameGoingOut() const {
    const PanelSession& session = m_context.session();
    return std::ranges::any_of(
        session.links(), [&session](const Link* link) { return session.transmitter(link)->holdsFrame(); });
}
