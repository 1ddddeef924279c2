#include "StringGrid.h"

#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace {

// Headings take the fixed colour and never show as selected, whether or not the cell holds an
// item yet.
class FixedCellsDelegate : public QStyledItemDelegate {
public:
    explicit FixedCellsDelegate(StringGrid* grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (m_grid->isFixed(index.column(), index.row())) {
            painter->fillRect(option.rect, m_grid->FixedColor());
            QStyleOptionViewItem plain = option;
            plain.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
            QStyledItemDelegate::paint(painter, plain, index);
        } else {
            QStyledItemDelegate::paint(painter, option, index);
        }
        if (const auto& drawCell = m_grid->OnDrawCell()) {
            painter->save();
            drawCell(painter, index.column(), index.row(), option.rect);
            painter->restore();
        }
    }

private:
    StringGrid* m_grid;
};

} // namespace

StringGrid::StringGrid(QWidget* parent)
    : QTableWidget(parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new FixedCellsDelegate(this));
}

QString StringGrid::Cells(int col, int row) const
{
    const QTableWidgetItem* cell = item(row, col);
    return cell ? cell->text() : QString();
}

void StringGrid::setCells(int col, int row, const QString& text)
{
    if (QTableWidgetItem* cell = item(row, col)) {
        cell->setText(text);
        return;
    }
    auto* cell = new QTableWidgetItem(text);
    if (isFixed(col, row))
        cell->setFlags(Qt::ItemIsEnabled);
    setItem(row, col, cell);
}

void StringGrid::setOnDrawCell(DrawCellHandler handler)
{
    m_onDrawCell = std::move(handler);
    viewport()->update();
}

void StringGrid::setFixedCols(int count)
{
    m_fixedCols = count;
    viewport()->update();
}

void StringGrid::setFixedRows(int count)
{
    m_fixedRows = count;
    viewport()->update();
}

void StringGrid::setColor(const QColor& color)
{
    m_color = color;
    QPalette colours = palette();
    colours.setColor(QPalette::Base, color);
    setPalette(colours);
}

void StringGrid::setFixedColor(const QColor& color)
{
    m_fixedColor = color;
    viewport()->update();
}
