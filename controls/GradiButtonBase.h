#pragma once

#include "controls/GradientStepper.h"
#include "controls/ImageList.h"
#include "controls/ObservedRef.h"
#include "controls/ksGradiClrs.h"

#include <QAbstractButton>

class QFontMetrics;

// What the two gradient buttons share: the colour set, the image and caption places, the gradient
// direction, the colour around the face, and following the pointer in and out.
class GradiButtonBase : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(int CapX READ capX WRITE setCapX)
    Q_PROPERTY(int CapY READ capY WRITE setCapY)
    Q_PROPERTY(int IconX READ iconX WRITE setIconX)
    Q_PROPERTY(int IconY READ iconY WRITE setIconY)
    Q_PROPERTY(TksGradiColors* Colors READ colors WRITE setColors STORED false)
    Q_PROPERTY(ImageList* Images READ images WRITE setImages STORED false)
    Q_PROPERTY(int ImageIndex READ imageIndex WRITE setImageIndex)
    Q_PROPERTY(bool VerticalGradi READ verticalGradi WRITE setVerticalGradi)
    Q_PROPERTY(QColor Color READ color WRITE setColor)

public:
    // Negative CapX: the caption is centred on one line; otherwise its top left is (CapX, CapY).
    [[nodiscard]] int capX() const { return m_capX; }
    void setCapX(int x);
    [[nodiscard]] int capY() const { return m_capY; }
    void setCapY(int y);
    [[nodiscard]] int iconX() const { return m_iconX; }
    void setIconX(int x);
    [[nodiscard]] int iconY() const { return m_iconY; }
    void setIconY(int y);
    // The owner's colour set; forgotten when destroyed.
    [[nodiscard]] TksGradiColors* colors() const { return m_colors.get(); }
    void setColors(TksGradiColors* colors);
    // The owner's image list; forgotten when destroyed.
    [[nodiscard]] ImageList* images() const { return m_images.get(); }
    void setImages(ImageList* images);
    // Negative: no image.
    [[nodiscard]] int imageIndex() const { return m_imageIndex; }
    void setImageIndex(int index);
    // True: the gradient runs left to right in vertical lines; false: top to bottom.
    [[nodiscard]] bool verticalGradi() const { return m_verticalGradi; }
    void setVerticalGradi(bool vertical);
    // Around the face: the parent's colour unless set.
    [[nodiscard]] QColor color() const;
    void setColor(const QColor& color);

protected:
    explicit GradiButtonBase(QWidget* parent);

    // The off-screen image a face is composed in, filled with Color.
    [[nodiscard]] QImage blankFace() const;
    // The gradient over the button's height, or its width when vertical.
    [[nodiscard]] GradientStepper gradient(const TksGradiColors& colors) const;
    // Where a centred caption goes: (1, 1, W, H), one pixel further right when `shifted`.
    [[nodiscard]] QRect centredCaptionRect(bool shifted) const;
    // Top left corner of the caption's first line.
    [[nodiscard]] QPoint captionOrigin(const QFontMetrics& metrics, const QString& text, bool shifted) const;
    void drawFaceImage(QPainter& painter) const;

    // Whether the pointer is over the button, for the mouse-in colours.
    [[nodiscard]] bool mouseInside() const { return m_mouseInside; }
    void setMouseInside(bool inside) { m_mouseInside = inside; }

    // Entering repaints at once, so the mouse-in colours follow the pointer without delay; leaving
    // and a change of the enabled state or the font repaint at the next turn of the event loop.
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int m_capX = -1;
    int m_capY = -1;
    int m_iconX = 5;
    int m_iconY = 5;
    ObservedRef<TksGradiColors> m_colors;
    ObservedRef<ImageList> m_images;
    int m_imageIndex = -1;
    bool m_verticalGradi = false;
    bool m_mouseInside = false;
};
