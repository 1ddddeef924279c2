#pragma once

#include <QWidget>

class QPainter;

// The toolkit's ordinary panel: optional outer and inner bevels, a frame BorderWidth wide in the
// panel colour, the rest filled with it and the caption in the middle. Children are laid out
// inside the bevels and the frame. The painted panels build on it.
class BevelPanel : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(Qt::Alignment Alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(int BorderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(Bevel BevelOuter READ bevelOuter WRITE setBevelOuter)
    Q_PROPERTY(Bevel BevelInner READ bevelInner WRITE setBevelInner)
    Q_PROPERTY(int BevelWidth READ bevelWidth WRITE setBevelWidth)
    Q_PROPERTY(QColor Color READ color WRITE setColor)

public:
    enum Bevel { bvNone, bvLowered, bvRaised };
    Q_ENUM(Bevel)

    explicit BevelPanel(QWidget* parent = nullptr);

    [[nodiscard]] QString caption() const { return m_caption; }
    void setCaption(const QString& caption);
    // Only the horizontal part counts: left, right or centred (the default).
    [[nodiscard]] Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);
    [[nodiscard]] int borderWidth() const { return m_borderWidth; }
    void setBorderWidth(int width);
    [[nodiscard]] Bevel bevelOuter() const { return m_bevelOuter; }
    void setBevelOuter(Bevel bevel);
    [[nodiscard]] Bevel bevelInner() const { return m_bevelInner; }
    void setBevelInner(Bevel bevel);
    [[nodiscard]] int bevelWidth() const { return m_bevelWidth; }
    void setBevelWidth(int width);
    // The fill colour, button face unless set; children inherit it as their parent's colour.
    [[nodiscard]] QColor color() const;
    void setColor(const QColor& color);

Q_SIGNALS:
    void OnMouseEnter(QObject* Sender);
    void OnMouseLeave(QObject* Sender);

protected:
    // Paints the whole panel into an off-screen image that paintEvent then copies in one step.
    virtual void paintPanel(QPainter& painter);
    // The ordinary panel look of paintPanel(); descendants that add to it call it first.
    void paintPlainPanel(QPainter& painter);

    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void updateMargins();

    QString m_caption;
    Qt::Alignment m_alignment = Qt::AlignHCenter;
    int m_borderWidth = 0;
    Bevel m_bevelOuter = bvRaised;
    Bevel m_bevelInner = bvNone;
    int m_bevelWidth = 1;
};
