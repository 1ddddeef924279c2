#pragma once

#include "controls/CrtHistory.h"

#include <QByteArray>

// A scrolling model of `columns` by 3 rows that keeps 100 rows, filled by writes, and its rows as
// a history. Marked bytes are written as their digits, as view A writes them.
struct ModelRowsFixture {
    explicit ModelRowsFixture(int columns = 8) {
        model.setPicture(4 + columns * 6, 4 + 3 * 14, 6, 14);
        model.setGrid(columns, 3);
        model.setScrollback(100);
    }
    ModelRowsFixture& text(QByteArrayView bytes) {
        model.put(bytes);
        return *this;
    }
    ModelRowsFixture& digits(QByteArrayView bytes) {
        model.setDigits(true);
        model.put(bytes);
        model.setDigits(false);
        return *this;
    }
    ModelRowsFixture& line() {
        model.newLine();
        return *this;
    }

    CrtTextModel model{CrtTextModel::Overflow::Scroll};
    ModelRows rows{model};
};
