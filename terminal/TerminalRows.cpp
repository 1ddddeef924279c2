#include "terminal/TerminalRows.h"

#include "platform/CodePage949Pairs.h"

void TerminalRows::row(qint64 row, CrtRow& out) const {
    using Part = CrtTextModel::Part;
    using Width = TerminalScreen::Width;
    out.cells.clear();
    out.continues = false;
    const TerminalScreen::Cell* cells = m_screen.keptRow(row);
    if (!cells)
        return;
    out.cells.resize(TerminalScreen::Columns);
    for (int column = 0; column < TerminalScreen::Columns; ++column) {
        const TerminalScreen::Cell& cell = cells[column];
        CrtTextModel::Cell& to = out.cells[std::size_t(column)];
        if (cell.width == Width::Single) {
            to.ch = static_cast<unsigned char>(cell.lead);
            to.part = Part::Whole;
            continue;
        }
        const TerminalScreen::Cell& left =
            cell.width == Width::WideLeft || column == 0 ? cell : cells[column - 1];
        const char16_t ch = CodePage949::decodePair(static_cast<unsigned char>(left.lead),
                                                    static_cast<unsigned char>(left.trail));
        to.ch = ch != 0 ? ch : u'?';
        to.part = cell.width == Width::WideLeft ? Part::LeftHalf : Part::RightHalf;
    }
}
