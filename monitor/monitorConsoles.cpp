// Consoles: what view A, view B and the terminal keep to scroll back to, selecting and copying in
// them and in the grid, and finding. Their context menus and the panel's section key
// "Scrollback rows".

#include "controls/ConsoleFind.h"
#include "controls/StringGrid.h"
#include "monitor/ContextMenu.h"
#include "monitor/HexDumpHistory.h"
#include "monitor/HighlightRuleStore.h"
#include "monitor/HighlightRulesDialog.h"
#include "monitor/SnapGridCopy.h"
#include "monitor/monitor.h"
#include "platform/ErrorHandler.h"
#include "platform/IniFile.h"
#include "terminal/TerminalView.h"
#include "ui_monitor.h"
#include "views/HexDumpStream.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>

namespace {

constexpr int defaultScrollbackRows = 10000;
// A bound for a mistyped key: about 100 MiB of view A's cells.
constexpr int maxScrollbackRows = 1000000;

QAction* addCommand(QMenu* menu, const QString& caption, const QKeySequence& keys, const char* name) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    action->setShortcut(keys);
    // The console takes the keys itself while it has the focus; the menu only shows them.
    action->setShortcutContext(Qt::WidgetShortcut);
    return action;
}

// Copy and find for a console, as the first entries of its menu.
void addConsoleCommands(QMenu* menu, TksCrt* view, QObject* owner, bool bytes) {
    QAction* copy = addCommand(menu, TfrmMonitor::tr("복사(&C)"), QKeySequence::Copy, "mnCopy");
    ErrorHandler::connect(copy, &QAction::triggered, owner, [view] { view->copyText(); });
    if (bytes) {
        QAction* copyBytes = menu->addAction(TfrmMonitor::tr("바이트로 복사(&B)"));
        copyBytes->setObjectName(QStringLiteral("mnCopyBytes"));
        ErrorHandler::connect(copyBytes, &QAction::triggered, owner, [view] { view->copyBytes(); });
    }
    QAction* all = addCommand(menu, TfrmMonitor::tr("모두 선택(&A)"), QKeySequence::SelectAll, "mnSelectAll");
    ErrorHandler::connect(all, &QAction::triggered, owner, [view] { view->selectAll(); });
    QAction* find = addCommand(menu, TfrmMonitor::tr("찾기(&F)..."), QKeySequence::Find, "mnFind");
    ErrorHandler::connect(find, &QAction::triggered, owner, [view] { view->openFind(); });
    QObject::connect(menu, &QMenu::aboutToShow, copy, [view, menu] {
        for (QAction* action : menu->actions()) {
            if (action->objectName().startsWith(QLatin1String("mnCopy")))
                action->setEnabled(!view->selection().isEmpty());
        }
    });
}

// The grid's own Ctrl+C copies the current cell only: the copy of the selection comes first.
class CopyKey : public QObject {
public:
    CopyKey(QWidget* place, QAction* copy)
        : QObject(place)
        , m_copy(copy) {
        place->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
            m_copy->trigger();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QAction* m_copy;
};

} // namespace

void TfrmMonitor::SetUpConsoles() {
    const int rows = std::clamp(Ini().readInteger(IniSection(), "Scrollback rows", defaultScrollbackRows), 0,
                                maxScrollbackRows);
    ui->crtTR->setScrollback(rows);
    m_hexHistory = std::make_unique<HexDumpHistory>(*HexStream, HexLines, ui->crtHex->ColorText().rgb(),
                                                    ui->crtHex->Color().rgb());
    if (rows > 0)
        ui->crtHex->setHistory(m_hexHistory.get());
    ui->crtHex->setFinder([this](const FindQuery& query) { return m_hexHistory->find(query); });

    // View A: its own entries, then the session tools it shares with the caption.
    popTextView = new QMenu(this);
    popTextView->setObjectName(QStringLiteral("popTextView"));
    addConsoleCommands(popTextView, ui->crtTR, this, false);
    QAction* highlights = popTextView->addAction(tr("강조 규칙(&H)..."));
    highlights->setObjectName(QStringLiteral("mnHighlightRules"));
    ErrorHandler::connect(highlights, &QAction::triggered, this, &TfrmMonitor::mnHighlightRulesClick);
    QAction* sessionStart = popTextView->addSeparator();
    connect(popTextView, &QMenu::aboutToShow, this, [this, sessionStart] {
        const QList<QAction*> entries = popTextView->actions();
        for (qsizetype at = entries.indexOf(sessionStart) + 1; at < entries.size(); ++at)
            popTextView->removeAction(entries[at]);
        popTextView->addActions(popSession->actions());
    });
    attachContextMenu(ui->crtTR, popTextView);

    popHexView = new QMenu(this);
    popHexView->setObjectName(QStringLiteral("popHexView"));
    addConsoleCommands(popHexView, ui->crtHex, this, true);
    popHexView->addSeparator();
    popHexView->addAction(ui->actSaveData);
    attachContextMenu(ui->crtHex, popHexView);

    // The terminal sends Ctrl+C and the like on the line: its copy and paste take Shift too.
    TerminalView* terminal = ui->apdTerminal;
    terminal->setScrollback(rows);
    popTerminal = new QMenu(this);
    popTerminal->setObjectName(QStringLiteral("popTerminal"));
    QAction* copy =
        addCommand(popTerminal, tr("복사(&C)"), QKeySequence(QStringLiteral("Ctrl+Shift+C")), "mnCopy");
    ErrorHandler::connect(copy, &QAction::triggered, this, [terminal] { terminal->copyText(); });
    QAction* paste =
        addCommand(popTerminal, tr("붙여넣기(&P)"), QKeySequence(QStringLiteral("Ctrl+Shift+V")), "mnPaste");
    ErrorHandler::connect(paste, &QAction::triggered, this, [terminal] { terminal->paste(); });
    QAction* all = addCommand(popTerminal, tr("모두 선택(&A)"), QKeySequence(QStringLiteral("Ctrl+Shift+A")),
                              "mnSelectAll");
    ErrorHandler::connect(all, &QAction::triggered, this, [terminal] { terminal->selectAll(); });
    QAction* find = addCommand(popTerminal, tr("찾기(&F)..."), QKeySequence::Find, "mnFind");
    ErrorHandler::connect(find, &QAction::triggered, this, [terminal] { terminal->openFind(); });
    popTerminal->addAction(highlights);
    connect(popTerminal, &QMenu::aboutToShow, copy,
            [terminal, copy] { copy->setEnabled(!terminal->selection().isEmpty()); });
    attachContextMenu(terminal, popTerminal);

    // The grid: its cells as shown, or their bytes; Ctrl+C copies the selection, not one cell.
    StringGrid* grid = ui->grdSnap;
    // A drag selects a run of cells; a click still selects one.
    grid->setSelectionMode(QAbstractItemView::ContiguousSelection);
    popSnapGrid = new QMenu(this);
    popSnapGrid->setObjectName(QStringLiteral("popSnapGrid"));
    QAction* copyCells = popSnapGrid->addAction(tr("복사(&C)"));
    copyCells->setObjectName(QStringLiteral("mnCopy"));
    copyCells->setShortcut(QKeySequence::Copy);
    copyCells->setShortcutContext(Qt::WidgetShortcut);
    new CopyKey(grid, copyCells);
    ErrorHandler::connect(copyCells, &QAction::triggered, this, [grid] {
        QApplication::clipboard()->setText(SnapGridCopy::text(SnapGridCopy::selectedRows(*grid)));
    });
    QAction* copyBytes = popSnapGrid->addAction(tr("바이트로 복사(&B)"));
    copyBytes->setObjectName(QStringLiteral("mnCopyBytes"));
    ErrorHandler::connect(copyBytes, &QAction::triggered, this, [grid] {
        QApplication::clipboard()->setText(SnapGridCopy::bytes(SnapGridCopy::selectedRows(*grid)));
    });
    attachContextMenu(grid, popSnapGrid);
    SetUpHighlightRules();
}

void TfrmMonitor::setHighlightPrompt(HighlightPrompt prompt) {
    m_highlightPrompt = std::move(prompt);
}

void TfrmMonitor::SetUpHighlightRules() {
    m_highlightPrompt = [](QWidget* owner,
                           const QList<HighlightRule>& rules) -> std::optional<QList<HighlightRule>> {
        HighlightRulesDialog dialog(rules, owner);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.rules();
    };
    ApplyHighlightRules(HighlightRuleStore::load(Ini(), IniSection()));
}

// Matched as each row is painted, so what arrives costs nothing more while no rule is set.
void TfrmMonitor::ApplyHighlightRules(const QList<HighlightRule>& rules) {
    m_highlightRules = rules;
    m_highlighter.setRules(rules);
    CrtRowMarker marker;
    if (!m_highlighter.isEmpty())
        marker = [this](std::span<const CrtTextModel::Cell> cells, std::vector<CrtPainter::Mark>& marks) {
            m_highlighter.mark(cells, marks);
        };
    ui->crtTR->setRowMarker(marker);
    ui->apdTerminal->setRowMarker(marker);
}

void TfrmMonitor::mnHighlightRulesClick() {
    const std::optional<QList<HighlightRule>> rules = m_highlightPrompt(this, m_highlightRules);
    if (!rules)
        return;
    ApplyHighlightRules(*rules);
    IniFile ini = Ini();
    HighlightRuleStore::save(ini, IniSection(), *rules);
}
