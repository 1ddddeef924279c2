#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <vector>

// One answer rule of a panel: when the received bytes contain the pattern, the reply goes out after
// the delay. Pattern and reply are written in the send editor's escape language.
struct AnswerRule {
    bool enabled = true;
    QString pattern;
    int delayMs = 0;
    // The reply text, or "@n" (n from 1 to 9): the text of send item n, framed by the protocol
    // slots as a send button frames the editor's text.
    QString reply;

    // The send item a reply of the form "@n" names, or 0 for a reply sent as its own text.
    [[nodiscard]] int replySlot() const;

    bool operator==(const AnswerRule&) const = default;
};

inline constexpr int maxAnswerRules = 32;

// Finds the rules' patterns in a stream of received blocks. A pattern split over blocks still
// matches, and each match fires its rule once: matches of one rule do not overlap.
class AnswerMatcher {
public:
    // Expands the patterns of the enabled rules (an empty pattern never matches) and forgets what
    // earlier blocks left unfinished.
    void setRules(const QList<AnswerRule>& rules);
    // Forgets what earlier blocks left unfinished.
    void reset();
    // The index of the rule of every match the block completes, in the order the matches end.
    [[nodiscard]] QList<int> feed(QByteArrayView block);

private:
    struct Watch {
        int rule;
        QByteArray pattern;
        // The bytes after the rule's last match that may still begin one: fewer than the pattern.
        QByteArray carry;
    };
    std::vector<Watch> m_watches;
};
