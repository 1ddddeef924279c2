#include "ConsoleScript.h"

#include <QRandomGenerator>

namespace ConsoleScript {

QList<ConsoleStep> make(int count, quint32 seed) {
    // The double-byte bytes all lie in 0xB0 to 0xC8, so wherever a row's end or a lone lead byte
    // pairs them up differently they still make Hangul syllables, which the test font holds at
    // two cells; characters the font lacks would be drawn in a fallback font of another width.
    static const QList<QByteArray> pieces{
        "a", "Kestrum", " 0d ", "\r", "\xB0\xB0", "\xB0\xB0\xC7\xC7", "\x8C\x63", "\xB0", "~!", "0123456789",
    };
    static const QList<QColor> colors{Qt::white,
                                      Qt::black,
                                      QColor(0xFF, 0xFF, 0x00),
                                      QColor(0x80, 0x80, 0x80),
                                      QColor(0x16, 0x83, 0xE4),
                                      QColor(0xC0, 0xC0, 0xC0)};
    QRandomGenerator random(seed);
    QList<ConsoleStep> steps;
    for (int i = 0; i < count; ++i) {
        const int choice = random.bounded(10);
        if (choice < 2) {
            const auto kind = choice == 0 ? ConsoleStep::Kind::ColorText : ConsoleStep::Kind::ColorBack;
            steps.append({kind, {}, colors.at(random.bounded(colors.size()))});
            continue;
        }
        QByteArray text;
        for (int n = random.bounded(6); n > 0; --n)
            text += pieces.at(random.bounded(pieces.size()));
        steps.append({choice == 2 ? ConsoleStep::Kind::WriteLn : ConsoleStep::Kind::Write, text, {}});
    }
    return steps;
}

} // namespace ConsoleScript
