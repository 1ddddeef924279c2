#include "controls/ksCrtPanel.h"

#include "controls/TextFind.h"

TksCrtPanel::TksCrtPanel(QWidget* parent)
    : TksCrt(CrtTextModel::Overflow::Scroll, parent) {
    // Clicked, it takes the keys that move through what it keeps, copy and find.
    setFocusPolicy(Qt::ClickFocus);
    setFinder([this](const FindQuery& query) { return findInRows(history(), query); });
}
