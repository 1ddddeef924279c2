// Send path: the editor's payload and check-sum grid, frames, auto-send, the nine send items and
// the insertion menu.

#include "codec/CheckSumInfo.h"
#include "codec/ProtocolFrame.h"
#include "links/PortComponent.h"
#include "links/SerialPortComponent.h"
#include "links/TcpPortComponent.h"
#include "monitor/MenuTable.h"
#include "monitor/SendItemFile.h"
#include "monitor/monitor.h"
#include "platform/ErrorHandler.h"
#include "platform/PlatformError.h"
#include "ui_monitor.h"

#include <QTimer>
#include <algorithm>

namespace {

// Room the port must have beyond the frame itself before the frame goes out.
constexpr qint64 frameMargin = 100;

QList<TksGradiSpeedButton*> sendItemButtons(Ui::TfrmMonitor& ui) {
    return {ui.btnSendItem01, ui.btnSendItem02, ui.btnSendItem03, ui.btnSendItem04, ui.btnSendItem05,
            ui.btnSendItem06, ui.btnSendItem07, ui.btnSendItem08, ui.btnSendItem09};
}

} // namespace

void TfrmMonitor::ConnectSendPath() {
    ErrorHandler::connect(ui->memModify, &QPlainTextEdit::textChanged, this, &TfrmMonitor::RefreshSendData);
    m_frameDeadline.setSingleShot(true);
    m_frameDeadline.setInterval(frameWaitMs);
    ErrorHandler::connect(&m_frameDeadline, &QTimer::timeout, this, &TfrmMonitor::RefuseWaitingFrame);
    // Room comes back as the port writes; a port that closes drops the frame.
    for (PortComponent* port :
         {static_cast<PortComponent*>(portCom), static_cast<PortComponent*>(portSock)}) {
        ErrorHandler::connect(port, &PortComponent::bytesSent, this, &TfrmMonitor::WriteWaitingFrame);
        ErrorHandler::connect(port, &PortComponent::openChanged, this, &TfrmMonitor::WriteWaitingFrame);
    }
    ErrorHandler::connect(m_parts.tmrAutoSend, &QTimer::timeout, ui->actSendAfterRefresh, &QAction::trigger);
    MenuTable::connectEntries(m_parts.popAutoSend, this);
    const QList<TksGradiSpeedButton*> buttons = sendItemButtons(*ui);
    for (qsizetype slot = 0; slot < buttons.size(); ++slot) {
        ErrorHandler::connect(buttons[slot], &QAbstractButton::clicked, this,
                              [this, slot] { SelectSendItem(static_cast<quint32>(slot + 1)); });
    }
    MenuTable::connectEntries(m_parts.popSpecialChar, this);
    ui->pnlInterval->installEventFilter(this);
    ui->btnSpecialChars->installEventFilter(this);
}

bool TfrmMonitor::SendEnabled() const {
    // While a frame waits for room, ticks that fall due send nothing: frames go out one by one.
    return !m_waitingFrame && !ui->memModify->document()->isEmpty() && ActivePortReady();
}

void TfrmMonitor::RefreshSendData() {
    const QByteArray joined = EditorBytes(ui->memModify->toPlainText());
    CheckSumTable cells = EmptyCheckSumCells();
    if (!joined.isEmpty()) {
        SendData = ExpandSendText(joined, Counters);
        cells = CheckSumCells(SendData);
    }
    for (int row = 0; row < static_cast<int>(cells.size()); ++row) {
        ui->grdCheckSum->setCells(1, row + 1, cells[row].decimal, cells[row].hint);
        ui->grdCheckSum->setCells(2, row + 1, cells[row].hex, cells[row].hint);
    }
}

void TfrmMonitor::SendFrame() {
    PortComponent* port = ActivePort();
    if (!port->isOpen())
        return;
    ClearSnap();

    // A frame that fits the port's buffer goes out whole, once there is room for it; a larger one
    // in pieces as the port takes them. Either waits a bounded time for room.
    ComposedFrame frame = ComposeFrame(ProtocolSlots(), SendData, ui->grdSnap->columnCount() - 1);
    if (!FitsWhole(*port, frame.bytes.size()) && m_fileSender->isSending())
        throw PlatformError(tr("The frame of %1 bytes is larger than the link's output buffer of %2 bytes "
                               "and can go out only in pieces, which would mix with the file being sent; "
                               "nothing was sent.")
                                .arg(frame.bytes.size())
                                .arg(port->outBuffSize() - frameMargin));
    m_waitingFrame = WaitingFrame{port, std::move(frame)};
    m_frameDeadline.start();
    WriteWaitingFrame();
}

bool TfrmMonitor::FitsWhole(const PortComponent& port, qsizetype size) {
    return size + frameMargin <= port.outBuffSize();
}

void TfrmMonitor::WriteWaitingFrame() {
    if (!m_waitingFrame)
        return;
    PortComponent& port = *m_waitingFrame->port;
    if (!port.isOpen()) { // a port closed meanwhile takes nothing, as a closed port never does
        DropWaitingFrame();
        return;
    }
    const QByteArray& bytes = m_waitingFrame->frame.bytes;
    const qint64 room = port.outBuffFree() - frameMargin;
    if (FitsWhole(port, bytes.size())) {
        if (room < bytes.size())
            return;
        if (!bytes.isEmpty())
            port.putString(bytes);
    } else {
        // Nothing else is put between the pieces: sending waits while a frame does.
        qsizetype& sent = m_waitingFrame->sent;
        if (room <= 0)
            return;
        const qsizetype piece = std::min<qsizetype>(room, bytes.size() - sent);
        port.putString(bytes.sliced(sent, piece));
        sent += piece;
        if (sent < bytes.size()) {
            m_frameDeadline.start();
            return;
        }
    }
    const ComposedFrame frame = std::move(m_waitingFrame->frame);
    DropWaitingFrame();
    ShowSentCells(frame);
    EchoSent(frame.bytes);
}

void TfrmMonitor::DropWaitingFrame() {
    m_waitingFrame.reset();
    m_frameDeadline.stop();
}

void TfrmMonitor::RefuseWaitingFrame() {
    WriteWaitingFrame(); // room may have come without a write to announce it
    if (!m_waitingFrame)
        return;
    const qsizetype size = m_waitingFrame->frame.bytes.size();
    const qsizetype sent = m_waitingFrame->sent;
    DropWaitingFrame();
    if (sent > 0)
        throw PlatformError(tr("The port took %1 bytes of the frame of %2 bytes, then no more within %3 "
                               "seconds; the rest was not sent.")
                                .arg(sent)
                                .arg(size)
                                .arg(m_frameDeadline.interval() / 1000.0));
    throw PlatformError(tr("The port did not take the frame of %1 bytes within %2 seconds; "
                           "nothing was sent.")
                            .arg(size)
                            .arg(m_frameDeadline.interval() / 1000.0));
}

void TfrmMonitor::actSendAfterRefreshExecute() {
    RefreshSendData();
    SendFrame();
}

void TfrmMonitor::popAutoSendClick(MenuEntry& entry) {
    entry.setChecked(true); // the interval group unchecks the others
    ui->pnlInterval->setCaption(entry.text());
    m_parts.tmrAutoSend->setInterval(entry.tag());
    m_parts.tmrAutoSend->start();
    ui->btnAutoSend->setLatched(true);
}

QString TfrmMonitor::CurrentSendItemFile() const {
    return SendItemFile::SendItemFileName(*m_programFolder, m_tag, static_cast<int>(SendItemNo));
}

void TfrmMonitor::LoadSendItem() {
    // The same text again is left alone, so its counters do not advance for nothing.
    if (const QString text = SendItemFile::load(CurrentSendItemFile()); text != ui->memModify->toPlainText())
        ui->memModify->setPlainText(text);
    m_sendItemLoaded = ui->memModify->toPlainText();
}

void TfrmMonitor::SaveSendItem() {
    // A text left as it was is not written, so the file keeps its bytes (those code page 949 cannot
    // show, its own line ends); a file that could not be read is not replaced by an editor that
    // never held its text, unless the user has written new text there since.
    const QString text = ui->memModify->toPlainText();
    if (m_sendItemLoaded ? text == *m_sendItemLoaded : !ui->memModify->document()->isModified())
        return;
    SendItemFile::save(CurrentSendItemFile(), text);
    m_sendItemLoaded = text;
}

void TfrmMonitor::SelectSendItem(quint32 slot) {
    if (slot == SendItemNo)
        return;
    const quint32 previous = SendItemNo;
    // Whatever happens, the button down is the one of the slot whose text the editor holds.
    const auto showSlot = [this] {
        sendItemButtons(*ui)[static_cast<qsizetype>(SendItemNo) - 1]->setLatched(true);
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

void TfrmMonitor::mnInsertDateClick(MenuEntry& entry) {
    InsertAtCaret(QString::fromLatin1(entry.bytes()));
}

void TfrmMonitor::mnInsertTestStrClick(MenuEntry& entry) {
    InsertAtCaret(QString::fromLatin1(SendTextTestString(entry.tag())));
}
