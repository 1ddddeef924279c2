#pragma once

#include "plotview/PlotWindow.h"

#include <QObject>
#include <QPointer>
#include <QString>

class QAction;
class ToolContext;

// A panel's plot, as its tool: the caption menu's "그래프" opens the window, which is fed from the
// receive bus from then on (kept while hidden, so no sample is lost between looks), with its
// settings in the panel's section.
class PlotTool : public QObject {
    Q_OBJECT
public:
    // panelName names the panel in the window's title ("Monitor A").
    // The window is windowParent's: it closes with it and never keeps the program from ending.
    PlotTool(ToolContext& context, QString panelName, QWidget* windowParent, QObject* parent = nullptr);
    ~PlotTool() override;

    // The window once it was opened; nullptr before.
    [[nodiscard]] PlotWindow* window() const { return m_window; }
    void open();
    // A received frame, for a plot that reads frame fields.
    void addFrame(QByteArrayView frame, qint64 monotonicUs);

private:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void saveSettings() const;

    ToolContext& m_context;
    QString m_panelName;
    QWidget* m_windowParent;
    QAction* m_entry;
    QPointer<PlotWindow> m_window;
};
