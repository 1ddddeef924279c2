/*
 * Turns mouse, key and shortcut input into two flags, m_mousePressed and m_keyPressed, from which
 * look() derives the face to paint. Every click, whatever its source, ends in Click(), which emits
 * clicked() and may then close the modal dialog. Painting goes through PaintButton, which composes
 * the face in an off-screen image and copies it to the target once. A slot of clicked() may delete
 * the button, so code that runs after the signal checks a QPointer before it touches a member.
 */
#include "controls/ksGradiBtn.h"

#include "controls/ksGradiPaint.h"
#include "controls/ksPaint.h"

#include <QDialog>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace {

constexpr Qt::KeyboardModifiers heldModifiers = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
// Line distance of a caption split at "|".
constexpr int secondLineOffset = 13;

} // namespace

TksGradiButton::TksGradiButton(QWidget* parent)
    : GradiButtonBase(parent) {
    setFocusPolicy(Qt::ClickFocus);
}

void TksGradiButton::setGrayed(bool grayed) {
    if (grayed == m_grayed)
        return;
    m_grayed = grayed;
    update();
}

void TksGradiButton::setMarked(bool marked) {
    if (marked == m_marked)
        return;
    m_marked = marked;
    update();
}

void TksGradiButton::setDrawFocus(bool drawFocus) {
    m_drawFocus = drawFocus;
    update();
}

void TksGradiButton::setDefault(bool on) {
    // Without this return a second setDefault(true) would grab Return and Enter again and add two
    // more ids to the list.
    if (on == m_default)
        return;
    m_default = on;
    grabKeys(m_defaultKeys, on, {Qt::Key_Return, Qt::Key_Enter});
    update();
}

void TksGradiButton::setCancel(bool on) {
    if (on == m_cancel)
        return;
    m_cancel = on;
    grabKeys(m_cancelKeys, on, {Qt::Key_Escape});
}

bool TksGradiButton::tabStop() const {
    // StrongFocus contains the TabFocus bit and ClickFocus does not, so this reads back what
    // setTabStop stored.
    return focusPolicy() & Qt::TabFocus;
}

void TksGradiButton::setTabStop(bool on) {
    setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
}

void TksGradiButton::grabKeys(QList<int>& ids, bool on, std::initializer_list<Qt::Key> keys) {
    // Window-wide, so the key works wherever the focus is unless the focused control uses it itself.
    if (on) {
        for (Qt::Key key : keys)
            ids.append(grabShortcut(QKeySequence(key), Qt::WindowShortcut));
        return;
    }
    for (int id : std::as_const(ids))
        releaseShortcut(id);
    // Released ids must not stay in the list, or the next switch-off would release them again.
    ids.clear();
}

void TksGradiButton::Click() {
    QPointer<TksGradiButton> self(this);
    Q_EMIT clicked(false);
    // ModalResult is read after the signal, so a slot can still change it: setting it to 0 there
    // keeps the dialog open.
    if (!self || m_modalResult == 0)
        return;
    if (auto* dialog = qobject_cast<QDialog*>(window()); dialog && dialog->isModal())
        dialog->done(m_modalResult);
}

// Disabled wins over both flags. A mouse press dragged off the button shows Normal, although
// m_mousePressed stays set until the release.
TksGradiButton::Look TksGradiButton::look() const {
    if (!isEnabled())
        return Look::Disabled;
    // Inside the button only the mouse button counts; a held key shows only when the pointer is away.
    if (mouseInside() ? m_mousePressed : m_keyPressed)
        return Look::Pressed;
    return Look::Normal;
}

bool TksGradiButton::canFocus() const {
    return isEnabled() && isVisible() && focusPolicy() != Qt::NoFocus;
}

void TksGradiButton::clickByKey() {
    if (!canFocus() || m_mousePressed || m_keyPressed)
        return;
    // While this flag is set a further shortcut is refused by the test above, for example when a
    // slot of clicked() runs its own event loop.
    m_keyPressed = true;
    // Unlike update(), repaint() paints before it returns, so the new state is on screen before
    // the slots run.
    repaint();
    clickAndRelease();
}

void TksGradiButton::clickAndRelease() {
    // The click may destroy the button.
    QPointer<TksGradiButton> self(this);
    Click();
    if (!self)
        return;
    m_keyPressed = false;
    repaint();
}

bool TksGradiButton::event(QEvent* event) {
    // The caption's accelerator and the Default and Cancel keys all arrive as shortcuts.
    if (event->type() == QEvent::Shortcut) {
        clickByKey();
        // The shortcut counts as handled even when clickByKey refused it.
        return true;
    }
    return GradiButtonBase::event(event);
}

void TksGradiButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    PaintButton(painter);
}

void TksGradiButton::PaintButton(QPainter& target) {
    const TksGradiColors* set = colors();
    // Without a colour set, or with an empty size, there is no face to compose and the plain
    // colour is all that is painted.
    if (!set || size().isEmpty()) {
        target.fillRect(rect(), color());
        return;
    }
    const TksGradiColors& c = *set->forState(hasFocus(), mouseInside());
    QImage face = blankFace();
    const Look current = look();
    // Only a pressed button without images() moves its caption.
    const bool shifted = current == Look::Pressed && !images();
    QRect captionRect = rect();
    {
        // The inner block ends this painter before the functions below change the pixels of face
        // directly.
        QPainter painter(&face);
        painter.setFont(font());
        if (current == Look::Pressed)
            paintPressedFace(painter, c);
        else
            paintNormalFace(painter, c);
        drawFaceImage(painter);

        const QString text = ksGradiPaint::captionText(this->text());
        // A disabled caption borrows the mark's border colour; the set has no role of its own for
        // it.
        painter.setPen(current == Look::Normal     ? c.clrText()
                       : current == Look::Disabled ? c.clrMarkBorder()
                                                   : c.clrDownText());
        const QPoint origin = captionOrigin(painter.fontMetrics(), text, shifted);
        const qsizetype bar = text.indexOf(QLatin1Char('|'));
        // A negative capX() means a centred caption. It is drawn in one piece, so a "|" in it does
        // not split the line, and the focus frame follows the caption; with a fixed position the
        // frame follows the whole button.
        if (capX() < 0) {
            captionRect = centredCaptionRect(shifted);
            ksGradiPaint::drawText(painter, origin, text);
        } else if (bar >= 0) {
            ksGradiPaint::drawText(painter, origin, text.left(bar));
            ksGradiPaint::drawText(painter, origin + QPoint(0, secondLineOffset), text.mid(bar + 1));
        } else {
            ksGradiPaint::drawText(painter, origin, text);
        }
        if (m_marked)
            paintMark(painter, c);
    }
    // Greying comes after the caption and the mark, so it covers them too, and before the focus
    // frame, which is therefore inverted from the grey pixels. Grayed decides the value even when
    // the button is also disabled.
    if (current == Look::Disabled || m_grayed)
        ksPaint::grayscale(face, m_grayed ? 170 : 120);
    if (m_drawFocus && hasFocus())
        ksPaint::invertDottedFrame(face, captionRect.adjusted(3, 3, -3, -3));
    target.drawImage(0, 0, face);
}

void TksGradiButton::paintNormalFace(QPainter& painter, const TksGradiColors& c) const {
    const int w = width();
    const int h = height();
    // The stepper moves on once per line drawn. The frame and edge lines come afterwards because
    // they overwrite the ends of the gradient lines.
    GradientStepper shade = gradient(c);
    if (verticalGradi()) {
        for (int x = 2; x <= w - 2; ++x, shade.step())
            ksPaint::line(painter, {x, 0}, {x, h}, shade.color());
    } else {
        for (int y = 1; y <= h - 2; ++y, shade.step())
            ksPaint::line(painter, {0, y}, {w, y}, shade.color());
    }
    // A Default button uses one colour for the border and both inner edges, so its frame looks two
    // pixels thick.
    const QColor border = m_default ? c.clrDefault() : c.clrOutBorder();
    const QColor bright = m_default ? c.clrDefault() : c.clrOutBright();
    const QColor shadow = m_default ? c.clrDefault() : c.clrOutShadow();
    ksPaint::roundRect(painter, rect(), 2, border);
    ksPaint::line(painter, {1, 1}, {w - 1, 1}, bright);
    ksPaint::line(painter, {1, 1}, {1, h - 1}, bright);
    ksPaint::line(painter, {w - 2, 1}, {w - 2, h - 1}, shadow);
    ksPaint::line(painter, {1, h - 2}, {w - 1, h - 2}, shadow);
}

// Does not look at m_default, so a Default button looks like any other while pressed.
void TksGradiButton::paintPressedFace(QPainter& painter, const TksGradiColors& c) const {
    ksPaint::roundRect(painter, rect(), 2, c.clrOutBorder());
    ksPaint::roundRect(painter, rect().adjusted(1, 1, -1, -1), 0, c.clrDefault(), c.clrDown());
}

void TksGradiButton::paintMark(QPainter& painter, const TksGradiColors& c) const {
    // Corners (W - 11, 3), (W - 4, 3) and (W - 4, 10): filled, then outlined.
    const int left = width() - 11;
    const int right = width() - 4;
    for (int y = 4; y < 10; ++y) {
        // Starts one pixel right of the diagonal, which the outline draws. With a width of 50,
        // left is 39 and right is 46: row 4 fills 41 to 45, row 8 only 45, and row 9 would start
        // at 46 and is skipped.
        const int from = left + (y - 3) + 1;
        if (from < right)
            painter.fillRect(QRect(QPoint(from, y), QPoint(right - 1, y)), c.clrMarkFace());
    }
    ksPaint::line(painter, {left, 3}, {right, 3}, c.clrMarkBorder());
    ksPaint::line(painter, {right, 3}, {right, 10}, c.clrMarkBorder());
    ksPaint::line(painter, {right, 10}, {left, 3}, c.clrMarkBorder());
}

void TksGradiButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_mousePressed = true;
    // look() honours a mouse press only while mouseInside() is true, so the press itself sets it.
    setMouseInside(true);
    repaint();
    Q_EMIT pressed();
}

void TksGradiButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The flag is cleared before Click() so that slots find the button up; the copy remembers the
    // press. It is false if the focus was lost in between, and then no click follows.
    const bool wasPressed = m_mousePressed;
    m_mousePressed = false;
    repaint();
    // A click is a press and a release over the button, unless Space is held down.
    if (wasPressed && !m_keyPressed && hitButton(event->position().toPoint()))
        Click();
}

void TksGradiButton::mouseMoveEvent(QMouseEvent* event) {
    // While the button is held the pointer stays captured: follow it in and out.
    if (!m_mousePressed)
        return;
    const bool inside = hitButton(event->position().toPoint());
    if (inside == mouseInside())
        return;
    setMouseInside(inside);
    if (inside)
        repaint();
    else
        update();
}

void TksGradiButton::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || m_keyPressed)
        return;
    // Qt sends this event in place of the second press, so the release after it clicks again: a
    // double click gives clicked() twice and OnDblClick once.
    m_mousePressed = true;
    repaint();
    Q_EMIT pressed();
    Q_EMIT OnDblClick();
}

void TksGradiButton::keyPressEvent(QKeyEvent* event) {
    // Repeats of a held Space fail the m_keyPressed test and go on to QWidget, as does Space with
    // Shift, Ctrl or Alt.
    if (event->key() == Qt::Key_Space && !(event->modifiers() & heldModifiers) && !m_mousePressed &&
        !m_keyPressed) {
        m_keyPressed = true;
        repaint();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TksGradiButton::keyReleaseEvent(QKeyEvent* event) {
    // Any key's release ends a Space press; repeats of a held key are not releases.
    if (!m_keyPressed || event->isAutoRepeat()) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    clickAndRelease();
}

void TksGradiButton::focusInEvent(QFocusEvent* event) {
    GradiButtonBase::focusInEvent(event);
    update();
}

void TksGradiButton::focusOutEvent(QFocusEvent* event) {
    GradiButtonBase::focusOutEvent(event);
    // The release may now go to another widget. A flag left set would keep the button looking
    // pressed and make clickByKey refuse later shortcuts.
    m_mousePressed = false;
    m_keyPressed = false;
    update();
}
