#pragma once

#include <QByteArrayView>
#include <array>
#include <optional>

// What the text view writes for received bytes: runs of printable bytes as they are, and the other
// bytes as their two hex digits in a run the view marks. Marked bytes that follow each other share
// one run, as the view draws them the same. Nothing is copied but the digits.
class TextRunSplitter {
public:
    struct Run {
        QByteArrayView text;
        bool marked = false;
    };

    // With secondDigitFirst, the first byte (a marked one) shows only its second digit: the first
    // row the view keeps after a jump scroll may begin there.
    explicit TextRunSplitter(QByteArrayView bytes, bool secondDigitFirst = false);

    // The next run, none after the last. A marked run's text lives in the splitter until the next
    // call; a printable run's in the bytes.
    [[nodiscard]] std::optional<Run> next();

private:
    // The digits of so many marked bytes at most go into one run.
    static constexpr qsizetype markedRunBytes = 64;

    const unsigned char* m_next;
    const unsigned char* m_end;
    qsizetype m_skipDigits;
    std::array<char, 2 * markedRunBytes> m_digits;
};
