#pragma once

#include <QSplitter>

// A splitter whose last pane keeps its size when the splitter itself is resized; only dragging
// the handle changes it. The first pane takes every change of the splitter's size.
class TailKeepingSplitter : public QSplitter {
    Q_OBJECT
    Q_PROPERTY(int tailSize READ tailSize WRITE setTailSize)
public:
    explicit TailKeepingSplitter(QWidget* parent = nullptr);

    [[nodiscard]] int tailSize() const { return m_tailSize; }
    void setTailSize(int size);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void keepTail();

    int m_tailSize = 0;
};
