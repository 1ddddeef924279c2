#pragma once

#include "controls/GradiButtonBase.h"

// A focusable push button with a gradient face. The mouse, Space, Enter on a Default button,
// Escape on a Cancel button and the caption's accelerator click it; a press shows at once. It can
// carry a marked corner and a grey look, and hands ModalResult to its modal dialog after a click.
// clicked() is the click event, pressed() reports a left mouse press, OnDblClick a double click.
class TksGradiButton : public GradiButtonBase {
    Q_OBJECT
    Q_PROPERTY(bool Grayed READ grayed WRITE setGrayed STORED false)
    Q_PROPERTY(bool Marked READ marked WRITE setMarked)
    Q_PROPERTY(bool DrawFocus READ drawFocus WRITE setDrawFocus)
    Q_PROPERTY(int ModalResult READ modalResult WRITE setModalResult)
    Q_PROPERTY(bool Default READ isDefault WRITE setDefault)
    Q_PROPERTY(bool Cancel READ isCancel WRITE setCancel)
    Q_PROPERTY(bool TabStop READ tabStop WRITE setTabStop)

public:
    explicit TksGradiButton(QWidget* parent = nullptr);

    // Grey look while still enabled and clickable.
    [[nodiscard]] bool grayed() const { return m_grayed; }
    void setGrayed(bool grayed);
    // A triangle in the top right corner.
    [[nodiscard]] bool marked() const { return m_marked; }
    void setMarked(bool marked);
    // A dotted focus rectangle while focused.
    [[nodiscard]] bool drawFocus() const { return m_drawFocus; }
    void setDrawFocus(bool drawFocus);
    // Not 0: a click closes the modal dialog the button lies on with this result.
    [[nodiscard]] int modalResult() const { return m_modalResult; }
    void setModalResult(int result) { m_modalResult = result; }
    // Enter anywhere in the window clicks it; the frame is drawn in clrDefault.
    [[nodiscard]] bool isDefault() const { return m_default; }
    void setDefault(bool on);
    // Escape anywhere in the window clicks it.
    [[nodiscard]] bool isCancel() const { return m_cancel; }
    void setCancel(bool on);
    // Whether Tab reaches the button; a mouse press focuses it either way.
    [[nodiscard]] bool tabStop() const;
    void setTabStop(bool on);

    // The click: clicked(), then the dialog's result when ModalResult is set.
    void Click();
    // Paints the whole button into `painter` in one copy.
    virtual void PaintButton(QPainter& painter);

Q_SIGNALS:
    void OnDblClick();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    enum class Look { Normal, Pressed, Disabled };

    [[nodiscard]] Look look() const;
    [[nodiscard]] bool canFocus() const;
    void clickByKey();
    // Clicks, then shows a key-pressed button up again.
    void clickAndRelease();
    void paintNormalFace(QPainter& painter, const TksGradiColors& colors) const;
    void paintPressedFace(QPainter& painter, const TksGradiColors& colors) const;
    void paintMark(QPainter& painter, const TksGradiColors& colors) const;
    void grabKeys(QList<int>& ids, bool on, std::initializer_list<Qt::Key> keys);

    bool m_grayed = false;
    bool m_marked = false;
    bool m_drawFocus = false;
    int m_modalResult = 0;
    bool m_default = false;
    bool m_cancel = false;
    QList<int> m_defaultKeys;
    QList<int> m_cancelKeys;
    bool m_mousePressed = false;
    bool m_keyPressed = false;
};
