/*
 * Tests the set of menus, timer, dialog, images and colours that MonitorComponents creates for a
 * monitor panel. Each test builds the set on a bare QWidget and looks at the parts either through
 * the public members or by object name below the panel. Menus are flattened into lists of Entry
 * values, which are compared with lists written out by hand. The caption is display only: what an
 * entry does is held in its tag, its handler and its bytes, and the translation test builds the
 * set twice to prove it.
 */
#include "MarkedTranslation.h"
#include "controls/ImageList.h"
#include "controls/ksGradiClrs.h"
#include "monitor/MenuTable.h"
#include "monitor/MonitorComponents.h"
#include "monitor/monitor.h"

#include <QAction>
#include <QFileDialog>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <algorithm>

namespace {

// Caption, tag (-1 for none), handler and the bytes it hands on, of every entry of a menu, in order.
struct Entry {
    QString caption;
    // The action's data as a number, or -1 when it has none. That differs from a tag of 0, which
    // several entries do carry.
    int tag;
    // Null for separators and for actions that are not a MenuEntry.
    MenuHandler handler;
    QByteArray bytes;
    // QCOMPARE on lists of entries needs this; it compares all four fields, so a difference in any
    // of them fails the test.
    bool operator==(const Entry&) const = default;
};

QList<Entry> entriesOf(const QMenu* menu) {
    QList<Entry> entries;
    for (const QAction* action : menu->actions()) {
        const QVariant tag = action->data();
        // Plain actions give null here and end up with a null handler and no bytes.
        const auto* entry = qobject_cast<const MenuEntry*>(action);
        entries.append({action->isSeparator() ? QStringLiteral("-") : action->text(),
                        tag.isValid() ? tag.toInt() : -1, entry ? entry->handler() : nullptr,
                        entry ? entry->bytes() : QByteArray()});
    }
    return entries;
}

QList<Entry> tagged(const QStringList& captions, const QList<int>& tags, MenuHandler handler,
                    const QList<QByteArray>& bytes = {}) {
    // The tag and byte lists may be shorter than the captions: value() then yields -1 or empty
    // bytes instead of reading past the end. That is how entries without a tag are written as an
    // empty list.
    QList<Entry> entries;
    for (qsizetype i = 0; i < captions.size(); ++i)
        entries.append({captions[i], tags.value(i, -1), handler, bytes.value(i)});
    return entries;
}

// The handlers by name, for the messages of failed comparisons.
const char* nameOf(MenuHandler handler) {
    // Member function pointers can be compared but not printed in a readable way, so the known
    // ones are looked up in this table. A handler missing from it affects the message alone, not
    // the result of a test.
    const std::pair<MenuHandler, const char*> names[] = {
        {&TfrmMonitor::mnBaudClick, "mnBaudClick"},
        {&TfrmMonitor::mnAnyBaudClick, "mnAnyBaudClick"},
        {&TfrmMonitor::mnDataBitClick, "mnDataBitClick"},
        {&TfrmMonitor::mnParityClick, "mnParityClick"},
        {&TfrmMonitor::mnStopBitClick, "mnStopBitClick"},
        {&TfrmMonitor::OnFlowCtrlClick, "OnFlowCtrlClick"},
        {&TfrmMonitor::popAutoSendClick, "popAutoSendClick"},
        {&TfrmMonitor::mnInsertDateClick, "mnInsertDateClick"},
        {&TfrmMonitor::mnInsertTestStrClick, "mnInsertTestStrClick"}};
    for (const auto& [known, name] : names) {
        if (handler == known)
            return name;
    }
    return handler ? "another handler" : "";
}

// QCOMPARE finds this overload through the type of its argument and prints the text when a
// comparison fails. Qt Test frees the returned array, so it must come from QTest::toString and not
// be a literal.
char* toString(const Entry& entry) {
    return QTest::toString(
        QStringLiteral("%1 (%2, %3, %4)")
            .arg(entry.caption)
            .arg(entry.tag)
            .arg(QString::fromLatin1(nameOf(entry.handler)), QString::fromLatin1(entry.bytes)));
}

// The entries of the menu that the handler serves, in display order.
QList<const MenuEntry*> servedBy(const QMenu* menu, MenuHandler handler) {
    QList<const MenuEntry*> served;
    for (const QAction* action : menu->actions()) {
        // The cast comes first: separators and plain actions have no handler to ask for and are
        // passed over.
        if (const auto* entry = qobject_cast<const MenuEntry*>(action); entry && entry->handler() == handler)
            served.append(entry);
    }
    return served;
}

} // namespace

// Lets QFETCH and addColumn carry the expected entries through the table of test data.
Q_DECLARE_METATYPE(QList<Entry>)

class tst_MonitorComponents : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void menuEntries_data();
    void menuEntries();
    void translationChangesCaptionsOnly_data();
    void translationChangesCaptionsOnly();
    void portMenuStartsEmpty();
    void autoSendIntervals();
    void specialCharNames();
    void oneHandlerServesAllItsEntries();
    void timerDialogAndImages();
    void saveDialogIsBuiltOnFirstUse();
    void colourSets();
    void everythingBelongsToThePanel();
};

void tst_MonitorComponents::menuEntries_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QList<Entry>>("entries");
    // The given rates first, then those of USB adapters, then the entry that asks for any rate.
    // Each rate is its entry's tag.
    const QList<int> rates{150,    300,    600,    1200,   2400,    4800,    9600,    19200,   38400,  57600,
                           115200, 230400, 460800, 921600, 1000000, 1500000, 2000000, 3000000, 4000000};
    // The captions are derived from the rates, so caption and tag of a row cannot drift apart:
    // 9600 is shown as 9600 and tagged 9600.
    QStringList rateCaptions;
    for (const int rate : rates)
        rateCaptions.append(QString::number(rate));
    // Neither the separator nor the entry for another rate has a tag. The second has a handler of
    // its own, since it has no rate to hand on.
    QTest::newRow("popBaudRate") << "popBaudRate"
                                 << tagged(rateCaptions, rates, &TfrmMonitor::mnBaudClick) +
                                        tagged({"-"}, {}, nullptr) +
                                        tagged({"다른 속도..."}, {}, &TfrmMonitor::mnAnyBaudClick);
    QTest::newRow("popDataBits") << "popDataBits"
                                 << tagged({"5 Bit", "6 Bit", "7 Bit", "8 Bit"}, {5, 6, 7, 8},
                                           &TfrmMonitor::mnDataBitClick);
    QTest::newRow("popParity") << "popParity"
                               << tagged({"None", "Odd", "Even", "Mark", "Space"}, {0, 1, 2, 3, 4},
                                         &TfrmMonitor::mnParityClick);
    // The tag is not the number in the caption throughout: 1.5 stop bits is tagged 5, and it
    // stands after 2.
    QTest::newRow("popStopBits") << "popStopBits"
                                 << tagged({"1 Stop bit", "2 Stop bit", "1.5 Stop bit"}, {1, 2, 5},
                                           &TfrmMonitor::mnStopBitClick);
    QTest::newRow("popFlowCtrl") << "popFlowCtrl"
                                 << tagged({"None", "XON/XOFF", "RTS/CTS", "DSR/DTR"}, {0, 1, 2, 3},
                                           &TfrmMonitor::OnFlowCtrlClick);
    // The tags are the intervals in milliseconds: 0.1 seconds is 100 and 60 seconds is 60000.
    QTest::newRow("popAutoSend") << "popAutoSend"
                                 << tagged({"0.1초", "0.2초", "0.5초", "1초", "2초", "5초", "10초", "20초",
                                            "30초", "60초"},
                                           {100, 200, 500, 1000, 2000, 5000, 10000, 20000, 30000, 60000},
                                           &TfrmMonitor::popAutoSendClick);
    // The escapes insert the code their caption begins with; the test strings are told by their tag.
    QList<Entry> special =
        tagged({":Y  4자리 年", ":y  2자리 年", ":M  2자리 月", ":D  2자리 日", ":H  2자리 時",
                ":N  2자리 分", ":S  2자리 秒", ":Z  1/100초", ":c  2자리 카운터", ":C  4자리 카운터"},
               {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, &TfrmMonitor::mnInsertDateClick,
               {":Y", ":y", ":M", ":D", ":H", ":N", ":S", ":Z", ":c", ":C"});
    // These entries have no handler in the table and are expected to do without one. Unlike the
    // separator in the baud rate menu, the one here carries a tag of 0, so it must be listed with
    // it.
    special += tagged({"Enter 키", "~ Hex Code 하나", "{ } Hex Code 여러 개", "-"}, {0, 0, 0, 0}, nullptr);
    special += tagged({"123...", "ABC...", "abc...", "$01 $02 $03..."}, {0, 1, 2, 3},
                      &TfrmMonitor::mnInsertTestStrClick);
    QTest::newRow("popSpecialChar") << "popSpecialChar" << special;
}

void tst_MonitorComponents::menuEntries() {
    QFETCH(QString, menu);
    QFETCH(QList<Entry>, entries);
    QWidget panel;
    // Declared after the panel, so it is destroyed first, while the parent of its parts still
    // exists.
    MonitorComponents parts(&panel);
    // Looked up by object name, so a menu that lost its name or its parent fails here at once.
    const QMenu* found = panel.findChild<QMenu*>(menu);
    QVERIFY(found);
    QCOMPARE(entriesOf(found), entries);
}

void tst_MonitorComponents::translationChangesCaptionsOnly_data() {
    QTest::addColumn<QString>("menu");
    for (const char* menu : {"popBaudRate", "popDataBits", "popParity", "popStopBits", "popFlowCtrl",
                             "popAutoSend", "popSpecialChar"})
        QTest::newRow(menu) << menu;
}

// What an entry does never depends on its caption: translated, every entry keeps its tag, its
// handler and its bytes. Separators and the baud rates' numbers are shown as they are.
void tst_MonitorComponents::translationChangesCaptionsOnly() {
    QFETCH(QString, menu);
    QWidget shippedPanel;
    const MonitorComponents shippedParts(&shippedPanel);
    // Read before the translation exists, so these are the captions as shipped. Each one that can
    // be translated is then marked to form the expected list.
    QList<Entry> expected = entriesOf(shippedPanel.findChild<QMenu*>(menu));
    for (Entry& entry : expected) {
        // Captions made of digits alone, such as 9600, are baud rates. A text such as 5 Bit has
        // other characters too and counts as translatable.
        const bool number = std::ranges::all_of(entry.caption, [](QChar c) { return c.isDigit(); });
        if (entry.caption != u"-" && !number)
            entry.caption = MarkedTranslation::marked(entry.caption);
    }
    // Has to stand before the second panel is built, because captions are fetched while the parts
    // are being created. The first set keeps its own.
    const MarkedTranslation translation;
    QWidget panel;
    const MonitorComponents parts(&panel);
    QCOMPARE(entriesOf(panel.findChild<QMenu*>(menu)), expected);
}

void tst_MonitorComponents::portMenuStartsEmpty() {
    QWidget panel;
    MonitorComponents parts(&panel);
    // The list of ports depends on the machine, so the set supplies the menu without entries.
    QVERIFY(parts.popComNumber->actions().isEmpty());
    QCOMPARE(parts.popComNumber->objectName(), QStringLiteral("popComNumber"));
}

void tst_MonitorComponents::autoSendIntervals() {
    QWidget panel;
    MonitorComponents parts(&panel);
    QCOMPARE(parts.mn1sec->text(), QStringLiteral("1초"));
    QVERIFY(parts.mn1sec->isChecked());
    // In display order, so that mn1sec is fourth. The names follow no pattern, hence they are
    // listed one by one.
    const QStringList names{"N14", "N021", "N051", "mn1sec", "MenuItem1",
                            "N51", "N101", "N201", "N301",   "N601"};
    const QList<QAction*> items = parts.popAutoSend->actions();
    QCOMPARE(items.size(), names.size());
    for (qsizetype i = 0; i < items.size(); ++i) {
        QCOMPARE(items[i]->objectName(), names[i]);
        // One comparison for both cases: the one second entry must be checked and every other one
        // must not be.
        QCOMPARE(items[i]->isChecked(), items[i] == parts.mn1sec);
    }
    // Exactly one interval stays checked.
    items[2]->trigger();
    // Triggering the half second entry has to take the check away from one second, which shows
    // that the entries form an exclusive group.
    QVERIFY(items[2]->isChecked());
    QVERIFY(!parts.mn1sec->isChecked());
}

void tst_MonitorComponents::specialCharNames() {
    QWidget panel;
    MonitorComponents parts(&panel);
    QStringList names;
    for (const QAction* action : parts.popSpecialChar->actions())
        names.append(action->objectName());
    // The nameless separator would appear here as an empty string; all eighteen actions have
    // names, including N4, the separator before the test strings.
    QCOMPARE(names,
             QStringList({"Y41", "y21", "M21", "D21", "H21", "N21", "S21", "menZsec", "menShortCount", "C41",
                          "Enter1", "HexCode1", "HexCode2", "N4", "N1231", "ABC2", "abc1", "N0102031"}));
}

void tst_MonitorComponents::oneHandlerServesAllItsEntries() {
    QWidget panel;
    MonitorComponents parts(&panel);
    const QList<const MenuEntry*> dates = servedBy(parts.popSpecialChar, &TfrmMonitor::mnInsertDateClick);
    // Ten date and counter codes share one handler and are told apart by the bytes they carry.
    QCOMPARE(dates.size(), 10);
    QCOMPARE(dates.first()->text(), QStringLiteral(":Y  4자리 年"));
    QCOMPARE(dates.last()->text(), QStringLiteral(":C  4자리 카운터"));
    // A handler that serves nothing in the menu gives an empty list, which shows that the filter
    // really looks at the handler.
    QVERIFY(servedBy(parts.popBaudRate, &TfrmMonitor::mnParityClick).isEmpty());
}

void tst_MonitorComponents::timerDialogAndImages() {
    QWidget panel;
    MonitorComponents parts(&panel);
    QVERIFY(!parts.tmrAutoSend->isActive());
    // Agrees with the interval checked at the start, one second. The timer is only prepared and
    // does not run until something starts it.
    QCOMPARE(parts.tmrAutoSend->interval(), 1000);
    QCOMPARE(parts.dlgSave->defaultSuffix(), QStringLiteral("txt"));
    QCOMPARE(parts.dlgSave->acceptMode(), QFileDialog::AcceptSave);
    for (int index = 0; index < 5; ++index) {
        const QPixmap image = parts.ImgsMenu->image(index);
        QVERIFY2(!image.isNull(), qPrintable(QString::number(index)));
        QCOMPARE(image.size(), QSize(16, 16));
    }
    // Five images fill the indexes 0 to 4; one past the end gives a null pixmap and no failure.
    QVERIFY(parts.ImgsMenu->image(5).isNull());
}

void tst_MonitorComponents::saveDialogIsBuiltOnFirstUse() {
    QWidget panel;
    MonitorComponents parts(&panel);
    // Asked before anything touches the dialog, because merely using dlgSave as a pointer builds
    // it.
    QVERIFY(!parts.dlgSave.isBuilt());
    QVERIFY(!panel.findChild<QFileDialog*>());
    // The conversion to a pointer is the first use and creates the dialog, named and placed under
    // the panel.
    QFileDialog* dialog = parts.dlgSave;
    QVERIFY(parts.dlgSave.isBuilt());
    QCOMPARE(panel.findChild<QFileDialog*>(QStringLiteral("dlgSave")), dialog);
    // A later access returns the same dialog and does not build a second one.
    QCOMPARE(parts.dlgSave.get(), dialog);
}

void tst_MonitorComponents::colourSets() {
    QWidget panel;
    MonitorComponents parts(&panel);
    // A fresh colour object serves as the reference for those colours that a set leaves untouched.
    const TksGradiColors defaults;
    const TksGradiColors& light = *parts.ksGradiColors2;
    QCOMPARE(light.clrBegin(), QColor(0xFF, 0xFF, 0xFF));
    QCOMPARE(light.clrEnd(), QColor(0xF6, 0xF6, 0xF6));
    QCOMPARE(light.clrOutBright(), QColor(0x00, 0x00, 0x00));
    QCOMPARE(light.clrOutShadow(), QColor(0x00, 0x00, 0x00));
    QCOMPARE(light.clrOutBorder(), QColor(0x00, 0x00, 0x00));
    QCOMPARE(light.clrMarkFace(), QColor(0x45, 0x45, 0x45));
    // Not set for the light colours, so the default must remain. The dark set below does change
    // the text colour but leaves the mark face alone.
    QCOMPARE(light.clrText(), defaults.clrText());
    QCOMPARE(light.clrDown(), defaults.clrDown());

    const TksGradiColors& dark = *parts.ksGradiColors3;
    QCOMPARE(dark.clrBegin(), QColor(0x5A, 0x5A, 0x5A));
    QCOMPARE(dark.clrEnd(), QColor(0x00, 0x00, 0x00));
    QCOMPARE(dark.clrOutBright(), QColor(0x3D, 0x3D, 0x3D));
    QCOMPARE(dark.clrOutShadow(), QColor(0x3C, 0x3C, 0x3C));
    QCOMPARE(dark.clrOutBorder(), QColor(0x00, 0x00, 0x00));
    QCOMPARE(dark.clrText(), QColor(0xD2, 0xD2, 0xD2));
    QCOMPARE(dark.clrMarkFace(), defaults.clrMarkFace());
}

void tst_MonitorComponents::everythingBelongsToThePanel() {
    QWidget panel;
    MonitorComponents parts(&panel);
    const QObject* owned[] = {
        parts.popComNumber, parts.popBaudRate, parts.popParity,      parts.popDataBits,   parts.popStopBits,
        parts.popFlowCtrl,  parts.popModemCmd, parts.popSpecialChar, parts.popAutoSend,   parts.tmrAutoSend,
        parts.dlgSave,      parts.ImgsMenu,    parts.ksGradiColors2, parts.ksGradiColors3};
    // The array took dlgSave as a pointer, which built the dialog, so its parent can be checked
    // like the others. As children of the panel, parts still alive when it goes are deleted with
    // it.
    for (const QObject* part : owned)
        QCOMPARE(part->parent(), &panel);
    QCOMPARE(panel.findChild<TksGradiColors*>(QStringLiteral("ksGradiColors3")), parts.ksGradiColors3);
}

QTEST_MAIN(tst_MonitorComponents)
#include "tst_MonitorComponents.moc"
