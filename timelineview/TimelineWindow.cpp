#include "timelineview/TimelineWindow.h"

#include "platform/CodePage949.h"
#include "platform/ErrorHandler.h"
#include "platform/FileReplacement.h"
#include "platform/PlatformError.h"
#include "timeline/TimelineModel.h"
#include "timelineview/TimelineColours.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

TimelineWindow::TimelineWindow(TimelineModel& model, QWidget* parent)
    : QDialog(parent)
    , m_model(model)
    , m_colours(new TimelineColours(this))
    , m_panelA(new QCheckBox(QStringLiteral("A"), this))
    , m_panelB(new QCheckBox(QStringLiteral("B"), this))
    , m_rx(new QCheckBox(QStringLiteral("RX"), this))
    , m_tx(new QCheckBox(QStringLiteral("TX"), this))
    , m_match(new QComboBox(this))
    , m_needle(new QLineEdit(this))
    , m_table(new QTableView(this))
    , m_dropped(new QLabel(this))
    , m_export(new QPushButton(tr("pcapng로 내보내기..."), this)) {
    setWindowTitle(tr("타임라인"));
    m_exportOptions.application =
        QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion();
    for (QCheckBox* box : {m_panelA, m_panelB, m_rx, m_tx})
        box->setChecked(true);
    m_match->addItems({tr("텍스트"), tr("HEX")});
    m_needle->setPlaceholderText(tr("찾을 텍스트 또는 HEX (01 03)"));
    m_needle->setClearButtonEnabled(true);

    // Before the view hears of a drop: when its current row goes, it scrolls to the next.
    connect(&m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
            [this] { m_heldAt = m_table->verticalScrollBar()->value(); });
    m_colours->setSourceModel(&m_model);
    m_table->setModel(m_colours);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setWordWrap(false);
    // A million rows: every row one height, so the view never measures them.
    m_table->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 4);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    fitColumns();
    m_dropped->hide();

    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(tr("패널"), this));
    filterRow->addWidget(m_panelA);
    filterRow->addWidget(m_panelB);
    filterRow->addSpacing(12);
    filterRow->addWidget(new QLabel(tr("방향"), this));
    filterRow->addWidget(m_rx);
    filterRow->addWidget(m_tx);
    filterRow->addSpacing(12);
    filterRow->addWidget(m_match);
    filterRow->addWidget(m_needle, 1);
    auto* bottomRow = new QHBoxLayout;
    bottomRow->addWidget(m_dropped, 1);
    bottomRow->addStretch();
    // The caption is never cut, in either language, however narrow the window.
    const int frame = style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, m_export) +
                      style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, m_export);
    m_export->setMinimumWidth(
        m_export->fontMetrics().horizontalAdvance(m_export->text().remove(QLatin1Char('&'))) + 2 * frame);
    bottomRow->addWidget(m_export);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(filterRow);
    layout->addWidget(m_table, 1);
    layout->addLayout(bottomRow);
    resize(960, 560);

    for (QCheckBox* box : {m_panelA, m_panelB, m_rx, m_tx})
        ErrorHandler::connect(box, &QCheckBox::toggled, this, [this] { applyFilter(); });
    ErrorHandler::connect(m_match, &QComboBox::currentIndexChanged, this, [this] { applyFilter(); });
    ErrorHandler::connect(m_needle, &QLineEdit::textChanged, this, [this] { applyFilter(); });
    ErrorHandler::connect(m_export, &QPushButton::clicked, this, [this] { askAndExport(); });
    ErrorHandler::connect(&m_model, &TimelineModel::dropped, this, &TimelineWindow::showDropped);

    QScrollBar* scroll = m_table->verticalScrollBar();
    connect(scroll, &QScrollBar::valueChanged, this,
            [this, scroll](int value) { m_following = value == scroll->maximum(); });
    connect(scroll, &QScrollBar::rangeChanged, this, &TimelineWindow::keepFollowing);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int first, int last) {
                if (first == 0)
                    holdAfterDrop(last + 1);
            });
    connect(&m_model, &QAbstractItemModel::modelReset, this, &TimelineWindow::keepFollowing);
    showDropped(m_model.store().droppedCount());
}

// Each column as wide as what it holds or its heading, whichever is wider, so a frame's bytes are
// not cut to a few while the narrow columns stand half empty.
void TimelineWindow::fitColumns() {
    const QFontMetrics cells = m_table->fontMetrics();
    const QFontMetrics heading = m_table->horizontalHeader()->fontMetrics();
    const int padding = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin) + 8;
    const auto fit = [&](TimelineModel::Column column, const QString& widest) {
        const QString title = m_model.headerData(column, Qt::Horizontal).toString();
        m_table->setColumnWidth(
            column, std::max(cells.horizontalAdvance(widest), heading.horizontalAdvance(title)) + padding);
    };
    fit(TimelineModel::TimeColumn, QStringLiteral("00:00:00.000000"));
    fit(TimelineModel::DeltaColumn, QStringLiteral("00.000000"));
    fit(TimelineModel::PanelColumn, QStringLiteral("B"));
    fit(TimelineModel::DirectionColumn, QStringLiteral("RX"));
    fit(TimelineModel::LengthColumn, QStringLiteral("9999 ✗"));
    fit(TimelineModel::HexColumn, QStringLiteral("00 ").repeated(shownBytes));
    fit(TimelineModel::TextColumn, QString(shownBytes, QLatin1Char('.')));
}

void TimelineWindow::applyFilter() {
    TimelineFilter filter;
    filter.panelA = m_panelA->isChecked();
    filter.panelB = m_panelB->isChecked();
    filter.rx = m_rx->isChecked();
    filter.tx = m_tx->isChecked();
    filter.match = m_match->currentIndex() == 1 ? TimelineFilter::Match::Hex : TimelineFilter::Match::Text;
    if (filter.match == TimelineFilter::Match::Hex) {
        const std::optional<QByteArray> bytes = TimelineFilter::parseHex(m_needle->text());
        // Half typed hex keeps the rows of the last whole one and says so.
        m_needle->setStyleSheet(bytes ? QString() : QStringLiteral("QLineEdit { color: #c00000; }"));
        if (!bytes)
            return;
        filter.needle = *bytes;
    } else {
        m_needle->setStyleSheet(QString());
        // The bytes on the line are code page 949, as the panels send and show them; the decoder's
        // line is UTF-8.
        filter.needle = CodePage949::fromUnicode(m_needle->text());
        filter.lineNeedle = m_needle->text().toUtf8();
    }
    m_model.setFilter(filter);
}

void TimelineWindow::keepFollowing() {
    if (m_following)
        m_table->verticalScrollBar()->setValue(m_table->verticalScrollBar()->maximum());
}

void TimelineWindow::holdAfterDrop(int removed) {
    // The rows scrolled back to stay in view while older ones go above them.
    if (!m_following)
        m_table->verticalScrollBar()->setValue(std::max(0, m_heldAt - removed));
}

void TimelineWindow::showDropped(qint64 total) {
    m_dropped->setVisible(total > 0);
    if (total > 0)
        m_dropped->setText(tr("보관 한도를 넘어 가장 오래된 %1개를 버렸습니다").arg(total));
}

QFileDialog* TimelineWindow::exportDialog() {
    if (m_exportDialog.isNull()) {
        m_exportDialog = new QFileDialog(this, tr("pcapng로 내보내기"));
        m_exportDialog->setObjectName(QStringLiteral("dlgExport"));
        m_exportDialog->setAcceptMode(QFileDialog::AcceptSave);
        m_exportDialog->setDefaultSuffix(QStringLiteral("pcapng"));
        m_exportDialog->setNameFilters({tr("pcapng 파일 (*.pcapng)"), tr("모든 파일 (*)")});
    }
    return m_exportDialog;
}

void TimelineWindow::askAndExport() {
    QFileDialog* dialog = exportDialog();
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return;
    exportTo(dialog->selectedFiles().constFirst());
}

void TimelineWindow::exportTo(const QString& path) const {
    m_model.flush();
    FileReplacement file(path);
    if (!file.start())
        throw PlatformError(
            tr("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), file.failure()));
    if (!PcapngExport::write(file, m_model, m_exportOptions) || !file.commit())
        throw PlatformError(
            tr("Cannot write file \"%1\". %2").arg(QDir::toNativeSeparators(path), file.failure()));
}
