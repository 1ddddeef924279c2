#include "app/ToolkitOptions.h"

#include <QLatin1StringView>
#include <algorithm>
#include <array>

namespace {

// Qt reads each with one or two leading dashes; the valued ones take the next argument or "=value".
constexpr std::array valued{
    QLatin1StringView("platform"),
    QLatin1StringView("platformpluginpath"),
    QLatin1StringView("platformtheme"),
    QLatin1StringView("plugin"),
    QLatin1StringView("qwindowgeometry"),
    QLatin1StringView("qwindowicon"),
    QLatin1StringView("qwindowtitle"),
    QLatin1StringView("session"),
    QLatin1StringView("display"),
    QLatin1StringView("geometry"),
    QLatin1StringView("name"),
    QLatin1StringView("title"),
    QLatin1StringView("visual"),
    QLatin1StringView("style"),
    QLatin1StringView("stylesheet"),
    QLatin1StringView("qmljsdebugger"),
};
constexpr std::array flags{
    QLatin1StringView("reverse"), QLatin1StringView("widgetcount"), QLatin1StringView("nograb"),
    QLatin1StringView("dograb"),  QLatin1StringView("sync"),        QLatin1StringView("testability"),
};

template <std::size_t N> bool listed(const std::array<QLatin1StringView, N>& names, QStringView name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

QStringList withoutToolkitOptions(const QStringList& arguments) {
    QStringList kept = arguments.mid(0, 1);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QLatin1StringView("--")) { // what follows is no option
            kept.append(arguments.mid(i));
            break;
        }
        QStringView name(argument);
        if (!name.startsWith(u'-')) {
            kept.append(argument);
            continue;
        }
        name = name.mid(name.startsWith(u"--") ? 2 : 1);
        const qsizetype equals = name.indexOf(u'=');
        if (equals >= 0 ? listed(valued, name.first(equals)) : listed(flags, name))
            continue;
        if (listed(valued, name))
            ++i; // and its value
        else
            kept.append(argument);
    }
    return kept;
}
