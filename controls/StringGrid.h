#pragma once

#include <QColor>
#include <QTableWidget>
#include <functional>

// A table of text cells addressed as (column, row), whose first FixedRows rows and FixedCols
// columns are headings: drawn in FixedColor, never selected, never edited, and kept in view while
// the rest scrolls. Every cell of the grid is an ordinary table cell (the table's own headers are
// hidden), so the headings are reached through the same Cells() as the data; panes laid over the
// viewport's top and left edges show the headings while the table scrolls beneath them.
class StringGrid : public QTableWidget {
    Q_OBJECT
    Q_PROPERTY(int FixedCols READ FixedCols WRITE setFixedCols)
    Q_PROPERTY(int FixedRows READ FixedRows WRITE setFixedRows)
    Q_PROPERTY(QColor Color READ Color WRITE setColor)
    Q_PROPERTY(QColor FixedColor READ FixedColor WRITE setFixedColor)
public:
    // A cell's own finishing touch, drawn over what the grid drew: column, row, cell rectangle.
    using DrawCellHandler = std::function<void(QPainter* painter, int col, int row, const QRect& rect)>;

    explicit StringGrid(QWidget* parent = nullptr);

    [[nodiscard]] QString Cells(int col, int row) const;
    // The hint is the cell's tool tip, the whole value where the column shows only its start; a
    // new text without one leaves the cell without a tip.
    void setCells(int col, int row, const QString& text, const QString& hint = {});

    [[nodiscard]] int FixedCols() const { return m_fixedCols; }
    void setFixedCols(int count);
    [[nodiscard]] int FixedRows() const { return m_fixedRows; }
    void setFixedRows(int count);
    [[nodiscard]] QColor Color() const { return m_color; }
    void setColor(const QColor& color);
    [[nodiscard]] QColor FixedColor() const { return m_fixedColor; }
    void setFixedColor(const QColor& color);

    [[nodiscard]] bool isFixed(int col, int row) const { return col < m_fixedCols || row < m_fixedRows; }

    void setOnDrawCell(DrawCellHandler handler);
    [[nodiscard]] const DrawCellHandler& OnDrawCell() const { return m_onDrawCell; }

protected:
    void updateGeometries() override;
    bool viewportEvent(QEvent* event) override;

private:
    void buildHeadingPanes();
    [[nodiscard]] bool panesBuilt() const { return m_cornerPane != nullptr; }
    // Sizes the heading panes' sections as the grid's and lays the panes over the viewport.
    void placeHeadingPanes();
    void followSectionResize(Qt::Orientation orientation, int section, int size);
    // How many of its sections a heading pane shows in one direction.
    [[nodiscard]] int shownSections(const QTableView* pane, Qt::Orientation orientation) const;
    void layOutHeadingPanes();
    // Scrolls the panes as far as the grid.
    void followScrolling();

    int m_fixedCols = 1;
    int m_fixedRows = 1;
    QColor m_color = Qt::white;
    QColor m_fixedColor = Qt::lightGray;
    DrawCellHandler m_onDrawCell;
    // The headings on the left (following vertical scrolling), at the top (following horizontal
    // scrolling) and in the corner (still); none until first needed.
    QTableView* m_leftPane = nullptr;
    QTableView* m_topPane = nullptr;
    QTableView* m_cornerPane = nullptr;
};
