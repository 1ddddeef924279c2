#pragma once

#include "addons/answers/AnswerRules.h"
#include "links/RecurringEntry.h"

#include <QList>
#include <QObject>
#include <QTimer>
#include <functional>

class QAction;
class ToolContext;

// Answer rules as a panel's tool: the panel answers received patterns by itself, as the device end
// of a protocol. It watches the receive bus at its answers' stage, and each answer leaves after
// its delay through the session's transmit queue, composed as the send text is. Its entries in the
// caption's menu: the rules (through the prompt the panel gives) and the switch.
class AnswerTool : public QObject {
    Q_OBJECT
public:
    // Asks for the rules, given those in use and the switch; the panel's dialog calls setRules
    // when the user confirms them.
    using RulesPrompt = std::function<void(const QList<AnswerRule>& rules, bool answersOn)>;

    // The most answers that wait for their delay at once: a flood of matches beyond it is dropped,
    // so that a short pattern arriving in bulk cannot pile up timers without end.
    static constexpr int maxPendingAnswers = 256;
    // A flood of dropped matches has ended once none was dropped for this long; the log tells its
    // start and its end with the count, not each match.
    static constexpr int answerFloodQuietMs = 500;

    AnswerTool(ToolContext& context, RulesPrompt prompt, QObject* parent = nullptr);
    ~AnswerTool() override;

    [[nodiscard]] const QList<AnswerRule>& rules() const { return m_rules; }
    [[nodiscard]] bool answersOn() const { return m_answersOn; }
    // Takes the rules (at most maxAnswerRules) and the switch, and stores them in the INI file;
    // raises PlatformError when it cannot be written.
    void setRules(const QList<AnswerRule>& rules, bool on);
    // Reads the rules from the INI file; raises PlatformError naming a rule whose pattern is too
    // long to watch (it is kept, so the dialog can shorten it).
    void load();
    // Asks for the rules through the prompt.
    void editRules();
    [[nodiscard]] int answersWaiting() const { return m_answersWaiting; }

private:
    void applyRules(const QList<AnswerRule>& rules, bool on);
    void received(QByteArrayView block);
    void dropPending();
    // Writes once per flood, to the activity log, that matches are being dropped, and once more,
    // with their count, when it has ended.
    void noteFlood();
    void endFlood();
    void sendAnswer(const AnswerRule& rule);

    ToolContext& m_context;
    RulesPrompt m_prompt;
    QList<AnswerRule> m_rules;
    bool m_answersOn = false;
    AnswerMatcher m_matcher;
    QObject m_pending; // parent of the timers of answers not yet sent
    int m_answersWaiting = 0;
    RecurringEntry m_flood;
    QTimer m_floodQuiet; // ends the flood when no match was dropped meanwhile
    QAction* m_switch;
};
