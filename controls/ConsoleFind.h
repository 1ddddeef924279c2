#pragma once

#include "controls/TextFind.h"

#include <QObject>
#include <functional>
#include <vector>

class FindBar;
class QWidget;

// A console's find: its bar, the matches of the pattern in what the console keeps and the one the
// user stepped to. The console paints the matches and shows the current one.
class ConsoleFind : public QObject {
    Q_OBJECT
public:
    using Finder = std::function<std::vector<CellSpan>(const FindQuery&)>;

    // A match's columns on one row.
    struct OnRow {
        int from;
        int to;
        bool current;
    };

    ConsoleFind(QWidget* view, Finder finder);

    void setFinder(Finder finder) { m_finder = std::move(finder); }
    void open();
    [[nodiscard]] bool isOpen() const;
    // Searches again (the text has moved on) and steps forward or back from the current match.
    void next();
    void previous();
    [[nodiscard]] const std::vector<CellSpan>& matches() const { return m_matches; }
    [[nodiscard]] int current() const { return m_current; }
    // The matches' columns on a row, appended to out; a match running on into the next row reaches
    // this row's end.
    void onRow(qint64 row, std::vector<OnRow>& out) const;

Q_SIGNALS:
    void changed();
    // The current match: the console brings it into view.
    void reveal(const CellSpan& match);

private:
    void search();
    void step(int by);
    void showCount();

    FindBar* m_bar;
    Finder m_finder;
    std::vector<CellSpan> m_matches;
    int m_current = -1;
};
