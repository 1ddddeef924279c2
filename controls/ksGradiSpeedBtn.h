#pragma once

#include "controls/GradiButtonBase.h"

// A speed button that never takes the focus, with a gradient face whose corners are cut by
// RoundDegree and an optionally turned caption. Buttons of the same parent with the same non-zero
// GroupIndex latch exclusively (one QButtonGroup per parent and index); a latched button is
// released by a click only when AllowAllUp is set; GroupIndex 0 makes a plain push button.
// Down is the latched state (the button's checked state, not QAbstractButton's transient down);
// set GroupIndex before Down, as a Down without a group is ignored. clicked() is the click event,
// OnDblClick a double click: while it is connected a double click raises only that, otherwise the
// second press clicks again.
class TksGradiSpeedButton : public GradiButtonBase {
    Q_OBJECT
    Q_PROPERTY(int GroupIndex READ groupIndex WRITE setGroupIndex)
    Q_PROPERTY(bool AllowAllUp READ allowAllUp WRITE setAllowAllUp)
    Q_PROPERTY(bool Down READ isLatched WRITE setLatched)
    Q_PROPERTY(int RoundDegree READ roundDegree WRITE setRoundDegree)
    Q_PROPERTY(int FontRotate READ fontRotate WRITE setFontRotate)

public:
    explicit TksGradiSpeedButton(QWidget* parent = nullptr);
    ~TksGradiSpeedButton() override;

    [[nodiscard]] int groupIndex() const { return m_groupIndex; }
    void setGroupIndex(int index);
    // Shared by the whole group: setting it on one button sets it on all.
    [[nodiscard]] bool allowAllUp() const { return m_allowAllUp; }
    void setAllowAllUp(bool on);
    [[nodiscard]] bool isLatched() const { return isChecked(); }
    // Latches or releases the button as the group rules allow.
    void setLatched(bool latched);
    // Size of the corner cut and of the outline rounding.
    [[nodiscard]] int roundDegree() const { return m_roundDegree; }
    void setRoundDegree(int degree);
    // Caption angle in tenths of a degree, counter-clockwise; used when positive.
    [[nodiscard]] int fontRotate() const { return m_fontRotate; }
    void setFontRotate(int tenths);

Q_SIGNALS:
    void OnDblClick();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    enum class State { Up, Disabled, Down, Exclusive };

    [[nodiscard]] State state() const;
    void joinGroup();
    void leaveGroup();
    void releaseOthers();
    void paintPlain(QPainter& painter) const;
    void paintNormalFace(QPainter& painter, const TksGradiColors& colors) const;
    void paintPressedFace(QPainter& painter, const TksGradiColors& colors) const;

    int m_groupIndex = 0;
    bool m_allowAllUp = false;
    int m_roundDegree = 3;
    int m_fontRotate = 0;
};
