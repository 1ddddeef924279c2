#pragma once

#include "controls/CrtHistory.h"
#include "terminal/TerminalScreen.h"

// The terminal's screen and the rows it keeps, as the console's selection and find read rows.
class TerminalRows : public CrtHistory {
public:
    explicit TerminalRows(const TerminalScreen& screen)
        : m_screen(screen) {}

    [[nodiscard]] qint64 oldestRow() const override { return m_screen.scrolledRows() - m_screen.keptRows(); }
    [[nodiscard]] qint64 endRow() const override { return m_screen.scrolledRows() + TerminalScreen::Rows; }
    void row(qint64 row, CrtRow& out) const override;

private:
    const TerminalScreen& m_screen;
};
