#include "addons/answers/AnswerTool.h"

#include "addons/answers/AnswerRuleStore.h"
#include "platform/ErrorHandler.h"
#include "platform/IniFile.h"
#include "platform/PlatformError.h"
#include "session/PanelSession.h"
#include "session/SendItems.h"
#include "session/SendState.h"
#include "session/ToolContext.h"

#include <QAction>
#include <algorithm>

AnswerTool::AnswerTool(ToolContext& context, RulesPrompt prompt, QObject* parent)
    : QObject(parent)
    , m_context(context)
    , m_prompt(std::move(prompt))
    , m_switch(new QAction(tr("자동 응답"), this)) {
    PanelSession& session = context.session();
    session.bus().add(RxStage::Answers, this, [this](const RxBlock& block) { received(block.bytes); });
    m_floodQuiet.setSingleShot(true);
    m_floodQuiet.setInterval(answerFloodQuietMs);
    ErrorHandler::connect(&m_floodQuiet, &QTimer::timeout, this, &AnswerTool::endFlood);

    auto* separator = new QAction(this);
    separator->setSeparator(true);
    auto* edit = new QAction(tr("응답 규칙..."), this);
    edit->setObjectName(QStringLiteral("actAnswerRules"));
    m_switch->setObjectName(QStringLiteral("actAnswersOn"));
    m_switch->setCheckable(true);
    for (QAction* entry : {separator, edit, m_switch})
        context.addMenuEntry(ToolMenu::Caption, entry);
    ErrorHandler::connect(edit, &QAction::triggered, this, &AnswerTool::editRules);
    ErrorHandler::connect(m_switch, &QAction::toggled, this, [this](bool on) { setRules(m_rules, on); });

    // What one connection asked is neither finished nor answered on the next.
    const auto forgetConnection = [this] {
        m_matcher.reset();
        dropPending();
    };
    for (const Link* link : session.links()) {
        ErrorHandler::connect(link, &Link::openChanged, this, forgetConnection);
        ErrorHandler::connect(link, &Link::peerAttached, this, forgetConnection);
    }
}

AnswerTool::~AnswerTool() = default;

void AnswerTool::load() {
    const AnswerRuleStore::Stored stored =
        AnswerRuleStore::load(IniFile(m_context.iniPath()), m_context.iniSection());
    applyRules(stored.rules, stored.answersOn);
    if (const std::optional<OversizedPattern> oversized = firstOversizedPattern(m_rules))
        throw PlatformError(
            tr("The pattern of answer rule %1 is %2 bytes long; a pattern may have at most %3 "
               "bytes. The rule is not watched until it is shortened.")
                .arg(oversized->index + 1)
                .arg(oversized->size)
                .arg(maxAnswerPatternSize));
}

void AnswerTool::applyRules(const QList<AnswerRule>& rules, bool on) {
    m_rules = rules.first(std::min<qsizetype>(rules.size(), maxAnswerRules));
    m_answersOn = on;
    m_matcher.setRules(m_rules);
    {
        const QSignalBlocker quiet(m_switch);
        m_switch->setChecked(on);
    }
    if (!on)
        dropPending(); // answers already due go with the switch
}

void AnswerTool::setRules(const QList<AnswerRule>& rules, bool on) {
    applyRules(rules, on);
    IniFile ini(m_context.iniPath());
    AnswerRuleStore::save(ini, m_context.iniSection(), {m_answersOn, m_rules});
}

void AnswerTool::editRules() {
    m_prompt(m_rules, m_answersOn);
}

void AnswerTool::dropPending() {
    qDeleteAll(m_pending.children());
    m_answersWaiting = 0;
    endFlood();
}

void AnswerTool::received(QByteArrayView block) {
    if (!m_answersOn)
        return;
    // Each answer leaves from a timer of its own, after this block is handled: an answer that the
    // far end echoes can start the rule again, but never from inside itself.
    for (const int index : m_matcher.feed(block)) {
        if (m_answersWaiting >= maxPendingAnswers) {
            noteFlood();
            continue;
        }
        ++m_answersWaiting;
        auto* timer = new QTimer(&m_pending);
        timer->setSingleShot(true);
        // A coarse timer may fire up to 5 % early; an answer must never come before its delay.
        timer->setTimerType(Qt::PreciseTimer);
        ErrorHandler::connect(timer, &QTimer::timeout, this, [this, timer, rule = m_rules[index]] {
            timer->deleteLater();
            --m_answersWaiting;
            sendAnswer(rule);
        });
        timer->start(m_rules[index].delayMs);
    }
}

void AnswerTool::noteFlood() {
    m_flood.occur([this](const QString& event) { m_context.log(event); },
                  QStringLiteral("%1 answers are waiting for their delay: further matches are "
                                 "dropped until they have gone out")
                      .arg(maxPendingAnswers));
    m_floodQuiet.start();
}

void AnswerTool::endFlood() {
    m_floodQuiet.stop();
    m_flood.end([this](const QString& event) { m_context.log(event); },
                QStringLiteral("Matches are answered again: %1 were dropped").arg(m_flood.count()));
}

void AnswerTool::sendAnswer(const AnswerRule& rule) {
    PanelSession& session = m_context.session();
    if (!session.activeLink()->canWrite())
        return;
    SendState& send = session.sendState();
    FrameComposer& composer = send.composer();
    const int slot = rule.replySlot();
    const ComposedFrame frame =
        slot ? composer.framed(composer.expand(session.sendItems().text(static_cast<quint32>(slot))))
             : composer.unframed(composer.expand(rule.reply));
    if (frame.bytes.isEmpty())
        return;
    const Transmitter* transmitter = session.activeTransmitter();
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
