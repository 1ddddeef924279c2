#pragma once

#include "codec/ProtocolFrame.h"
#include "session/FrameComposer.h"
#include "session/Transmitter.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>

class PanelSession;

// What a panel sends and how: the send text and its payload SendData, the composition of frames
// (FrameComposer), the frames waiting in a transmit queue until they are out, and auto-send.
// A window binds its editor, protocol boxes and buttons to it; a script calls it directly.
class SendState : public QObject {
    Q_OBJECT
public:
    explicit SendState(PanelSession& session, QObject* parent = nullptr);
    ~SendState() override;

    [[nodiscard]] FrameComposer& composer() { return m_composer; }
    [[nodiscard]] const FrameComposer& composer() const { return m_composer; }

    // The send text, as the editor holds it.
    [[nodiscard]] const QString& payloadText() const { return m_text; }
    // Takes the text and expands it (RefreshSendData).
    void setPayloadText(const QString& text);
    // The text in place of the one held, for a text the session itself brings (a send item): a
    // bound editor takes it and hands back its own form through setPayloadText. Expands it once.
    void replacePayloadText(const QString& text);
    // Expands the text held again: fresh time and counters.
    void refreshPayload();
    // The payload of the last expansion; a text with nothing to expand leaves the one before.
    [[nodiscard]] const QByteArray& sendData() const { return m_sendData; }
    // Whether the text held nothing to expand at the last refresh.
    [[nodiscard]] bool payloadEmpty() const { return m_payloadEmpty; }

    // There is a text, the active link takes writes, and no frame waits: frames go one by one.
    [[nodiscard]] bool sendEnabled() const;
    [[nodiscard]] bool frameWaiting() const { return !m_framesOut.isEmpty(); }

    // SendData framed by the protocol slots, on the active link; nothing while it is not open.
    void sendFrame();
    // A text in the escape language, framed by the protocol slots.
    void sendFramedText(const QString& text);
    // A text in the escape language, as it expands, without the slots.
    void sendText(const QString& text);
    // Bytes as they are.
    void sendBytes(const QByteArray& bytes);
    // A composed frame on the active link, shown once it is out (frameSent). Raises PlatformError
    // when the link refuses it (closed; an answer without room).
    void send(ComposedFrame frame, Transmitter::Origin origin = Transmitter::Origin::Frame);

    // Auto-send: each tick refreshes the payload and sends it while sendEnabled holds, and sends
    // nothing otherwise. The timer is the session's own unless a panel gives its component.
    [[nodiscard]] QTimer* autoSendTimer() const { return m_autoSend; }
    // The panel's timer in place of the session's own; it must outlive the ticks it gives.
    void setAutoSendTimer(QTimer* timer);
    // Starts ticking at that interval.
    void startAutoSend(int intervalMs);
    void setAutoSendOn(bool on);
    [[nodiscard]] bool autoSendOn() const;

Q_SIGNALS:
    // The payload was expanded again.
    void payloadRefreshed();
    // replacePayloadText: the editor should show this text.
    void payloadTextReplaced(const QString& text);
    // A frame is about to be queued: the grid starts a new exchange.
    void frameStarts();
    // A frame is out whole: for the grid's transmit row and the echo.
    void frameSent(const ComposedFrame& frame);

private:
    void autoSendTick();
    void frameDelivered(const Transmitter* transmitter, quint64 ticket);

    PanelSession& m_session;
    FrameComposer m_composer;
    QString m_text;
    QByteArray m_sendData;
    bool m_payloadEmpty = true;
    quint64 m_refreshes = 0;
    // Frames in a transmit queue, for the transmit row and the echo once each is out.
    QHash<std::pair<const Transmitter*, quint64>, ComposedFrame> m_framesOut;
    QTimer m_ownTimer;
    QTimer* m_autoSend = nullptr;
};
