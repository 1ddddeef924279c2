/*
 * Keeps a table of colours and a table of mark values, each indexed by an enum, and exposes every
 * entry as a named Qt property. The named accessors only forward to color(), setColor(), mark()
 * and setMark(), so the storing and repainting rules sit in one place. A set can also point to two
 * alternative sets, for focus and for the pointer being inside; a button asks forState() at each
 * paint and reads its colours from the set returned.
 */
#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <array>

// The colour set that the gradient buttons paint with. It belongs to its owner (its Qt parent);
// buttons and other sets only refer to it.
class TksGradiColors : public QObject {
    Q_OBJECT
    Q_PROPERTY(QColor clrBegin READ clrBegin WRITE setClrBegin)
    Q_PROPERTY(QColor clrEnd READ clrEnd WRITE setClrEnd)
    Q_PROPERTY(QColor clrOutBright READ clrOutBright WRITE setClrOutBright)
    Q_PROPERTY(QColor clrOutShadow READ clrOutShadow WRITE setClrOutShadow)
    Q_PROPERTY(QColor clrOutBorder READ clrOutBorder WRITE setClrOutBorder)
    Q_PROPERTY(QColor clrMarkFace READ clrMarkFace WRITE setClrMarkFace)
    Q_PROPERTY(QColor clrMarkBorder READ clrMarkBorder WRITE setClrMarkBorder)
    Q_PROPERTY(QColor clrText READ clrText WRITE setClrText)
    Q_PROPERTY(QColor clrDefault READ clrDefault WRITE setClrDefault)
    Q_PROPERTY(QColor clrDown READ clrDown WRITE setClrDown)
    Q_PROPERTY(QColor clrDownText READ clrDownText WRITE setClrDownText)
    Q_PROPERTY(TksGradiColors* ColorsMouseIn READ colorsMouseIn WRITE setColorsMouseIn STORED false)
    Q_PROPERTY(TksGradiColors* ColorsFocus READ colorsFocus WRITE setColorsFocus STORED false)
    Q_PROPERTY(int MarkLeft READ markLeft WRITE setMarkLeft)
    Q_PROPERTY(int MarkTop READ markTop WRITE setMarkTop)
    Q_PROPERTY(int MarkRight READ markRight WRITE setMarkRight)
    Q_PROPERTY(int MarkBottom READ markBottom WRITE setMarkBottom)
    Q_PROPERTY(int MarkRound READ markRound WRITE setMarkRound)
    Q_PROPERTY(bool DesignMode READ designMode WRITE setDesignMode STORED false)

public:
    // The values index m_colors, and the constructor lists its defaults in this same order. A role
    // inserted in the middle shifts every later default, and a new role needs a larger array.
    enum Role {
        Begin,
        End,
        OutBright,
        OutShadow,
        OutBorder,
        MarkFace,
        MarkBorder,
        Text,
        Default,
        Down,
        DownText
    };
    Q_ENUM(Role)
    enum Mark { Left, Top, Right, Bottom, Round };
    Q_ENUM(Mark)

    explicit TksGradiColors(QObject* parent = nullptr);

    // The index is not checked, so role must be one of the enumerators.
    [[nodiscard]] QColor color(Role role) const { return m_colors[role]; }
    // Stores a changed colour; in design mode the owner's gradient buttons repaint.
    void setColor(Role role, const QColor& color);
    // The mark values are kept for the layouts; the mark is drawn at fixed corners.
    [[nodiscard]] int mark(Mark mark) const { return m_marks[mark]; }
    // Unlike setColor, this does not compare with the old value: in design mode setting the same
    // value repaints as well.
    void setMark(Mark mark, int value);

    // The set to paint with: ColorsFocus while focused (when there is one), then that set's
    // ColorsMouseIn while the pointer is over the button (when there is one).
    [[nodiscard]] const TksGradiColors* forState(bool focused, bool mouseInside) const;

    [[nodiscard]] QColor clrBegin() const { return color(Begin); }
    [[nodiscard]] QColor clrEnd() const { return color(End); }
    [[nodiscard]] QColor clrOutBright() const { return color(OutBright); }
    [[nodiscard]] QColor clrOutShadow() const { return color(OutShadow); }
    [[nodiscard]] QColor clrOutBorder() const { return color(OutBorder); }
    [[nodiscard]] QColor clrMarkFace() const { return color(MarkFace); }
    [[nodiscard]] QColor clrMarkBorder() const { return color(MarkBorder); }
    [[nodiscard]] QColor clrText() const { return color(Text); }
    [[nodiscard]] QColor clrDefault() const { return color(Default); }
    [[nodiscard]] QColor clrDown() const { return color(Down); }
    [[nodiscard]] QColor clrDownText() const { return color(DownText); }
    // These go through setColor, so an unchanged colour costs no repaint.
    void setClrBegin(const QColor& c) { setColor(Begin, c); }
    void setClrEnd(const QColor& c) { setColor(End, c); }
    void setClrOutBright(const QColor& c) { setColor(OutBright, c); }
    void setClrOutShadow(const QColor& c) { setColor(OutShadow, c); }
    void setClrOutBorder(const QColor& c) { setColor(OutBorder, c); }
    void setClrMarkFace(const QColor& c) { setColor(MarkFace, c); }
    void setClrMarkBorder(const QColor& c) { setColor(MarkBorder, c); }
    void setClrText(const QColor& c) { setColor(Text, c); }
    void setClrDefault(const QColor& c) { setColor(Default, c); }
    void setClrDown(const QColor& c) { setColor(Down, c); }
    void setClrDownText(const QColor& c) { setColor(DownText, c); }

    // Null when no set was given or when the set has since been destroyed.
    [[nodiscard]] TksGradiColors* colorsMouseIn() const { return m_colorsMouseIn; }
    // Only stores the link and takes no ownership. No repaint follows, even in design mode.
    void setColorsMouseIn(TksGradiColors* colors) { m_colorsMouseIn = colors; }
    [[nodiscard]] TksGradiColors* colorsFocus() const { return m_colorsFocus; }
    void setColorsFocus(TksGradiColors* colors) { m_colorsFocus = colors; }

    [[nodiscard]] int markLeft() const { return mark(Left); }
    [[nodiscard]] int markTop() const { return mark(Top); }
    [[nodiscard]] int markRight() const { return mark(Right); }
    [[nodiscard]] int markBottom() const { return mark(Bottom); }
    [[nodiscard]] int markRound() const { return mark(Round); }
    void setMarkLeft(int value) { setMark(Left, value); }
    void setMarkTop(int value) { setMark(Top, value); }
    void setMarkRight(int value) { setMark(Right, value); }
    void setMarkBottom(int value) { setMark(Bottom, value); }
    void setMarkRound(int value) { setMark(Round, value); }

    // Set only by layout tooling while the set is being edited; the running program never is.
    [[nodiscard]] bool designMode() const { return m_designMode; }
    // Switching the mode repaints nothing by itself; it only decides whether later colour and mark
    // changes do.
    void setDesignMode(bool on) { m_designMode = on; }

private:
    // Does nothing outside design mode or for a set without a parent, since the parent is where
    // the search for buttons starts.
    void repaintOwnersButtons() const;

    // One entry per Role, from Begin at 0 to DownText at 10.
    std::array<QColor, 11> m_colors;
    // In the order of Mark: the four sides start at -1 and Round at 2.
    std::array<int, 5> m_marks{-1, -1, -1, -1, 2};
    // QPointer resets itself to null when the other set is destroyed, so forState() then falls
    // back to the set it started from instead of following a dangling pointer.
    QPointer<TksGradiColors> m_colorsMouseIn;
    QPointer<TksGradiColors> m_colorsFocus;
    bool m_designMode = false;
};
