#pragma once

#include <QStringList>

// The command line without the options Qt's application object takes for itself (-platform x,
// -style=x, -reverse …), so that our own options are judged before anything needs a display.
// arguments: the program's name first, as main() has them.
[[nodiscard]] QStringList withoutToolkitOptions(const QStringList& arguments);
