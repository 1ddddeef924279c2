#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QMetaType>

// One thing a writer does to a console.
struct ConsoleStep {
    enum class Kind { Write, WriteLn, ColorText, ColorBack, MoveToRow };
    Kind kind;
    QByteArray text;
    QColor color;
    int row = 0;
};
Q_DECLARE_METATYPE(ConsoleStep)

namespace ConsoleScript {

// A repeatable mix of text with carriage returns and double-byte characters (some split between
// writes), colour changes and line ends.
[[nodiscard]] QList<ConsoleStep> make(int count, quint32 seed);

// Applies a step to anything with the console's writing surface.
template <typename Console> void apply(Console& console, const ConsoleStep& step) {
    switch (step.kind) {
    case ConsoleStep::Kind::Write:
        console.Write(step.text);
        break;
    case ConsoleStep::Kind::WriteLn:
        console.WriteLn(step.text);
        break;
    case ConsoleStep::Kind::ColorText:
        console.setColorText(step.color);
        break;
    case ConsoleStep::Kind::ColorBack:
        console.setColorBack(step.color);
        break;
    case ConsoleStep::Kind::MoveToRow:
        console.MoveToRow(step.row);
        break;
    }
}

} // namespace ConsoleScript
