// Every text the windows show fits the control that shows it, at the control's placed width in
// its font, in English and in Korean. The walk takes every widget of the main window, of its
// panels and of every window their "..." entries and tool buttons open, so a control or a dialog
// added later is measured too.

#include "ErrorRecorder.h"
#include "FormAccess.h"
#include "FreeTcpPort.h"
#include "IoTimeout.h"
#include "TempProgramFolder.h"
#include "app/ProjectInc.h"
#include "app/StartUp.h"
#include "app/main.h"
#include "controls/BevelPanel.h"
#include "controls/GradiButtonBase.h"
#include "links/TcpLink.h"
#include "links/TcpReconnect.h"
#include "monitor/monitor.h"
#include "ui_main.h"
#include "ui_monitor.h"

#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QUuid>

namespace {

// A caption as it is drawn: without the accelerator marks.
QString shownText(const QString& caption) {
    QString text = caption;
    text.replace(QLatin1String("&&"), QString(QChar(0xFFFF)));
    text.remove(QLatin1Char('&'));
    text.replace(QChar(0xFFFF), QLatin1Char('&'));
    return text;
}

int widestLine(const QFontMetrics& metrics, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

QString describe(const QWidget* widget, const QString& text, const QSize& needed, const QSize& room) {
    return QStringLiteral("%1 %2 in %3: \"%4\" needs %5×%6, has %7×%8")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
             widget->window()->objectName(), text)
        .arg(needed.width())
        .arg(needed.height())
        .arg(room.width())
        .arg(room.height());
}

// What a label's text needs: every line, wrapped at its width where it wraps.
std::optional<QString> labelMisfit(const QLabel* label) {
    if (label->text().isEmpty() || !label->pixmap().isNull())
        return std::nullopt;
    const QRect room =
        label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const QFontMetrics metrics = label->fontMetrics();
    QSize needed;
    if (Qt::mightBeRichText(label->text()) && label->textFormat() != Qt::PlainText) {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(label->text());
        if (label->wordWrap())
            document.setTextWidth(room.width());
        needed = QSize(qCeil(label->wordWrap() ? document.idealWidth() : document.size().width()),
                       qCeil(document.size().height()));
    } else if (label->wordWrap()) {
        needed =
            metrics.boundingRect(QRect(0, 0, room.width(), 100000), Qt::TextWordWrap, label->text()).size();
        needed.setWidth(0);
        for (const QString& word : label->text().split(QRegularExpression(QStringLiteral("\\s+"))))
            needed.setWidth(std::max(needed.width(), metrics.horizontalAdvance(word)));
    } else {
        needed = metrics.boundingRect(QRect(0, 0, 100000, 100000), 0, label->text()).size();
    }
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return std::nullopt;
    return describe(label, label->text(), needed, room.size());
}

std::optional<QString> widthMisfit(const QWidget* widget, const QString& text, int needed, int room) {
    if (text.isEmpty() || needed <= room)
        return std::nullopt;
    return describe(widget, text, QSize(needed, 0), QSize(room, widget->height()));
}

std::optional<QString> misfitOf(const QWidget* widget) {
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return labelMisfit(label);
    if (const auto* button = qobject_cast<const GradiButtonBase*>(widget)) {
        const QString text = shownText(button->text());
        int needed = 0;
        for (const QString& line : text.split(QLatin1Char('|')))
            needed = std::max(needed, button->fontMetrics().horizontalAdvance(line));
        // A centred caption has the face less its outline; a placed one what lies right of it.
        return widthMisfit(button, text, needed,
                           button->capX() < 0 ? button->width() - 2 : button->width() - 1 - button->capX());
    }
    if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget)) {
        const auto* button = static_cast<const QAbstractButton*>(widget);
        QStyleOptionButton option;
        option.initFrom(button);
        option.text = button->text();
        const QStyle::SubElement contents = qobject_cast<const QCheckBox*>(widget)
                                                ? QStyle::SE_CheckBoxContents
                                                : QStyle::SE_RadioButtonContents;
        const QString text = shownText(button->text());
        return widthMisfit(button, text, button->fontMetrics().horizontalAdvance(text),
                           button->style()->subElementRect(contents, &option, button).width());
    }
    if (const auto* button = qobject_cast<const QPushButton*>(widget)) {
        const QString text = shownText(button->text());
        const QStyle* style = button->style();
        const int frame = style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                          style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
        const int icon = button->icon().isNull() ? 0 : button->iconSize().width() + 4;
        return widthMisfit(button, text, button->fontMetrics().horizontalAdvance(text) + icon,
                           button->width() - 2 * frame);
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
        const QString text = shownText(group->title());
        return widthMisfit(group, text, group->fontMetrics().horizontalAdvance(text), group->width() - 16);
    }
    if (const auto* panel = qobject_cast<const BevelPanel*>(widget)) {
        const QString text = panel->caption();
        return widthMisfit(panel, text, widestLine(panel->fontMetrics(), text),
                           panel->contentsRect().width());
    }
    return std::nullopt;
}

// Every shown widget of a window, the window itself included.
QStringList misfits(QWidget* window) {
    QStringList found;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (const QWidget* widget : std::as_const(widgets)) {
        if (!widget->isVisible() || widget->window() != window)
            continue;
        if (const std::optional<QString> misfit = misfitOf(widget))
            found << *misfit;
    }
    return found;
}

// Measures every window that shows while it lives, then closes it: dialogs run by exec() end too.
class WindowCatcher : public QObject {
public:
    explicit WindowCatcher(QWidget* mainWindow)
        : m_mainWindow(mainWindow) {
        qApp->installEventFilter(this);
    }
    ~WindowCatcher() override { qApp->removeEventFilter(this); }
    WindowCatcher(const WindowCatcher&) = delete;
    WindowCatcher& operator=(const WindowCatcher&) = delete;

    [[nodiscard]] const QStringList& found() const { return m_found; }
    [[nodiscard]] const QStringList& kinds() const { return m_kinds; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* window = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Show && window && window->isWindow() && window != m_mainWindow &&
            !window->inherits("QMenu") && !window->inherits("QTipLabel")) {
            QTimer::singleShot(0, window, [this, window] {
                m_kinds << QString::fromLatin1(window->metaObject()->className());
                m_found << misfits(window);
                if (auto* dialog = qobject_cast<QDialog*>(window))
                    dialog->reject();
                else
                    window->close();
            });
        }
        return false;
    }

private:
    QWidget* m_mainWindow;
    QStringList m_found;
    QStringList m_kinds;
};

// A program folder of its own, under an instance name of its own.
struct Program {
    TempProgramFolder folder;
    TksPrjInfo info{folder.path(), TksPrjInfo::defaultVersion(),
                    QStringLiteral("KestrumFit-") + QUuid::createUuid().toString(QUuid::Id128)};
};

} // namespace

class tst_TextsFit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textsFitTheirControls_data();
    void textsFitTheirControls();
};

void tst_TextsFit::textsFitTheirControls_data() {
    QTest::addColumn<InterfaceLanguage>("language");
    QTest::newRow("English") << InterfaceLanguage::English;
    QTest::newRow("Korean") << InterfaceLanguage::Korean;
}

void tst_TextsFit::textsFitTheirControls() {
    QFETCH(InterfaceLanguage, language);
    ErrorRecorder errors;
    Program program;
    const StartUp startUp(program.info, language);
    TfrmMain* window = startUp.mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    Ui::TfrmMain& main = FormAccess::form(*window);
    Ui::TfrmMonitor& panel = FormAccess::form(*main.frmMonitorLeft);
    QStringList found = misfits(window);

    // Every window the panels' "..." entries and the tool buttons open, measured as it shows.
    {
        WindowCatcher catcher(window);
        for (QAction* action : window->findChildren<QAction*>()) {
            const QString text = shownText(action->text());
            const bool opensAWindow = text.endsWith(QLatin1String("...")) || text.endsWith(QChar(0x2026)) ||
                                      main.ToolBar1->actions().contains(action);
            // The home page opens in a browser, not here.
            if (!opensAWindow || action == main.btnGoHome || action->menu())
                continue;
            action->trigger();
            QTest::qWait(1);
        }
        // The address dialog, run by exec() from the other panel's Connect button.
        Ui::TfrmMonitor& right = FormAccess::form(*main.frmMonitorRight);
        right.radWinSock->click();
        right.btnConnectToServer->click();
        for (const char* kind : {"TfrmAboutMe", "TfrmAscii", "TfrmGetIpAddress", "AnswerRulesDialog",
                                 "FileSendDialog", "TimelineWindow", "FramingDialog", "PlotWindow"})
            QVERIFY2(catcher.kinds().contains(QLatin1String(kind)), kind);
        found << catcher.found();
    }

    // The TCP arrangement and the socket's status texts as they come.
    panel.radWinSock->click();
    found << misfits(window);
    panel.chkServerMode->click();
    found << misfits(window);
    panel.chkServerMode->click();
    found << misfits(window);

    QTcpServer server;
    QVERIFY(server.listen(QHostAddress::LocalHost, 0));
    const QString address = QStringLiteral("127.0.0.1:%1").arg(server.serverPort());
    main.frmMonitorLeft->setAddressPrompt([&address](QWidget*, const QString&, bool) {
        return std::optional(TfrmMonitor::AddressAnswer{address});
    });
    main.frmMonitorLeft->findChild<QAction*>(QStringLiteral("mnReconnectTcp"))->trigger();
    panel.btnConnectToServer->click();
    found << misfits(window); // connecting
    // What the label has no room for is its tool tip.
    QVERIFY(panel.labSockMessage->toolTip().contains(address));
    QTRY_VERIFY_WITH_TIMEOUT(main.frmMonitorLeft->socketPort()->isConnected(), ioTimeout);
    QTRY_VERIFY(server.hasPendingConnections());
    std::unique_ptr<QTcpSocket> peer(server.nextPendingConnection());
    peer->disconnectFromHost();
    auto* reconnect = main.frmMonitorLeft->findChild<TcpReconnect*>();
    QTRY_VERIFY_WITH_TIMEOUT(reconnect->isWaiting(), ioTimeout);
    found << misfits(window); // waiting to connect again
    QVERIFY(panel.labSockMessage->toolTip().contains(address));
    main.frmMonitorLeft->findChild<QAction*>(QStringLiteral("mnReconnectTcp"))->trigger();
    server.close();

    const QString closed = QStringLiteral("127.0.0.1:%1").arg(freeTcpPort());
    main.frmMonitorLeft->setAddressPrompt([&closed](QWidget*, const QString&, bool) {
        return std::optional(TfrmMonitor::AddressAnswer{closed});
    });
    panel.btnConnectToServer->click();
    QTRY_VERIFY_WITH_TIMEOUT(!main.frmMonitorLeft->socketPort()->isConnecting(), ioTimeout); // refused
    found << misfits(window);
    QVERIFY(panel.labSockMessage->toolTip().contains(closed));

    found.removeDuplicates();
    QVERIFY2(found.isEmpty(), qPrintable(found.join(QLatin1Char('\n'))));
}

QTEST_MAIN(tst_TextsFit)
#include "tst_TextsFit.moc"
