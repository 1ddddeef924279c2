#pragma once

#include <QByteArray>
#include <QColor>
#include <QList>

// A repeatable mix of what writers do to a console: text with carriage returns and double-byte
// characters (some split between writes), colour changes and line ends.
struct ConsoleStep {
    enum class Kind { Write, WriteLn, ColorText, ColorBack };
    Kind kind;
    QByteArray text;
    QColor color;
};

namespace ConsoleScript {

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
    }
}

} // namespace ConsoleScript
