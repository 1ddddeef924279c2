#include "controls/PixelFonts.h"

#include "platform/Fonts.h"

#include <QApplication>
#include <QWidget>

namespace PixelFonts {

namespace {
constexpr const char* Property = "pixelFont";
}

QFont fromDescription(QStringView description) {
    const QList<QStringView> words = description.split(u' ', Qt::SkipEmptyParts);
    bool sized = false;
    const int pixels = words.size() >= 2 ? words[1].toInt(&sized) : 0;
    if (!sized || pixels <= 0 || words.size() > 3 || (words.size() == 3 && words[2] != u"bold"))
        return QApplication::font();
    const bool bold = words.size() == 3;
    QFont font;
    if (words[0] == u"panel")
        font = Fonts::panelFont(pixels);
    else if (words[0] == u"arial")
        font = Fonts::arialFont(pixels);
    else if (words[0] == u"sans")
        font = Fonts::sansSerifFont(pixels);
    else
        return QApplication::font();
    font.setBold(bold);
    return font;
}

void apply(QWidget* root) {
    // Parents first, so a child's own font is set after the one it would inherit.
    QList<QWidget*> widgets{root};
    widgets += root->findChildren<QWidget*>();
    for (QWidget* widget : widgets) {
        const QVariant description = widget->property(Property);
        if (description.isValid())
            widget->setFont(fromDescription(description.toString()));
    }
}

} // namespace PixelFonts
