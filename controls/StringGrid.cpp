#include "controls/StringGrid.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <utility>

namespace {

// Headings take the fixed colour and never show as selected, whether or not the cell holds an
// item yet.
class FixedCellsDelegate : public QStyledItemDelegate {
public:
    explicit FixedCellsDelegate(StringGrid* grid)
        : QStyledItemDelegate(grid)
        , m_grid(grid) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        if (m_grid->isFixed(index.column(), index.row())) {
            painter->fillRect(option.rect, m_grid->FixedColor());
            cell.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        }
        // The style draws the cell without its text: its margins and its "…" would leave a
        // 25-pixel column nothing of "(0d)".
        const QString text = std::exchange(cell.text, QString());
        const QWidget* view = option.widget;
        QStyle* style = view ? view->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, view);
        drawWholeText(painter, cell, text);
        if (const auto& drawCell = m_grid->OnDrawCell()) {
            painter->save();
            drawCell(painter, index.column(), index.row(), option.rect);
            painter->restore();
        }
    }

private:
    // From the cell's left edge, clipped at its right one: a value wider than its column keeps
    // its leading characters.
    static void drawWholeText(QPainter* painter, const QStyleOptionViewItem& cell, const QString& text) {
        if (text.isEmpty())
            return;
        const bool selected = cell.state.testFlag(QStyle::State_Selected);
        const QPalette::ColorGroup group =
            cell.state.testFlag(QStyle::State_Enabled) ? QPalette::Normal : QPalette::Disabled;
        painter->save();
        painter->setClipRect(cell.rect);
        painter->setFont(cell.font);
        painter->setPen(cell.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        const Qt::Alignment vertical = cell.displayAlignment & Qt::AlignVertical_Mask;
        painter->drawText(cell.rect, int(Qt::AlignLeft | vertical | Qt::TextSingleLine), text);
        painter->restore();
    }

    StringGrid* m_grid;
};

// A view of the grid's own cells laid over its viewport, showing the headings in place.
QTableView* newHeadingPane(StringGrid* grid) {
    auto* pane = new QTableView(grid->viewport());
    pane->setModel(grid->model());
    pane->setSelectionModel(grid->selectionModel());
    pane->setItemDelegate(grid->itemDelegate());
    pane->horizontalHeader()->hide();
    pane->verticalHeader()->hide();
    pane->horizontalHeader()->setMinimumSectionSize(1);
    pane->verticalHeader()->setMinimumSectionSize(1);
    pane->setFrameShape(QFrame::NoFrame);
    pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    pane->setEditTriggers(QAbstractItemView::NoEditTriggers);
    pane->setSelectionMode(QAbstractItemView::NoSelection);
    pane->setFocusPolicy(Qt::NoFocus);
    pane->hide();
    return pane;
}

void follow(QScrollBar* leader, QScrollBar* follower) {
    QObject::connect(leader, &QScrollBar::valueChanged, follower, &QScrollBar::setValue);
    QObject::connect(follower, &QScrollBar::valueChanged, leader, &QScrollBar::setValue);
}

// Gives the pane's sections the grid's sizes, up to count of them.
void copySizes(const QHeaderView* from, QHeaderView* to, int count) {
    to->setDefaultSectionSize(from->defaultSectionSize());
    for (int section = 0; section < count; ++section) {
        if (to->sectionSize(section) != from->sectionSize(section))
            to->resizeSection(section, from->sectionSize(section));
    }
}

int extent(const QHeaderView* header, int count) {
    int pixels = 0;
    for (int section = 0; section < count; ++section)
        pixels += header->sectionSize(section);
    return pixels;
}

} // namespace

StringGrid::StringGrid(QWidget* parent)
    : QTableWidget(parent) {
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setItemDelegate(new FixedCellsDelegate(this));
    // Unscrolled, the grid's own headings lie where the panes would: they are built once the grid
    // scrolls or the pointer comes over it.
    const auto buildPanesOnScroll = [this](int value) {
        if (value != 0)
            buildHeadingPanes();
    };
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, buildPanesOnScroll);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, buildPanesOnScroll);
    // One section at a time: a new default size resizes every section, one signal each.
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { followSectionResize(Qt::Horizontal, section, size); });
    connect(verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int size) { followSectionResize(Qt::Vertical, section, size); });
}

void StringGrid::buildHeadingPanes() {
    if (panesBuilt())
        return;
    m_leftPane = newHeadingPane(this);
    m_topPane = newHeadingPane(this);
    m_cornerPane = newHeadingPane(this);
    follow(verticalScrollBar(), m_leftPane->verticalScrollBar());
    follow(horizontalScrollBar(), m_topPane->horizontalScrollBar());
    placeHeadingPanes();
}

void StringGrid::updateGeometries() {
    QTableWidget::updateGeometries();
    placeHeadingPanes();
}

bool StringGrid::viewportEvent(QEvent* event) {
    // Built before the pointer can press on them.
    if (event->type() == QEvent::Enter)
        buildHeadingPanes();
    return QTableWidget::viewportEvent(event);
}

void StringGrid::placeHeadingPanes() {
    if (!panesBuilt())
        return;
    for (QTableView* pane : {m_leftPane, m_topPane, m_cornerPane}) {
        copySizes(horizontalHeader(), pane->horizontalHeader(), shownSections(pane, Qt::Horizontal));
        copySizes(verticalHeader(), pane->verticalHeader(), shownSections(pane, Qt::Vertical));
    }
    layOutHeadingPanes();
}

void StringGrid::followSectionResize(Qt::Orientation orientation, int section, int size) {
    if (!panesBuilt())
        return;
    for (QTableView* pane : {m_leftPane, m_topPane, m_cornerPane}) {
        QHeaderView* header =
            orientation == Qt::Horizontal ? pane->horizontalHeader() : pane->verticalHeader();
        if (section < shownSections(pane, orientation) && header->sectionSize(section) != size)
            header->resizeSection(section, size);
    }
    // Only the headings' own sections move the panes; the others only change how far one scrolls.
    if (section < (orientation == Qt::Horizontal ? m_fixedCols : m_fixedRows))
        layOutHeadingPanes();
    else
        followScrolling();
}

int StringGrid::shownSections(const QTableView* pane, Qt::Orientation orientation) const {
    if (orientation == Qt::Horizontal)
        return pane == m_topPane ? columnCount() : qMin(m_fixedCols, columnCount());
    return pane == m_leftPane ? rowCount() : qMin(m_fixedRows, rowCount());
}

void StringGrid::layOutHeadingPanes() {
    const int cols = qMin(m_fixedCols, columnCount());
    const int rows = qMin(m_fixedRows, rowCount());
    const int width = extent(horizontalHeader(), cols);
    const int height = extent(verticalHeader(), rows);
    const QSize area = viewport()->size();
    const std::tuple<QTableView*, QRect, bool> panes[] = {
        {m_leftPane, QRect(0, 0, width, area.height()), cols > 0},
        {m_topPane, QRect(0, 0, area.width(), height), rows > 0},
        {m_cornerPane, QRect(0, 0, width, height), cols > 0 && rows > 0},
    };
    for (const auto& [pane, place, shown] : panes) {
        pane->setVisible(shown);
        if (!shown)
            continue;
        pane->setShowGrid(showGrid());
        pane->setGeometry(place);
        pane->raise();
    }
    followScrolling();
}

void StringGrid::followScrolling() {
    m_leftPane->verticalScrollBar()->setValue(verticalScrollBar()->value());
    m_topPane->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
}

QString StringGrid::Cells(int col, int row) const {
    const QTableWidgetItem* cell = item(row, col);
    return cell ? cell->text() : QString();
}

void StringGrid::setCells(int col, int row, const QString& text, const QString& hint) {
    if (QTableWidgetItem* cell = item(row, col)) {
        cell->setText(text);
        if (cell->toolTip() != hint)
            cell->setToolTip(hint);
        return;
    }
    auto* cell = new QTableWidgetItem(text);
    cell->setToolTip(hint);
    if (isFixed(col, row))
        cell->setFlags(Qt::ItemIsEnabled);
    setItem(row, col, cell);
}

void StringGrid::setOnDrawCell(DrawCellHandler handler) {
    m_onDrawCell = std::move(handler);
    viewport()->update();
}

void StringGrid::setFixedCols(int count) {
    m_fixedCols = count;
    placeHeadingPanes();
    viewport()->update();
}

void StringGrid::setFixedRows(int count) {
    m_fixedRows = count;
    placeHeadingPanes();
    viewport()->update();
}

void StringGrid::setColor(const QColor& color) {
    m_color = color;
    QPalette colours = palette();
    colours.setColor(QPalette::Base, color);
    setPalette(colours);
}

void StringGrid::setFixedColor(const QColor& color) {
    m_fixedColor = color;
    viewport()->update();
}
