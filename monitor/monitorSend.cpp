// Send path: the editor's payload and check-sum grid, frames, auto-send, the nine send items and
// the insertion menu.

#include "codec/CheckSumInfo.h"
#include "codec/ProtocolFrame.h"
#include "links/Link.h"
#include "links/SerialLink.h"
#include "links/TcpLink.h"
#include "monitor/MenuTable.h"
#include "monitor/SendItemFile.h"
#include "monitor/monitor.h"
#include "platform/ErrorHandler.h"
#include "session/Transmitter.h"
#include "ui_monitor.h"

#include <QTimer>

namespace {

QList<TksGradiSpeedButton*> sendItemButtons(Ui::TfrmMonitor& ui) {
    return {ui.btnSendItem01, ui.btnSendItem02, ui.btnSendItem03, ui.btnSendItem04, ui.btnSendItem05,
            ui.btnSendItem06, ui.btnSendItem07, ui.btnSendItem08, ui.btnSendItem09};
}

} // namespace

void TfrmMonitor::ConnectSendPath() {
    ErrorHandler::connect(ui->memModify, &QPlainTextEdit::textChanged, this, &TfrmMonitor::RefreshSendData);
    for (const Link* link : m_session->links()) {
        Transmitter* transmitter = m_session->transmitter(link);
        ErrorHandler::connect(transmitter, &Transmitter::delivered, this,
                              [this, transmitter](quint64 ticket) { FrameDelivered(transmitter, ticket); });
        ErrorHandler::connect(transmitter, &Transmitter::dropped, this, [this, transmitter](quint64 ticket) {
            m_framesOut.remove({transmitter, ticket});
        });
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

void TfrmMonitor::setFrameWaitMs(int milliseconds) {
    m_frameWaitMs = milliseconds;
    if (m_session)
        m_session->setWaitMs(milliseconds);
}

Transmitter* TfrmMonitor::ActiveTransmitter() const {
    return m_session->activeTransmitter();
}

bool TfrmMonitor::SendEnabled() const {
    // While a frame waits for room, ticks that fall due send nothing: frames go out one by one.
    return m_framesOut.isEmpty() && !ui->memModify->document()->isEmpty() && ActivePortReady();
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
    Link* port = ActivePort();
    if (!port->isOpen())
        return;
    ClearSnap();

    // Filed before it is queued: a frame the link has room for is out before send returns.
    Transmitter* transmitter = ActiveTransmitter();
    const std::pair<const Transmitter*, quint64> key{transmitter, transmitter->nextTicket()};
    ComposedFrame frame = ComposeFrame(ProtocolSlots(), SendData, ui->grdSnap->columnCount() - 1);
    const QByteArray bytes = frame.bytes;
    m_framesOut.insert(key, std::move(frame));
    try {
        transmitter->send(bytes, Transmitter::Origin::Frame);
    } catch (...) {
        m_framesOut.remove(key);
        throw;
    }
}

void TfrmMonitor::FrameDelivered(const Transmitter* transmitter, quint64 ticket) {
    const auto out = m_framesOut.constFind({transmitter, ticket});
    if (out == m_framesOut.cend())
        return; // not a frame
    const ComposedFrame frame = *out;
    m_framesOut.erase(out);
    ShowSentCells(frame);
    EchoSent(frame.bytes);
}

void TfrmMonitor::SendTyped(const QByteArray& bytes) {
    ActiveTransmitter()->send(bytes, Transmitter::Origin::Key);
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
