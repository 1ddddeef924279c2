/*
 * Picks an installed font family from a list in order of preference and builds a QFont from it.
 * The public functions each look their family up on the first call and keep its name in a static,
 * so later calls only set size and style, and a font installed while the program runs goes
 * unnoticed. When nothing suitable is installed, a generic family name and the style hint leave
 * the choice to Qt.
 */
#include "platform/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace {

// The first family installed here; chosen by name because NanumGothicCoding, whose Hangul is
// exactly two Latin cells wide, does not call itself fixed pitch.
QString firstInstalled(const QStringList& families, QFontDatabase::WritingSystem system) {
    const QStringList installed = QFontDatabase::families(system);
    for (const QString& family : families) {
        if (installed.contains(family, Qt::CaseInsensitive))
            return family;
    }
    return {};
}

QFont fontOf(const QString& family, int pixelSize, QFont::StyleHint hint, bool bold = false) {
    QFont font(family);
    // The hint steers Qt's substitute when the family is missing.
    font.setStyleHint(hint);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

} // namespace

namespace Fonts {

QFont panelFont(int pixelSize) {
    static const QString family = [] {
        QString found = firstInstalled({QStringLiteral("굴림체"), QStringLiteral("GulimChe"),
                                        QStringLiteral("NanumGothicCoding"), QStringLiteral("D2Coding")},
                                       QFontDatabase::Korean);
        if (found.isEmpty()) {
            // A fixed-pitch family with Korean support is better than the generic name below,
            // which promises no Hangul.
            for (const QString& candidate : QFontDatabase::families(QFontDatabase::Korean)) {
                if (QFontDatabase::isFixedPitch(candidate)) {
                    found = candidate;
                    break;
                }
            }
        }
        return found.isEmpty() ? QStringLiteral("monospace") : found;
    }();
    return fontOf(family, pixelSize, QFont::Monospace);
}

QFont arialFont(int pixelSize, bool bold) {
    static const QString family =
        firstInstalled({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, QFontDatabase::Latin);
    return fontOf(family.isEmpty() ? QStringLiteral("sans-serif") : family, pixelSize, QFont::SansSerif,
                  bold);
}

QFont sansSerifFont(int pixelSize) {
    static const QString family = firstInstalled(
        {QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")},
        QFontDatabase::Latin);
    return fontOf(family.isEmpty() ? QStringLiteral("sans-serif") : family, pixelSize, QFont::SansSerif);
}

} // namespace Fonts
