#include "controls/CrtHistory.h"

void ModelRows::row(qint64 row, CrtRow& out) const {
    const qint64 modelRow = row - m_model.scrolledRows();
    out.cells.clear();
    out.continues = false;
    if (modelRow < CrtTextModel::firstRow() - m_model.keptRows() || modelRow > m_model.lastRow())
        return;
    const auto cells = m_model.keptCells(int(modelRow));
    out.cells.assign(cells.begin(), cells.end());
    out.continues = m_model.continues(int(modelRow));
}
