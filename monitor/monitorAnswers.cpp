// Answer rules: the panel answers received patterns by itself, as the device end of a protocol.

#include "codec/ProtocolFrame.h"
#include "links/ActivityLog.h"
#include "links/Link.h"
#include "links/SerialLink.h"
#include "links/TcpLink.h"
#include "monitor/AnswerRuleStore.h"
#include "monitor/AnswerRulesDialog.h"
#include "monitor/monitor.h"
#include "platform/ErrorHandler.h"
#include "platform/IniFile.h"
#include "platform/PlatformError.h"
#include "session/SendItems.h"
#include "ui_monitor.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <algorithm>

namespace {

ActivityLog panelLog(const SerialLink& port) {
    ActivityLog log;
    log.setPath(port.LogName());
    return log;
}

} // namespace

void TfrmMonitor::ConnectAnswerRules() {
    m_session->bus().add(RxStage::Answers, [this](const RxBlock& block) { AnswerReceived(block.bytes); });
    m_pendingAnswers = new QObject(this);
    m_answerFloodQuiet = new QTimer(this);
    m_answerFloodQuiet->setSingleShot(true);
    m_answerFloodQuiet->setInterval(answerFloodQuietMs);
    ErrorHandler::connect(m_answerFloodQuiet, &QTimer::timeout, this, &TfrmMonitor::EndAnswerFlood);
    auto* edit = new QAction(tr("응답 규칙..."), this);
    edit->setObjectName(QStringLiteral("actAnswerRules"));
    m_answersSwitch = new QAction(tr("자동 응답"), this);
    m_answersSwitch->setObjectName(QStringLiteral("actAnswersOn"));
    m_answersSwitch->setCheckable(true);
    // In the session menu, which the caption and view A pop up: a widget has one context menu.
    popSession->addSeparator();
    popSession->addActions({edit, m_answersSwitch});
    ErrorHandler::connect(edit, &QAction::triggered, this, &TfrmMonitor::EditAnswerRules);
    ErrorHandler::connect(m_answersSwitch, &QAction::toggled, this,
                          [this](bool on) { SetAnswerRules(m_answerRules, on); });
    // What one connection asked is neither finished nor answered on the next.
    const auto forgetConnection = [this] {
        m_answerMatcher.reset();
        DropPendingAnswers();
    };
    for (Link* port : {static_cast<Link*>(portCom), static_cast<Link*>(portSock)})
        ErrorHandler::connect(port, &Link::openChanged, this, forgetConnection);
    ErrorHandler::connect(portSock, &TcpLink::peerAttached, this, forgetConnection);
}

void TfrmMonitor::LoadAnswerRules() {
    const AnswerRuleStore::Stored stored = AnswerRuleStore::load(Ini(), IniSection());
    ApplyAnswerRules(stored.rules, stored.answersOn);
    // The rule stays as written, so the dialog can shorten it; until then it is not watched.
    if (const std::optional<OversizedPattern> oversized = firstOversizedPattern(m_answerRules))
        throw PlatformError(
            tr("The pattern of answer rule %1 is %2 bytes long; a pattern may have at most %3 "
               "bytes. The rule is not watched until it is shortened.")
                .arg(oversized->index + 1)
                .arg(oversized->size)
                .arg(maxAnswerPatternSize));
}

void TfrmMonitor::ApplyAnswerRules(const QList<AnswerRule>& rules, bool on) {
    m_answerRules = rules.first(std::min<qsizetype>(rules.size(), maxAnswerRules));
    m_answersOn = on;
    m_answerMatcher.setRules(m_answerRules);
    {
        const QSignalBlocker quiet(m_answersSwitch);
        m_answersSwitch->setChecked(on);
    }
    if (!on)
        DropPendingAnswers(); // answers already due go with the switch
}

void TfrmMonitor::DropPendingAnswers() {
    qDeleteAll(m_pendingAnswers->children());
    m_answersWaiting = 0;
    EndAnswerFlood();
}

void TfrmMonitor::SetAnswerRules(const QList<AnswerRule>& rules, bool on) {
    ApplyAnswerRules(rules, on);
    IniFile ini = Ini();
    AnswerRuleStore::save(ini, IniSection(), {m_answersOn, m_answerRules});
}

void TfrmMonitor::EditAnswerRules() {
    // Window-modal without a loop of its own: the rules change when the user confirms them.
    auto* dialog = new AnswerRulesDialog(m_answerRules, m_answersOn, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    ErrorHandler::connect(dialog, &QDialog::accepted, this,
                          [this, dialog] { SetAnswerRules(dialog->rules(), dialog->answersOn()); });
    dialog->open();
}

void TfrmMonitor::AnswerReceived(QByteArrayView block) {
    if (!m_answersOn)
        return;
    // Each answer leaves from a timer of its own, after this block is handled: an answer that the
    // far end echoes can start the rule again, but never from inside itself.
    for (const int index : m_answerMatcher.feed(block)) {
        if (m_answersWaiting >= maxPendingAnswers) {
            NoteAnswerFlood();
            continue;
        }
        ++m_answersWaiting;
        auto* timer = new QTimer(m_pendingAnswers);
        timer->setSingleShot(true);
        // A coarse timer may fire up to 5 % early; an answer must never come before its delay.
        timer->setTimerType(Qt::PreciseTimer);
        ErrorHandler::connect(timer, &QTimer::timeout, this, [this, timer, rule = m_answerRules[index]] {
            timer->deleteLater();
            --m_answersWaiting;
            SendAnswer(rule);
        });
        timer->start(m_answerRules[index].delayMs);
    }
}

void TfrmMonitor::NoteAnswerFlood() {
    ActivityLog log = panelLog(*portCom);
    m_answerFlood.occur(log, QStringLiteral("%1 answers are waiting for their delay: further matches are "
                                            "dropped until they have gone out")
                                 .arg(maxPendingAnswers));
    m_answerFloodQuiet->start();
}

void TfrmMonitor::EndAnswerFlood() {
    m_answerFloodQuiet->stop();
    ActivityLog log = panelLog(*portCom);
    m_answerFlood.end(
        log, QStringLiteral("Matches are answered again: %1 were dropped").arg(m_answerFlood.count()));
}

void TfrmMonitor::SendAnswer(const AnswerRule& rule) {
    if (!ActivePortReady())
        return;
    SendState& send = Send();
    FrameComposer& composer = send.composer();
    const int slot = rule.replySlot();
    const ComposedFrame frame =
        slot ? composer.framed(composer.expand(m_session->sendItems().text(static_cast<quint32>(slot))))
             : composer.unframed(composer.expand(rule.reply));
    if (frame.bytes.isEmpty())
        return;
    Transmitter* transmitter = ActiveTransmitter();
    if (transmitter->frameInPieces())
        throw PlatformError(tr("A frame is going out in pieces; the answer to \"%1\" was not sent, so as "
                               "not to split it.")
                                .arg(rule.pattern));
    if (!transmitter->roomNow(frame.bytes.size()))
        throw PlatformError(tr("The port has no room for the answer of %1 bytes to \"%2\"; "
                               "it was not sent.")
                                .arg(frame.bytes.size())
                                .arg(rule.pattern));
    send.send(frame, Transmitter::Origin::Answer);
}
