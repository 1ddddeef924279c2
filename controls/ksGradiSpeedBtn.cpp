#include "controls/ksGradiSpeedBtn.h"

#include "controls/ksGradiPaint.h"
#include "controls/ksPaint.h"

#include <QButtonGroup>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>

TksGradiSpeedButton::TksGradiSpeedButton(QWidget* parent)
    : GradiButtonBase(parent) {
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::toggled, this, [this](bool down) {
        if (down)
            releaseOthers();
    });
}

TksGradiSpeedButton::~TksGradiSpeedButton() {
    leaveGroup();
}

void TksGradiSpeedButton::setGroupIndex(int index) {
    if (index == m_groupIndex)
        return;
    leaveGroup();
    m_groupIndex = index;
    setCheckable(index != 0);
    if (index != 0)
        joinGroup();
    update();
}

void TksGradiSpeedButton::setAllowAllUp(bool on) {
    m_allowAllUp = on;
    QButtonGroup* buttons = group();
    if (!buttons)
        return;
    for (QAbstractButton* button : buttons->buttons()) {
        if (auto* member = qobject_cast<TksGradiSpeedButton*>(button))
            member->m_allowAllUp = on;
    }
    // Without all-up a click on the latched button keeps it down, which is what an exclusive group does.
    buttons->setExclusive(!on);
}

void TksGradiSpeedButton::setLatched(bool latched) {
    if (m_groupIndex == 0)
        latched = false;
    if (latched == isChecked() || (isChecked() && !m_allowAllUp))
        return;
    setChecked(latched);
}

void TksGradiSpeedButton::setRoundDegree(int degree) {
    m_roundDegree = degree;
    update();
}

void TksGradiSpeedButton::setFontRotate(int tenths) {
    if (tenths == m_fontRotate)
        return;
    m_fontRotate = tenths;
    update();
}

void TksGradiSpeedButton::joinGroup() {
    QWidget* home = parentWidget();
    QButtonGroup* buttons = nullptr;
    if (home) {
        for (auto* sibling : home->findChildren<TksGradiSpeedButton*>(Qt::FindDirectChildrenOnly)) {
            if (sibling != this && sibling->m_groupIndex == m_groupIndex && sibling->group()) {
                buttons = sibling->group();
                break;
            }
        }
    }
    if (!buttons)
        buttons = new QButtonGroup(home ? static_cast<QObject*>(home) : this);
    buttons->addButton(this);
    if (isChecked())
        releaseOthers();
    // The joining button's rule becomes the group's.
    setAllowAllUp(m_allowAllUp);
}

void TksGradiSpeedButton::leaveGroup() {
    QButtonGroup* buttons = group();
    if (!buttons)
        return;
    buttons->removeButton(this);
    if (buttons->buttons().isEmpty())
        delete buttons;
}

void TksGradiSpeedButton::releaseOthers() {
    QButtonGroup* buttons = group();
    if (!buttons)
        return;
    const bool exclusive = buttons->exclusive();
    buttons->setExclusive(false);
    for (QAbstractButton* button : buttons->buttons()) {
        if (button != this)
            button->setChecked(false);
    }
    buttons->setExclusive(exclusive);
}

TksGradiSpeedButton::State TksGradiSpeedButton::state() const {
    if (!isEnabled())
        return State::Disabled;
    if (isChecked())
        return State::Exclusive;
    return isDown() ? State::Down : State::Up;
}

bool TksGradiSpeedButton::event(QEvent* event) {
    const bool handled = GradiButtonBase::event(event);
    if (event->type() == QEvent::ParentChange && m_groupIndex != 0) {
        leaveGroup();
        joinGroup();
    }
    return handled;
}

void TksGradiSpeedButton::paintEvent(QPaintEvent*) {
    if (size().isEmpty())
        return;
    QImage face = blankFace();
    const TksGradiColors* set = colors();
    const State current = state();
    {
        QPainter painter(&face);
        painter.setFont(font());
        if (!set) {
            paintPlain(painter);
        } else {
            const TksGradiColors& c = *set->forState(false, mouseInside());
            const bool down = current == State::Down || current == State::Exclusive;
            if (down)
                paintPressedFace(painter, c);
            else
                paintNormalFace(painter, c);
            drawFaceImage(painter);
            painter.setPen(down ? c.clrDownText() : c.clrText());
            const QString text = ksGradiPaint::captionText(this->text());
            // Only the transient press moves the caption, a latched button keeps it in place.
            const bool shifted = current == State::Down && !images();
            ksGradiPaint::drawText(painter, captionOrigin(painter.fontMetrics(), text, shifted), text,
                                   m_fontRotate);
        }
    }
    if (set && current == State::Disabled)
        ksPaint::grayscale(face, 120);
    QPainter(this).drawImage(0, 0, face);
}

void TksGradiSpeedButton::paintPlain(QPainter& painter) const {
    QStyleOptionButton option;
    option.initFrom(this);
    option.text = text();
    option.state |= isDown() || isChecked() ? QStyle::State_Sunken : QStyle::State_Raised;
    style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
}

void TksGradiSpeedButton::paintNormalFace(QPainter& painter, const TksGradiColors& c) const {
    const int w = width();
    const int h = height();
    const int r = m_roundDegree;
    const bool vertical = verticalGradi();
    // Lines run across `span`, one per step along `length`; their ends are cut at 45 degrees near
    // the corners.
    const int length = vertical ? w : h;
    const int span = vertical ? h : w;
    GradientStepper shade = gradient(c);
    auto gradientLine = [&](int at, int inset) {
        const QPoint from = vertical ? QPoint(at, inset) : QPoint(inset, at);
        const QPoint to = vertical ? QPoint(at, span - inset) : QPoint(span - inset, at);
        ksPaint::line(painter, from, to, shade.color());
        shade.step();
    };
    for (int at = 1; at <= r; ++at)
        gradientLine(at, r - at);
    for (int at = r + 1; at <= length - r - 1; ++at)
        gradientLine(at, 0);
    for (int at = length - r; at <= length; ++at)
        gradientLine(at, r - (length - at));

    ksPaint::roundRect(painter, rect(), 2 * r, c.clrOutBorder());
    ksPaint::line(painter, {r, 1}, {w - r, 1}, c.clrOutBright());
    ksPaint::line(painter, {1, r}, {1, h - r}, c.clrOutBright());
    ksPaint::line(painter, {1, r}, {r, 1}, c.clrOutBright());
    ksPaint::line(painter, {w - 2, r}, {w - 2, h - r}, c.clrOutShadow());
    ksPaint::line(painter, {r, h - 2}, {w - r, h - 2}, c.clrOutShadow());
    ksPaint::line(painter, {w - r, h - 2}, {w - 1, h - r - 1}, c.clrOutShadow());
}

void TksGradiSpeedButton::paintPressedFace(QPainter& painter, const TksGradiColors& c) const {
    ksPaint::roundRect(painter, rect(), 2 * m_roundDegree, c.clrOutBorder(), c.clrDown());
}

void TksGradiSpeedButton::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton &&
        isSignalConnected(QMetaMethod::fromSignal(&TksGradiSpeedButton::OnDblClick))) {
        Q_EMIT OnDblClick();
        return;
    }
    // Otherwise the second press of a double click is a press like the first, so it clicks again.
    GradiButtonBase::mouseDoubleClickEvent(event);
}
