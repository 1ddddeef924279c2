#pragma once

#include "timelineview/TimelineWindow.h"

#include <QObject>
#include <QPointer>
#include <memory>

class TimelineModel;
class QWidget;

// The one timeline of a main window, which both panels' tools feed. Nothing is kept until the
// user first opens it: a flood then costs the panels nothing here.
class TimelineHub : public QObject {
    Q_OBJECT
public:
    explicit TimelineHub(QWidget* windowParent, QObject* parent = nullptr);
    ~TimelineHub() override;

    // The timeline once it was opened; nullptr before.
    [[nodiscard]] TimelineModel* model() const { return m_model.get(); }
    [[nodiscard]] TimelineWindow* window() const { return m_window; }
    void open();

private:
    QWidget* m_windowParent;
    std::unique_ptr<TimelineModel> m_model;
    QPointer<TimelineWindow> m_window; // a child of the main window
};
