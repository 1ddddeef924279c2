#include "plotview/PlotWindow.h"

#include "platform/ErrorHandler.h"
#include "platform/FileReplacement.h"
#include "platform/PlatformError.h"
#include "plots/CsvExport.h"
#include "plotview/PlotView.h"

#include <QAction>
#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

constexpr int StatusMs = 250;

} // namespace

PlotWindow::PlotWindow(const QString& panelName, QWidget* parent)
    : QWidget(parent)
    , m_feed(m_store)
    , m_view(new PlotView(m_store, this))
    , m_toolBar(new QToolBar(this))
    , m_status(new QLabel(this)) {
    setWindowTitle(tr("그래프") + QStringLiteral(" - ") + panelName);
    m_pause = m_toolBar->addAction(tr("일시정지"));
    m_pause->setCheckable(true);
    ErrorHandler::connect(m_pause, &QAction::toggled, m_view, &PlotView::setPaused);
    ErrorHandler::connect(m_view, &PlotView::pausedChanged, m_pause, &QAction::setChecked);
    ErrorHandler::connect(m_toolBar->addAction(tr("맞춤")), &QAction::triggered, m_view, &PlotView::fit);
    m_yFixed = m_toolBar->addAction(tr("Y 고정"));
    m_yFixed->setCheckable(true);
    ErrorHandler::connect(m_yFixed, &QAction::toggled, this, &PlotWindow::toggleYFixed);
    ErrorHandler::connect(m_toolBar->addAction(tr("지우기")), &QAction::triggered, this, &PlotWindow::clear);
    m_toolBar->addSeparator();
    ErrorHandler::connect(m_toolBar->addAction(tr("CSV 저장...")), &QAction::triggered, this,
                          &PlotWindow::askCsv);
    ErrorHandler::connect(m_toolBar->addAction(tr("PNG 저장...")), &QAction::triggered, this,
                          &PlotWindow::askPng);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_view, 1);
    layout->addWidget(m_status);
    m_status->setContentsMargins(6, 2, 6, 2);

    m_statusDelay.setSingleShot(true);
    m_statusDelay.setInterval(StatusMs);
    ErrorHandler::connect(&m_statusDelay, &QTimer::timeout, this, &PlotWindow::showStatus);
    showStatus();
}

void PlotWindow::applySettings(const PlotSettings& settings) {
    if (settings.windowPoints != m_store.windowPoints())
        m_store.setWindowPoints(settings.windowPoints);
    if (settings.timeAxis != m_store.timeAxis())
        m_store.setTimeAxis(settings.timeAxis);
    m_feed.setSource(settings);
    m_settings = settings;
    m_view->storeReset();
    m_view->setYFixed(settings.yFixed, settings.yMin, settings.yMax);
    m_yFixed->setChecked(settings.yFixed);
    showStatus();
}

PlotSettings PlotWindow::settings() const {
    PlotSettings settings = m_settings;
    settings.yFixed = m_view->isYFixed();
    if (settings.yFixed) {
        const PlotView::Range shown = m_view->shownRange();
        settings.yMin = shown.y0;
        settings.yMax = shown.y1;
    }
    return settings;
}

void PlotWindow::addReceived(QByteArrayView bytes, qint64 monotonicUs) {
    m_feed.addReceived(bytes, monotonicUs);
    samplesAdded();
}

void PlotWindow::addFrame(QByteArrayView frame, qint64 monotonicUs) {
    m_feed.addFrame(frame, monotonicUs);
    samplesAdded();
}

void PlotWindow::samplesAdded() {
    m_view->samplesAdded();
    if (!m_statusDelay.isActive())
        m_statusDelay.start();
}

void PlotWindow::clear() {
    m_store.clear();
    m_feed.clearCounts();
    m_view->storeReset();
    showStatus();
}

void PlotWindow::toggleYFixed(bool fixed) {
    const PlotView::Range shown = m_view->shownRange();
    m_view->setYFixed(fixed, shown.y0, shown.y1);
}

QString PlotWindow::statusText() const {
    if (!m_feed.sourceError().isEmpty())
        return tr("정규식 오류: %1").arg(m_feed.sourceError());
    return tr("표본 %1, 건너뛴 줄 %2").arg(m_store.samples()).arg(m_feed.skipped());
}

void PlotWindow::showStatus() {
    m_status->setText(statusText());
}

void PlotWindow::saveCsv(const QString& path) const {
    FileReplacement file(path);
    if (!file.start())
        throw PlatformError(
            tr("Cannot create file \"%1\". %2").arg(QDir::toNativeSeparators(path), file.failure()));
    if (!writeCsv(m_store, file) || !file.commit())
        throw PlatformError(
            tr("Cannot write file \"%1\". %2").arg(QDir::toNativeSeparators(path), file.failure()));
}

void PlotWindow::savePng(const QString& path) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    m_view->picture().save(&buffer, "PNG");
    if (const std::optional<QString> failure = FileReplacement::replace(path, png))
        throw PlatformError(tr("Cannot write file \"%1\". %2").arg(QDir::toNativeSeparators(path), *failure));
}

void PlotWindow::askCsv() {
    const QString path =
        QFileDialog::getSaveFileName(this, tr("CSV 저장"), QString(), tr("CSV 문서 (*.csv)"));
    if (!path.isEmpty())
        saveCsv(path);
}

void PlotWindow::askPng() {
    const QString path =
        QFileDialog::getSaveFileName(this, tr("PNG 저장"), QString(), tr("PNG 그림 (*.png)"));
    if (!path.isEmpty())
        savePng(path);
}
