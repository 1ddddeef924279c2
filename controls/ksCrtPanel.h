#pragma once

#include "controls/ksCrt.h"

// The console that scrolls: when the cursor passes the last row, the picture moves up one row.
class TksCrtPanel : public TksCrt {
    Q_OBJECT

public:
    explicit TksCrtPanel(QWidget* parent = nullptr);
};
