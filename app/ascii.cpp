#include "app/ascii.h"

#include "controls/PixelFonts.h"
#include "ui_ascii.h"

#include <QPainter>

TfrmAscii::TfrmAscii(QWidget* owner)
    : QWidget(owner, Qt::Window)
    , ui(std::make_unique<Ui::TfrmAscii>()) {
    ui->setupUi(this);
    PixelFonts::apply(this);
    setAttribute(Qt::WA_DeleteOnClose);
    if (owner)
        move(owner->window()->frameGeometry().center() - rect().center());
    ui->grdAsciiTable->setOnDrawCell([this](QPainter* painter, int col, int row, const QRect& rect) {
        grdAsciiTableDrawCell(painter, col, row, rect);
    });
    FormCreate();
}

TfrmAscii::~TfrmAscii() = default;

void TfrmAscii::FormCreate() {
    StringGrid* grid = ui->grdAsciiTable;
    grid->setColumnWidth(2, 45);
    grid->setColumnWidth(3, 60);
    grid->setColumnWidth(4, 40);
    const char* headings[] = {"Char", "Dec", "Hex", "Name", "Ctrl"};
    for (int col = 0; col < 5; ++col)
        grid->setCells(col, 0, QString::fromLatin1(headings[col]));
    for (int c = 0; c < 128; ++c) {
        const int row = c + 1;
        grid->setCells(0, row, QString(QChar(c)));
        grid->setCells(1, row, QString::number(c));
        grid->setCells(2, row, QStringLiteral("%1").arg(c, 2, 16, QLatin1Char('0')));
        if (c < 32) {
            grid->setCells(3, row, QString::fromLatin1(ControlCodeNames[static_cast<std::size_t>(c)]));
            grid->setCells(4, row, QStringLiteral("^") + QChar(c + 64));
        }
    }
    grid->setCells(3, 33, QStringLiteral("sp"));
}

// Column 0 shows its character centred, drawn over the grid's own left-aligned text.
void TfrmAscii::grdAsciiTableDrawCell(QPainter* painter, int col, int row, const QRect& rect) {
    if (col != 0)
        return;
    StringGrid* grid = ui->grdAsciiTable;
    painter->fillRect(rect, grid->FixedColor());
    painter->setFont(grid->font());
    painter->setPen(grid->palette().color(QPalette::Text));
    const int centre = (rect.left() + rect.left() + rect.width()) / 2;
    const QFontMetrics metrics(grid->font());
    const QString text = grid->Cells(col, row);
    const int left = centre - metrics.horizontalAdvance(text) / 2;
    painter->setClipRect(rect);
    painter->drawText(left, rect.top() + 3 + metrics.ascent(), text);
}
