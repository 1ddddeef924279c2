#pragma once

#include "plots/PlotFeed.h"
#include "plots/PlotSettings.h"
#include "plots/SeriesStore.h"

#include <QTimer>
#include <QWidget>

class PlotView;
class QAction;
class QLabel;
class QToolBar;

// A panel's plot: the store, the feed that reads received bytes or frames into it, the view,
// and a tool bar to pause, fit, fix y, clear and export. It may stand as its own window or be
// placed in a dock.
class PlotWindow : public QWidget {
    Q_OBJECT
public:
    // panelName names the panel in the title ("Monitor A").
    explicit PlotWindow(const QString& panelName, QWidget* parent = nullptr);

    void applySettings(const PlotSettings& settings);
    // The settings with the view's y as it stands.
    [[nodiscard]] PlotSettings settings() const;

    // A received block with its monotonic time in µs; lines it finishes are plotted.
    void addReceived(QByteArrayView bytes, qint64 monotonicUs);
    // A received frame, for a source that reads frame fields.
    void addFrame(QByteArrayView frame, qint64 monotonicUs);

    // Both raise PlatformError with the reason when the file cannot be written; the file is
    // replaced whole or left as it was.
    void saveCsv(const QString& path) const;
    void savePng(const QString& path);

    [[nodiscard]] const SeriesStore& store() const { return m_store; }
    [[nodiscard]] PlotView& view() const { return *m_view; }
    [[nodiscard]] QToolBar& toolBar() const { return *m_toolBar; }
    [[nodiscard]] QAction& pauseAction() const { return *m_pause; }
    [[nodiscard]] QAction& yFixedAction() const { return *m_yFixed; }
    [[nodiscard]] QString statusText() const;

private:
    void samplesAdded();
    void clear();
    void toggleYFixed(bool fixed);
    void askCsv();
    void askPng();
    void showStatus();

    SeriesStore m_store;
    PlotFeed m_feed;
    PlotSettings m_settings;
    PlotView* m_view;
    QToolBar* m_toolBar;
    QAction* m_pause;
    QAction* m_yFixed;
    QLabel* m_status;
    QTimer m_statusDelay; // the counts are written a few times a second, not per read
};
