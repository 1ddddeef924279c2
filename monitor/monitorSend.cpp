// Send path: the editor's payload and check-sum grid, frames, auto-send, the nine send items and
// the insertion menu.

#include "CheckSumInfo.h"
#include "CodePage949.h"
#include "MenuItems.h"
#include "PlatformError.h"
#include "PortComponent.h"
#include "ProtocolFrame.h"
#include "SendItemFile.h"
#include "monitor.h"
#include "ui_monitor.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QMenu>
#include <QScopedValueRollback>
#include <QTimer>

namespace {

const QColor echoBack(0x16, 0x83, 0xE4);
// Room the port must have beyond the frame itself before the frame goes out.
constexpr qint64 frameMargin = 100;

QList<TksGradiSpeedButton*> sendItemButtons(Ui::TfrmMonitor& ui) {
    return {ui.btnSendItem01, ui.btnSendItem02, ui.btnSendItem03, ui.btnSendItem04, ui.btnSendItem05,
            ui.btnSendItem06, ui.btnSendItem07, ui.btnSendItem08, ui.btnSendItem09};
}

// Polls the port until it can take `needed` bytes, the port closes or the time runs out. The port
// moves queued output only while events run, so the window stays alive meanwhile; user input
// waits until the frame is settled.
bool waitForRoom(PortComponent& port, qint64 needed, int timeoutMs) {
    const auto hasRoom = [&] { return port.outBuffFree() >= needed; };
    if (hasRoom())
        return true;
    const QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (hasRoom() || !port.isOpen() || deadline.hasExpired())
            loop.quit();
    });
    poll.start(1);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return hasRoom();
}

} // namespace

void TfrmMonitor::ConnectSendPath() {
    connect(ui->memModify, &QPlainTextEdit::textChanged, this, &TfrmMonitor::RefreshSendData);
    connect(m_parts.tmrAutoSend, &QTimer::timeout, ui->actSendAfterRefresh, &QAction::trigger);
    for (QAction* item : MenuItems::itemsHandledBy(m_parts.popAutoSend, u"popAutoSendClick"))
        connect(item, &QAction::triggered, this, [this, item] { popAutoSendClick(item); });
    const QList<TksGradiSpeedButton*> buttons = sendItemButtons(*ui);
    for (qsizetype slot = 0; slot < buttons.size(); ++slot) {
        connect(buttons[slot], &QAbstractButton::clicked, this,
                [this, slot] { SelectSendItem(static_cast<quint32>(slot + 1)); });
    }
    for (QAction* item : MenuItems::itemsHandledBy(m_parts.popSpecialChar, u"mnInsertDateClick"))
        connect(item, &QAction::triggered, this, [this, item] { InsertAtCaret(item->text().left(2)); });
    for (QAction* item : MenuItems::itemsHandledBy(m_parts.popSpecialChar, u"mnInsertTestStrClick")) {
        connect(item, &QAction::triggered, this, [this, item] {
            InsertAtCaret(QString::fromLatin1(SendTextTestString(item->data().toInt())));
        });
    }
    ui->pnlInterval->installEventFilter(this);
    ui->btnSpecialChars->installEventFilter(this);
}

bool TfrmMonitor::SendEnabled() const {
    // While a frame waits for room, ticks that fall due send nothing rather than start a second
    // send inside the first.
    return !m_frameWaiting && !ui->memModify->document()->isEmpty() && ActivePortReady();
}

void TfrmMonitor::RefreshSendData() {
    QByteArray joined = CodePage949::fromUnicode(ui->memModify->toPlainText());
    joined.replace('\n', QByteArray());
    CheckSumTable cells = EmptyCheckSumCells();
    if (!joined.isEmpty()) {
        SendData = ExpandSendText(joined, Counters);
        cells = CheckSumCells(SendData);
    }
    for (int row = 0; row < static_cast<int>(cells.size()); ++row) {
        ui->grdCheckSum->setCells(1, row + 1, cells[row].decimal);
        ui->grdCheckSum->setCells(2, row + 1, cells[row].hex);
    }
}

void TfrmMonitor::SendFrame() {
    PortComponent* port = ActivePort();
    if (!port->isOpen())
        return;
    ClearSnap();

    std::array<SlotCode, 5> slots{};
    for (size_t slot = 0; slot < slots.size(); ++slot)
        slots[slot] = slotCodeFromIndex(ProtocolBoxes[slot]->currentIndex());
    StringGrid* grid = ui->grdSnap;
    const ComposedFrame frame = ComposeFrame(slots, SendData, grid->columnCount() - 1);
    if (ui->chkGridMonitor->isChecked()) {
        for (qsizetype cell = 0; cell < frame.cells.size(); ++cell)
            grid->setCells(static_cast<int>(cell) + 1, 1, frame.cells[cell]);
    }

    // The frame goes out whole or not at all: it waits a bounded time for room in the port. A port
    // closed meanwhile takes nothing, as a closed port never does.
    const QScopedValueRollback waiting(m_frameWaiting, true);
    if (!waitForRoom(*port, frame.bytes.size() + frameMargin, frameWaitMs)) {
        if (!port->isOpen())
            return;
        throw PlatformError(QStringLiteral("The port did not take the frame of %1 bytes within %2 seconds; "
                                           "nothing was sent.")
                                .arg(frame.bytes.size())
                                .arg(frameWaitMs / 1000));
    }
    if (!frame.bytes.isEmpty())
        port->putString(frame.bytes);

    if (ui->chkTrMonitor->isChecked()) {
        MarkEcho();
        TksCrtPanel* view = ui->crtTR;
        view->setColorBack(echoBack);
        view->Write(frame.bytes);
        view->setColorBack(Qt::black);
    }
}

void TfrmMonitor::actSendAfterRefreshExecute() {
    RefreshSendData();
    SendFrame();
}

void TfrmMonitor::popAutoSendClick(QAction* item) {
    item->setChecked(true); // the interval group unchecks the others
    ui->pnlInterval->setCaption(item->text());
    m_parts.tmrAutoSend->setInterval(item->data().toInt());
    m_parts.tmrAutoSend->start();
    ui->btnAutoSend->setDown(true);
}

QString TfrmMonitor::CurrentSendItemFile() const {
    return SendItemFile::SendItemFileName(*m_programFolder, m_tag, static_cast<int>(SendItemNo));
}

void TfrmMonitor::LoadSendItem() {
    ui->memModify->setPlainText(SendItemFile::load(CurrentSendItemFile()));
    m_sendItemRead = true;
}

void TfrmMonitor::SaveSendItem() {
    // A file that could not be read is not replaced by an editor that never held its text, unless
    // the user has written new text there since.
    if (!m_sendItemRead && !ui->memModify->document()->isModified())
        return;
    SendItemFile::save(CurrentSendItemFile(), ui->memModify->toPlainText());
}

void TfrmMonitor::SelectSendItem(quint32 slot) {
    if (slot == SendItemNo)
        return;
    const quint32 previous = SendItemNo;
    // Whatever happens, the button down is the one of the slot whose text the editor holds.
    const auto showSlot = [this] {
        sendItemButtons(*ui)[static_cast<qsizetype>(SendItemNo) - 1]->setDown(true);
    };
    try {
        SaveSendItem();
        SendItemNo = slot;
        LoadSendItem();
    } catch (...) {
        // A file that cannot be read leaves the editor on the slot whose text it holds, so that
        // text is never saved into another slot's file.
        SendItemNo = previous;
        showSlot();
        throw;
    }
    showSlot();
}

void TfrmMonitor::InsertAtCaret(const QString& text) {
    QPlainTextEdit* editor = ui->memModify;
    QTextCursor cursor = editor->textCursor();
    cursor.setPosition(cursor.selectionEnd());
    cursor.insertText(text);
    editor->setTextCursor(cursor);
    editor->setFocus();
}
