#pragma once

#include <QWidget>
#include <array>
#include <memory>

class QPainter;

namespace Ui {
class TfrmAscii;
}

// The mnemonics of the control codes 0 to 31.
inline constexpr std::array<const char*, 32> ControlCodeNames{
    "nul", "soh", "stx", "etx", "eot", "enq", "ack", "bel", "bs",  "ht",  "lf",
    "vt",  "ff",  "cr",  "so",  "si",  "dle", "dc1", "dc2", "dc3", "dc4", "nak",
    "syn", "etb", "can", "em",  "sub", "esc", "fs",  "gs",  "rs",  "us"};

// The ASCII table: codes 0 to 127 with their decimal, hexadecimal, mnemonic and control-key
// forms, kept open beside the panels. It frees itself when closed.
class TfrmAscii : public QWidget {
    Q_OBJECT
public:
    // Centred on the owner, when there is one.
    explicit TfrmAscii(QWidget* owner = nullptr);
    ~TfrmAscii() override;

private:
    // Tests and benchmarks reach the form through tests/support/FormAccess.h.
    friend struct FormAccess;

    void FormCreate();
    void grdAsciiTableDrawCell(QPainter* painter, int col, int row, const QRect& rect);

    std::unique_ptr<Ui::TfrmAscii> ui;
};
