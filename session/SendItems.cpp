#include "session/SendItems.h"

#include "platform/PlatformError.h"
#include "session/SendItemFile.h"
#include "session/SendState.h"

#include <QCoreApplication>
#include <stdexcept>

SendItems::SendItems(SendState& send, QObject* parent)
    : QObject(parent)
    , m_send(send) {}

void SendItems::setPlace(const ProgramFolder& folder, int identity) {
    m_folder = folder;
    m_identity = identity;
}

QString SendItems::fileName(quint32 n) const {
    if (!m_folder)
        throw std::logic_error("SendItems::setPlace was not called");
    return SendItemFile::SendItemFileName(*m_folder, m_identity, static_cast<int>(n));
}

void SendItems::loadFirst() {
    m_number = 1;
    m_unchanged = m_send.payloadText();
    Q_EMIT current(m_number);
    load();
}

void SendItems::load() {
    m_send.replacePayloadText(SendItemFile::load(fileName(m_number)));
    m_unchanged = m_send.payloadText();
}

void SendItems::save() {
    const QString& text = m_send.payloadText();
    if (text == m_unchanged)
        return;
    SendItemFile::save(fileName(m_number), text);
    m_unchanged = text;
}

void SendItems::select(quint32 n) {
    if (n == m_number)
        return;
    const quint32 previous = m_number;
    try {
        save();
        m_number = n;
        load();
    } catch (...) {
        // A file that cannot be read leaves the send text on the item whose text it holds, so that
        // text is never saved into another item's file.
        m_number = previous;
        Q_EMIT current(m_number);
        throw;
    }
    Q_EMIT current(m_number);
}

QString SendItems::text(quint32 n) const {
    return n == m_number ? m_send.payloadText() : SendItemFile::load(fileName(n));
}

void SendItems::send(quint32 n) {
    if (n < 1 || n > count)
        throw PlatformError(QCoreApplication::translate("SendItems", "There is no send item %1.").arg(n));
    m_send.sendFramedText(text(n));
}
