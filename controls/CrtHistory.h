#pragma once

#include "controls/CrtTextModel.h"

#include <QtGlobal>
#include <algorithm>
#include <vector>

// One row of a console as it was written: its cells, and whether the text went on into the next
// row (a wrap) rather than ending there.
struct CrtRow {
    std::vector<CrtTextModel::Cell> cells;
    bool continues = false;
};

// The rows a scrolling console can be moved back through, numbered from the row that showed at its
// top after its last clear: row n showed at the top after n scrolls. The console's own kept rows,
// or rows another store keeps for it.
class CrtHistory {
public:
    CrtHistory() = default;
    CrtHistory(const CrtHistory&) = delete;
    CrtHistory& operator=(const CrtHistory&) = delete;
    virtual ~CrtHistory() = default;

    [[nodiscard]] virtual qint64 oldestRow() const = 0;
    // One past the cursor's row.
    [[nodiscard]] virtual qint64 endRow() const = 0;
    // A row as it was written; an empty row for one not kept.
    virtual void row(qint64 row, CrtRow& out) const = 0;
};

// A console's own kept rows as a history.
class ModelRows : public CrtHistory {
public:
    explicit ModelRows(const CrtTextModel& model)
        : m_model(model) {}

    // Row -1 holds a row once the first has scrolled out.
    [[nodiscard]] qint64 oldestRow() const override {
        return std::max<qint64>(0, m_model.scrolledRows() - 1 - m_model.keptRows());
    }
    [[nodiscard]] qint64 endRow() const override { return m_model.scrolledRows() + m_model.cursorY() + 1; }
    void row(qint64 row, CrtRow& out) const override;

private:
    const CrtTextModel& m_model;
};
