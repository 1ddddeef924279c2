#pragma once

#include "controls/CrtCellPictures.h"
#include "controls/RepaintThrottle.h"
#include "terminal/BellGate.h"
#include "terminal/TerminalScreen.h"

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QWidget>

class PortComponent;

// A 27 x 20 half-duplex terminal bound to one port: it shows what the port receives, and what the user
// types goes out on the port and onto the screen. Silver text on black in the panel's fixed font.
class TerminalView : public QWidget {
    Q_OBJECT
public:
    explicit TerminalView(QWidget* parent = nullptr);

    // Binding to another port (or to none) erases the screen.
    void setPort(PortComponent* port);
    [[nodiscard]] PortComponent* port() const;

    [[nodiscard]] const TerminalScreen& screen() const { return m_screen; }

    // Blank screen and cursor home.
    void eraseAll();

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    void display(const QByteArray& bytes);
    void type(const QByteArray& bytes);
    [[nodiscard]] QSize cellSize() const;
    void renderCells(QSize cellSize, int firstRow);
    void resetPictures();
    // A view lower than its rows shows those around the cursor, so that text coming in at the
    // bottom is seen.
    [[nodiscard]] int firstShownRow() const;

    TerminalScreen m_screen;
    RepaintThrottle m_throttle{this};
    BellGate m_bellGate;
    QElapsedTimer m_clock; // for the bell gate
    QPointer<PortComponent> m_port;
    CrtCellPictures m_pictures;
    QImage m_frame;    // the cells from the first shown row down, as painted last
    QString m_preedit; // the syllable the input method is still composing
};
