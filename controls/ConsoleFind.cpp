#include "controls/ConsoleFind.h"

#include "controls/FindBar.h"

#include <algorithm>
#include <limits>

ConsoleFind::ConsoleFind(QWidget* view, Finder finder)
    : QObject(view)
    , m_bar(new FindBar(view))
    , m_finder(std::move(finder)) {
    connect(m_bar, &FindBar::queryChanged, this, [this] {
        m_current = -1;
        search();
        step(1);
    });
    connect(m_bar, &FindBar::next, this, &ConsoleFind::next);
    connect(m_bar, &FindBar::previous, this, &ConsoleFind::previous);
    connect(m_bar, &FindBar::closed, this, [this, view] {
        m_matches.clear();
        m_current = -1;
        view->setFocus();
        Q_EMIT changed();
    });
}

void ConsoleFind::open() {
    m_bar->open();
    search();
    showCount();
    Q_EMIT changed();
}

bool ConsoleFind::isOpen() const {
    return m_bar->isVisible();
}

void ConsoleFind::next() {
    search();
    step(1);
}

void ConsoleFind::previous() {
    search();
    step(-1);
}

void ConsoleFind::onRow(qint64 row, std::vector<OnRow>& out) const {
    auto at = std::lower_bound(m_matches.begin(), m_matches.end(), row,
                               [](const CellSpan& match, qint64 r) { return match.to.row < r; });
    for (; at != m_matches.end() && at->from.row <= row; ++at) {
        const int from = at->from.row == row ? at->from.column : 0;
        const int to = at->to.row == row ? at->to.column : std::numeric_limits<int>::max();
        out.push_back({from, to, at - m_matches.begin() == m_current});
    }
}

void ConsoleFind::search() {
    const CellSpan was =
        m_current >= 0 && m_current < int(m_matches.size()) ? m_matches[std::size_t(m_current)] : CellSpan{};
    const FindQuery::Parsed parsed = m_bar->query();
    m_bar->showError(parsed.error);
    m_matches = parsed.query ? m_finder(*parsed.query) : std::vector<CellSpan>{};
    // The current match stays the same text while more arrives behind it.
    const auto found = std::find(m_matches.begin(), m_matches.end(), was);
    m_current = found != m_matches.end() && !was.isEmpty() ? int(found - m_matches.begin()) : -1;
}

void ConsoleFind::step(int by) {
    const int count = int(m_matches.size());
    if (count > 0) {
        // The first step goes to the newest match going back, the oldest going on.
        if (m_current < 0)
            m_current = by > 0 ? count - 1 : 0;
        else
            m_current = (m_current + by + count) % count;
        Q_EMIT reveal(m_matches[std::size_t(m_current)]);
    } else {
        m_current = -1;
    }
    showCount();
    Q_EMIT changed();
}

void ConsoleFind::showCount() {
    if (m_bar->query().error.isEmpty())
        m_bar->showCount(m_current + 1, int(m_matches.size()));
}
