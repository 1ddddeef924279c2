#pragma once

#include <QAction>
#include <QByteArray>
#include <QList>
#include <initializer_list>

class QMenu;
class TfrmMonitor;
class MenuEntry;

// The panel member that serves a menu entry when it is chosen.
using MenuHandler = void (TfrmMonitor::*)(MenuEntry& entry);

// One row of a table that fills one of the panel's popup menus.
struct MenuRow {
    // The Korean source text of a translation in the context MenuTable::Context: mark it with
    // QT_TRANSLATE_NOOP("TfrmMonitor", …) so lupdate finds it. "-" makes a separator.
    const char* caption;
    MenuHandler handler = nullptr; // none: choosing the entry does nothing
    int tag = -1;                  // QAction::data(); none when negative
    const char* name = "";         // object name, for the entries the panel refers to
    QByteArrayView bytes = {};     // what the handler hands on: an escape to insert, a command to send
};

// An entry made from a row. It keeps its handler and its bytes, so that the panel connects it
// to the member itself and nothing is ever read back out of its (translated) caption.
class MenuEntry : public QAction {
    Q_OBJECT
public:
    MenuEntry(const QString& caption, MenuHandler handler, int tag, QByteArrayView bytes, QObject* parent);

    [[nodiscard]] MenuHandler handler() const { return m_handler; }
    [[nodiscard]] int tag() const { return data().toInt(); }
    [[nodiscard]] const QByteArray& bytes() const { return m_bytes; }

private:
    MenuHandler m_handler;
    QByteArray m_bytes;
};

namespace MenuTable {

// The translation context of every caption in a menu table.
inline constexpr char Context[] = "TfrmMonitor";

// The caption a table gives, in the language of the interface.
[[nodiscard]] QString translated(const char* caption);

// Appends the rows, captions translated. Returns the entries made, separators left out.
QList<MenuEntry*> addRows(QMenu* menu, std::initializer_list<MenuRow> rows);
// Appends one entry whose caption is shown as it is: a number, a port's name.
MenuEntry* addEntry(QMenu* menu, const QString& caption, MenuHandler handler, int tag = -1,
                    QByteArrayView bytes = {});

// Connects every entry of the menu and of its submenus that has a handler to that member of the
// panel, through ErrorHandler::connect.
void connectEntries(const QMenu* menu, TfrmMonitor* panel);

} // namespace MenuTable
