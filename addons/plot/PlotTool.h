#pragma once

#include <QObject>
#include <QString>
#include <memory>

class PlotWindow;
class QAction;
class ToolContext;

// A panel's plot, as its tool: the caption menu's "그래프" opens the window, which is fed from the
// receive bus from then on (kept while hidden, so no sample is lost between looks), with its
// settings in the panel's section.
class PlotTool : public QObject {
    Q_OBJECT
public:
    // panelName names the panel in the window's title ("Monitor A").
    PlotTool(ToolContext& context, QString panelName, QObject* parent = nullptr);
    ~PlotTool() override;

    // The window once it was opened; nullptr before.
    [[nodiscard]] PlotWindow* window() const { return m_window.get(); }
    void open();
    // A received frame, for a plot that reads frame fields.
    void addFrame(QByteArrayView frame, qint64 monotonicUs);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void saveSettings() const;

    ToolContext& m_context;
    QString m_panelName;
    QAction* m_entry;
    std::unique_ptr<PlotWindow> m_window; // a window of its own, not a child of the panel
};
