/*
 * Supplies the default colours, stores changes and picks the set a button paints with. Outside
 * design mode a change triggers no repaint and shows at a button's next paint.
 */
#include "controls/ksGradiClrs.h"

#include "controls/ksGradiBtn.h"
#include "controls/ksGradiSpeedBtn.h"

TksGradiColors::TksGradiColors(QObject* parent)
    : QObject(parent)
    , m_colors{QColor(0xFF, 0xFC, 0xEE), QColor(0xF4, 0xEF, 0xD5), QColor(0xFF, 0xFF, 0xFF),
               QColor(0xCB, 0xBF, 0x9A), QColor(0x58, 0x58, 0x58), QColor(0xFF, 0xAF, 0x60),
               QColor(0xEA, 0x75, 0x00), QColor(0x00, 0x00, 0x00), QColor(0x00, 0x00, 0x00),
               QColor(0xF9, 0xF9, 0xF9), QColor(0x00, 0x00, 0x00)} {}

void TksGradiColors::setColor(Role role, const QColor& color) {
    if (m_colors[role] == color)
        return;
    m_colors[role] = color;
    repaintOwnersButtons();
}

void TksGradiColors::setMark(Mark mark, int value) {
    m_marks[mark] = value;
    repaintOwnersButtons();
}

// Follows at most one link of each kind. When focused with a ColorsFocus set that has no
// ColorsMouseIn, the result is that focus set, even if this set has a ColorsMouseIn of its own.
const TksGradiColors* TksGradiColors::forState(bool focused, bool mouseInside) const {
    const TksGradiColors* start = focused && m_colorsFocus ? m_colorsFocus.data() : this;
    return mouseInside && start->m_colorsMouseIn ? start->m_colorsMouseIn.data() : start;
}

void TksGradiColors::repaintOwnersButtons() const {
    if (!m_designMode || !parent())
        return;
    // findChildren searches recursively, so buttons nested in the owner's child widgets are found
    // too.
    for (TksGradiButton* button : parent()->findChildren<TksGradiButton*>())
        button->repaint();
    for (TksGradiSpeedButton* button : parent()->findChildren<TksGradiSpeedButton*>())
        button->repaint();
}
