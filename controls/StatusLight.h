#pragma once

#include <QColor>
#include <QWidget>

// One status lamp of 10 x 11 pixels: lit yellow, unlit grey, unlit at start. A plain widget, so
// a Qt Designer form can promote a QWidget to it.
class StatusLight : public QWidget {
    Q_OBJECT
    Q_PROPERTY(bool lit READ isLit WRITE setLit)
    Q_PROPERTY(QColor litColor READ litColor WRITE setLitColor)
    Q_PROPERTY(QColor unlitColor READ unlitColor WRITE setUnlitColor)
public:
    static constexpr int LightWidth = 10;
    static constexpr int LightHeight = 11;

    explicit StatusLight(QWidget* parent = nullptr);

    [[nodiscard]] bool isLit() const { return m_lit; }
    void setLit(bool lit);

    [[nodiscard]] QColor litColor() const { return m_litColor; }
    void setLitColor(const QColor& color);
    [[nodiscard]] QColor unlitColor() const { return m_unlitColor; }
    void setUnlitColor(const QColor& color);

    [[nodiscard]] QSize sizeHint() const override { return {LightWidth, LightHeight}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_lit = false;
    QColor m_litColor{0xFF, 0xFF, 0x00};
    QColor m_unlitColor{0x80, 0x80, 0x80};
};
