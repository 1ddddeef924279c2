/*
 * Only selects the scrolling overflow mode; TksCrt does the rest.
 */
#include "controls/ksCrtPanel.h"

TksCrtPanel::TksCrtPanel(QWidget* parent)
    : TksCrt(CrtTextModel::Overflow::Scroll, parent) {}
