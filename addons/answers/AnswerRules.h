#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <array>
#include <optional>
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
// The most bytes a pattern may expand to. Matching costs the same per received byte whatever the
// length, but each rule keeps a table of its pattern's length.
inline constexpr qsizetype maxAnswerPatternSize = 1024;

// An enabled rule whose pattern expands past maxAnswerPatternSize.
struct OversizedPattern {
    qsizetype index; // in the list given
    qsizetype size;  // bytes, as expanded
};
// The first such rule, or nothing when every enabled rule can be watched.
[[nodiscard]] std::optional<OversizedPattern> firstOversizedPattern(const QList<AnswerRule>& rules);

// Finds the rules' patterns in a stream of received blocks. A pattern split over blocks still
// matches, and each match fires its rule once: matches of one rule do not overlap. Nothing is
// copied: each rule keeps how far into its pattern the stream has come (Knuth-Morris-Pratt), which
// carries a match over from one block to the next, and inside a block whole occurrences are
// searched for with skips (Horspool), so a long pattern costs less per byte, not more.
class AnswerMatcher {
public:
    // Expands the patterns of the enabled rules (an empty pattern never matches, nor does one
    // longer than maxAnswerPatternSize) and forgets what earlier blocks left unfinished.
    void setRules(const QList<AnswerRule>& rules);
    // Forgets what earlier blocks left unfinished.
    void reset();
    // The index of the rule of every match the block completes, in the order the matches end.
    [[nodiscard]] QList<int> feed(QByteArrayView block);

private:
    struct Watch {
        int rule;
        QByteArray pattern;
        // For each length n of a matched beginning, the longest proper beginning that also ends
        // those n bytes: where a mismatch goes on from.
        std::vector<qsizetype> fallback;
        // How far a search may move on when the byte under the pattern's last one is this.
        std::array<quint16, 256> skip;
        // How many bytes of the pattern the stream since the last match ends in.
        qsizetype matched = 0;
    };
    struct Match {
        qsizetype end;
        int rule;
    };

    // Takes one byte into the watch's state; true when that completes a match.
    static bool step(Watch& watch, char byte);
    // The whole occurrences in block from `from` on; returns where the last one ended, or `from`.
    static qsizetype findWhole(const Watch& watch, QByteArrayView block, qsizetype from,
                               std::vector<Match>& matches);

    std::vector<Watch> m_watches;
};
