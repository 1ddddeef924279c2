#include "monitor/LinkStateText.h"

LinkStateText::LinkStateText(const LinkState& state) {
    using Kind = LinkState::Kind;
    const QString& subject = state.subject;
    const QString& detail = state.detail;
    switch (state.kind) {
    case Kind::NoPort:
        m_lines = {tr("포트 없음")};
        break;
    case Kind::SerialOpen:
        m_lines = {subject, tr("열림")};
        m_sentence = tr("%1 열림: %2").arg(subject, detail);
        break;
    case Kind::SerialClosed:
        m_lines = {subject, tr("닫힘")};
        m_sentence = tr("%1 닫힘: %2").arg(subject, detail);
        break;
    case Kind::SerialOpenFailed:
        m_lines = {subject, tr("열기 실패")};
        m_sentence = tr("%1 열기 실패: %2").arg(subject, detail);
        break;
    case Kind::DeviceGone:
        m_lines = {subject, tr("장치 없어짐")};
        m_sentence = tr("%1 장치 없어짐: %2").arg(subject, detail);
        break;
    case Kind::DeviceWaiting:
        m_lines = {subject, tr("장치 기다리는 중")};
        m_sentence = tr("%1 장치 없어짐, 돌아오기를 기다림: %2").arg(subject, detail);
        break;
    case Kind::DeviceReopened:
        m_lines = {subject, tr("다시 열림")};
        m_sentence = tr("%1 다시 열림: %2").arg(subject, detail);
        break;
    case Kind::RemoteConnecting:
        m_lines = {subject, tr("연결 중…")};
        m_sentence = tr("%1: %2에 연결 중…").arg(subject, detail);
        break;
    case Kind::RemoteOpen:
        m_lines = {subject, tr("연결됨")};
        m_sentence = tr("%1: %2에 연결됨").arg(subject, detail);
        break;
    case Kind::SocketIdle:
        m_sentence = tr("Client mode");
        break;
    case Kind::ClientMode:
        m_lines = {tr("Client mode")};
        break;
    case Kind::Connecting:
        m_lines = {tr("연결 중…"), tr("누르면 취소")};
        m_sentence = tr("%1에 연결 중… Connect를 누르면 취소").arg(subject);
        break;
    case Kind::Connected:
        m_lines = {tr("연결됨"), subject};
        m_sentence = tr("%1에 연결됨").arg(subject);
        break;
    case Kind::ConnectFailed:
        m_lines = {subject.isEmpty() ? tr("(빈 주소)") : subject, failureWords(state)};
        // The system's own words only where ours have none.
        m_sentence = tr("%1 connect failed: %2")
                         .arg(m_lines.constFirst(),
                              state.failure == LinkState::Failure::Other ? detail : m_lines.constLast());
        break;
    case Kind::PeerClosed:
        m_lines = {subject, tr("상대가 끊음")};
        m_sentence = tr("%1: 상대가 연결을 끊음").arg(subject);
        break;
    case Kind::PeerDropped:
        m_lines = {subject, tr("읽지 않아 끊음")};
        m_sentence = detail;
        break;
    case Kind::Reconnecting:
        m_lines = {subject, tr("%1초 후 다시 접속").arg(state.seconds)};
        m_sentence = tr("%1: %2초 후 다시 접속").arg(subject).arg(state.seconds);
        break;
    case Kind::ServerMode:
        m_lines = {tr("Server mode")};
        break;
    case Kind::Listening:
        m_lines = {tr("Server mode"), subject};
        m_sentence = tr("%1에서 대기 중").arg(subject);
        break;
    case Kind::ClientAttached:
        m_lines = {tr("클라이언트 접속"), detail};
        m_sentence = tr("%1 접속함 (%2에서 대기)").arg(detail, subject);
        break;
    case Kind::ClientLeft:
        m_lines = {tr("클라이언트 나감"), detail};
        m_sentence = tr("%1 나감, %2에서 대기 중").arg(detail, subject);
        break;
    case Kind::UdpOpening:
        m_lines = {tr("UDP 주소 찾는 중"), subject};
        m_sentence = tr("UDP: %1 찾는 중").arg(subject);
        break;
    case Kind::UdpOpen: {
        const QString target = detail.isEmpty() ? tr("마지막 송신자") : detail;
        m_lines = {subject, tr("→ %1").arg(target)};
        m_sentence = tr("UDP %1에서 받음, %2에게 보냄").arg(subject, target);
        break;
    }
    case Kind::UdpFailed:
        m_lines = {tr("UDP 실패"), detail};
        m_sentence = tr("UDP 열기 실패: %1").arg(detail);
        break;
    }
    if (m_sentence.isEmpty())
        m_sentence = m_lines.join(QLatin1Char(' '));
}

QString LinkStateText::failureWords(const LinkState& state) {
    switch (state.failure) {
    case LinkState::Failure::Refused:
        return tr("연결 거부됨");
    case LinkState::Failure::HostNotFound:
        return tr("호스트 없음");
    case LinkState::Failure::NoAnswer:
        return tr("%1초간 응답 없음").arg(state.seconds);
    case LinkState::Failure::InvalidAddress:
        return tr("잘못된 주소");
    case LinkState::Failure::Other:
        break;
    }
    return tr("connect failed");
}
