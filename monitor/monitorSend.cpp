// Send path: the editor, the protocol boxes, the send buttons, auto-send and the nine send items
// bound to the session's SendState and SendItems; the check-sum grid and the insertion menu.

#include "codec/CheckSumInfo.h"
#include "monitor/MenuTable.h"
#include "monitor/monitor.h"
#include "platform/ErrorHandler.h"
#include "session/SendItems.h"
#include "session/SendState.h"
#include "session/Transmitter.h"
#include "ui_monitor.h"

namespace {

QList<TksGradiSpeedButton*> sendItemButtons(Ui::TfrmMonitor& ui) {
    return {ui.btnSendItem01, ui.btnSendItem02, ui.btnSendItem03, ui.btnSendItem04, ui.btnSendItem05,
            ui.btnSendItem06, ui.btnSendItem07, ui.btnSendItem08, ui.btnSendItem09};
}

} // namespace

SendState& TfrmMonitor::Send() const {
    return m_session->sendState();
}

void TfrmMonitor::ConnectSendPath() {
    SendState& send = Send();
    send.composer().setCellLimit(ui->grdSnap->columnCount() - 1);
    send.setAutoSendTimer(m_parts.tmrAutoSend);
    ErrorHandler::connect(ui->memModify, &QPlainTextEdit::textChanged, this, &TfrmMonitor::RefreshSendData);
    // The editor shows a send item's text; its change hands the text back, as the editor holds it.
    connect(&send, &SendState::payloadTextReplaced, ui->memModify, &QPlainTextEdit::setPlainText);
    connect(&send, &SendState::payloadRefreshed, this, &TfrmMonitor::ShowCheckSums);
    connect(&send, &SendState::frameStarts, this, &TfrmMonitor::ClearSnap);
    connect(&send, &SendState::frameSent, this, [this](const ComposedFrame& frame) {
        ShowSentCells(frame);
        EchoSent(frame.bytes);
    });
    for (size_t slot = 0; slot < ProtocolBoxes.size(); ++slot) {
        connect(ProtocolBoxes[slot], &QComboBox::currentIndexChanged, this,
                [this, slot](int index) { Send().composer().setSlotIndex(static_cast<int>(slot), index); });
    }
    MenuTable::connectEntries(m_parts.popAutoSend, this);
    const QList<TksGradiSpeedButton*> buttons = sendItemButtons(*ui);
    for (qsizetype slot = 0; slot < buttons.size(); ++slot) {
        ErrorHandler::connect(buttons[slot], &QAbstractButton::clicked, this,
                              [this, slot] { SelectSendItem(static_cast<quint32>(slot + 1)); });
    }
    // Whatever happens, the button down is the one of the item whose text the editor holds.
    connect(&m_session->sendItems(), &SendItems::current, this, [this](quint32 number) {
        sendItemButtons(*ui)[static_cast<qsizetype>(number) - 1]->setLatched(true);
    });
    MenuTable::connectEntries(m_parts.popSpecialChar, this);
    ui->pnlInterval->installEventFilter(this);
    ui->btnSpecialChars->installEventFilter(this);
}

void TfrmMonitor::ShowProtocolSlots() {
    const FrameComposer::SlotIndexes& indexes = Send().composer().slotIndexes();
    for (size_t slot = 0; slot < ProtocolBoxes.size(); ++slot)
        ProtocolBoxes[slot]->setCurrentIndex(indexes[slot]);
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
    return Send().sendEnabled();
}

const QByteArray& TfrmMonitor::sendData() const {
    return Send().sendData();
}

void TfrmMonitor::RefreshSendData() {
    Send().setPayloadText(ui->memModify->toPlainText());
}

void TfrmMonitor::ShowCheckSums() {
    const SendState& send = Send();
    const CheckSumTable cells = send.payloadEmpty() ? EmptyCheckSumCells() : CheckSumCells(send.sendData());
    for (int row = 0; row < static_cast<int>(cells.size()); ++row) {
        ui->grdCheckSum->setCells(1, row + 1, cells[row].decimal, cells[row].hint);
        ui->grdCheckSum->setCells(2, row + 1, cells[row].hex, cells[row].hint);
    }
}

void TfrmMonitor::SendFrame() {
    Send().sendFrame();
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
    Send().startAutoSend(entry.tag());
    ui->btnAutoSend->setLatched(true);
}

void TfrmMonitor::SelectSendItem(quint32 slot) {
    m_session->sendItems().select(slot);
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
