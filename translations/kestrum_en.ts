<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ko_KR">
<context>
    <name>AnswerRulesDialog</name>
    <message>
        <source>자동 응답 사용</source>
        <translation>Answer automatically</translation>
    </message>
    <message>
        <source>응답 규칙</source>
        <translation>Answer rules</translation>
    </message>
    <message>
        <source>사용</source>
        <translation>On</translation>
    </message>
    <message>
        <source>받은 패턴</source>
        <translation>Received pattern</translation>
    </message>
    <message>
        <source>지연(ms)</source>
        <translation>Delay (ms)</translation>
    </message>
    <message>
        <source>응답</source>
        <translation>Answer</translation>
    </message>
    <message>
        <source>패턴과 응답은 전송 편집기와 같은 표기(^M, ~0D, {02 03}, :c)를 씁니다. 응답 &quot;@n&quot;은 전송 항목 n을 프로토콜 슬롯으로 감싸 보냅니다.</source>
        <translation>Patterns and answers use the send editor&apos;s notation (^M, ~0D, {02 03}, :c). The answer &quot;@n&quot; sends send item n wrapped in the protocol slots.</translation>
    </message>
    <message>
        <source>The pattern of rule %1 is %2 bytes long; a pattern may have at most %3 bytes.</source>
        <translation>The pattern of rule %1 is %2 bytes long; a pattern may have at most %3 bytes.</translation>
    </message>
</context>
<context>
    <name>AnswerTool</name>
    <message>
        <source>자동 응답</source>
        <translation>Auto answer</translation>
    </message>
    <message>
        <source>응답 규칙...</source>
        <translation>Answer rules...</translation>
    </message>
    <message>
        <source>The pattern of answer rule %1 is %2 bytes long; a pattern may have at most %3 bytes. The rule is not watched until it is shortened.</source>
        <translation>The pattern of answer rule %1 is %2 bytes long; a pattern may have at most %3 bytes. The rule is not watched until it is shortened.</translation>
    </message>
    <message>
        <source>A frame is going out in pieces; the answer to &quot;%1&quot; was not sent, so as not to split it.</source>
        <translation>A frame is going out in pieces; the answer to &quot;%1&quot; was not sent, so as not to split it.</translation>
    </message>
    <message>
        <source>The port has no room for the answer of %1 bytes to &quot;%2&quot;; it was not sent.</source>
        <translation>The port has no room for the answer of %1 bytes to &quot;%2&quot;; it was not sent.</translation>
    </message>
</context>
<context>
    <name>CaptureFile</name>
    <message>
        <source>Cannot create capture file &quot;%1&quot;. %2</source>
        <translation>Cannot create capture file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Capture to &quot;%1&quot; stopped: %2</source>
        <translation>Capture to &quot;%1&quot; stopped: %2</translation>
    </message>
</context>
<context>
    <name>CaptureFileDialog</name>
    <message>
        <source>파일로 기록</source>
        <translation>Record to file</translation>
    </message>
    <message>
        <source>텍스트 기록 (*.log)</source>
        <translation>Text record (*.log)</translation>
    </message>
    <message>
        <source>받은 바이트 그대로 (*.bin)</source>
        <translation>Received bytes as they are (*.bin)</translation>
    </message>
</context>
<context>
    <name>CaptureTool</name>
    <message>
        <source>파일로 기록(&amp;C)...</source>
        <translation>Record to file(&amp;C)...</translation>
    </message>
</context>
<context>
    <name>ComPortMap</name>
    <message>
        <source>Every COM number up to %1 is taken</source>
        <translation>Every COM number up to %1 is taken</translation>
    </message>
</context>
<context>
    <name>ControlLineMenu</name>
    <message>
        <source>%1 켜기</source>
        <translation>%1 on</translation>
    </message>
    <message>
        <source>%1 끄기</source>
        <translation>%1 off</translation>
    </message>
    <message>
        <source>%1 펄스</source>
        <translation>%1 pulse</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>%1 초</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>포트를 열 때 %1 켜기</source>
        <translation>Raise %1 when the port opens</translation>
    </message>
    <message>
        <source>%1: 장치가 설정을 거부함 (상태 모름)</source>
        <translation>%1: refused by the device (state unknown)</translation>
    </message>
</context>
<context>
    <name>DeviceDialog</name>
    <message>
        <source>장치 선택</source>
        <translation>Choose device</translation>
    </message>
    <message>
        <source>장치</source>
        <translation>Device</translation>
    </message>
    <message>
        <source>노드</source>
        <translation>Node</translation>
    </message>
    <message>
        <source>설명</source>
        <translation>Description</translation>
    </message>
    <message>
        <source>제조사</source>
        <translation>Maker</translation>
    </message>
    <message>
        <source>일련번호</source>
        <translation>Serial no.</translation>
    </message>
    <message>
        <source>상태</source>
        <translation>State</translation>
    </message>
    <message>
        <source>사용 중</source>
        <translation>busy</translation>
    </message>
    <message>
        <source>/dev/ttyUSB0, /dev/pts/3 …</source>
        <translation>/dev/ttyUSB0, /dev/pts/3 …</translation>
    </message>
    <message>
        <source>장치 경로:</source>
        <translation>Device path:</translation>
    </message>
    <message>
        <source>원격 포트 (RFC 2217):</source>
        <translation>Remote port (RFC 2217):</translation>
    </message>
    <message>
        <source>호스트:포트, 예: lab-rack:3001</source>
        <translation>host:port, e.g. lab-rack:3001</translation>
    </message>
    <message>
        <source>ser2net 같은 RFC 2217 서버가 내놓은 시리얼 포트</source>
        <translation>A serial port that an RFC 2217 server such as ser2net offers</translation>
    </message>
</context>
<context>
    <name>FileOpen</name>
    <message>
        <source>it is a folder</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>it is a FIFO (named pipe), not a regular file</source>
        <translation>it is a FIFO (named pipe), not a regular file</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>it is a terminal, not a regular file</source>
        <translation>it is a terminal, not a regular file</translation>
    </message>
    <message>
        <source>it was replaced while it was being opened</source>
        <translation>it was replaced while it was being opened</translation>
    </message>
</context>
<context>
    <name>FileSendDialog</name>
    <message>
        <source>보내기</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>중지</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>파일 보내기</source>
        <translation>Send file</translation>
    </message>
    <message>
        <source>받는 대로</source>
        <translation>As it is taken</translation>
    </message>
    <message>
        <source>한 줄씩</source>
        <translation>Line by line</translation>
    </message>
    <message>
        <source>블록씩</source>
        <translation>By blocks</translation>
    </message>
    <message>
        <source> 바이트</source>
        <translation> bytes</translation>
    </message>
    <message>
        <source>찾기...</source>
        <translation>Browse...</translation>
    </message>
    <message>
        <source>파일</source>
        <translation>File</translation>
    </message>
    <message>
        <source>나누기</source>
        <translation>Split</translation>
    </message>
    <message>
        <source>블록 크기</source>
        <translation>Block size</translation>
    </message>
    <message>
        <source>조각 사이 쉼</source>
        <translation>Pause between pieces</translation>
    </message>
    <message>
        <source>보낼 파일</source>
        <translation>File to send</translation>
    </message>
    <message>
        <source>%1 / %2 바이트</source>
        <translation>%1 / %2 bytes</translation>
    </message>
    <message>
        <source>%1 바이트를 모두 보냈습니다.</source>
        <translation>All %1 bytes sent.</translation>
    </message>
    <message>
        <source>중지: %1 / %2 바이트를 보냈습니다.</source>
        <translation>Stopped: %1 of %2 bytes sent.</translation>
    </message>
    <message>
        <source>%1 바이트</source>
        <translation>%1 bytes</translation>
    </message>
    <message>
        <source>%1 바이트를 보냈습니다: 장치가 끝났습니다.</source>
        <translation>%1 bytes sent: the device ended.</translation>
    </message>
    <message>
        <source>중지: %1 바이트를 보냈습니다.</source>
        <translation>Stopped: %1 bytes sent.</translation>
    </message>
</context>
<context>
    <name>FileSendTool</name>
    <message>
        <source>파일 보내기...</source>
        <translation>Send file...</translation>
    </message>
    <message>
        <source>The link is not open: the file cannot be sent.</source>
        <translation>The link is not open: the file cannot be sent.</translation>
    </message>
    <message>
        <source>A file is being sent already.</source>
        <translation>A file is being sent already.</translation>
    </message>
    <message>
        <source>A frame is still going out: the file can be sent once it is out.</source>
        <translation>A frame is still going out: the file can be sent once it is out.</translation>
    </message>
</context>
<context>
    <name>FileSender</name>
    <message>
        <source>A file is being sent already: %1</source>
        <translation>A file is being sent already: %1</translation>
    </message>
    <message>
        <source>Cannot read the file %1: %2</source>
        <translation>Cannot read the file %1: %2</translation>
    </message>
    <message>
        <source>The link closed while sending %1; %2 of %3 bytes went out.</source>
        <translation>The link closed while sending %1; %2 of %3 bytes went out.</translation>
    </message>
    <message>
        <source>The link closed while sending %1; %2 bytes went out.</source>
        <translation>The link closed while sending %1; %2 bytes went out.</translation>
    </message>
    <message>
        <source>The file %1 ended after %2 of its %3 bytes: it shrank while it was being sent.</source>
        <translation>The file %1 ended after %2 of its %3 bytes: it shrank while it was being sent.</translation>
    </message>
</context>
<context>
    <name>FileWrite</name>
    <message>
        <source>no space left on the device</source>
        <translation>no space left on the device</translation>
    </message>
    <message>
        <source>the disk quota is used up</source>
        <translation>the disk quota is used up</translation>
    </message>
</context>
<context>
    <name>FindBar</name>
    <message>
        <source>텍스트</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>16진수</source>
        <translation>Hex</translation>
    </message>
    <message>
        <source>정규식</source>
        <translation>Regex</translation>
    </message>
    <message>
        <source>찾기</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>이전 (Shift+F3)</source>
        <translation>Previous (Shift+F3)</translation>
    </message>
    <message>
        <source>다음 (F3)</source>
        <translation>Next (F3)</translation>
    </message>
    <message>
        <source>닫기 (Esc)</source>
        <translation>Close (Esc)</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
</context>
<context>
    <name>FramingDialog</name>
    <message>
        <source>끔 (받은 덩어리 그대로)</source>
        <translation>Off (blocks as received)</translation>
    </message>
    <message>
        <source>침묵 간격</source>
        <translation>Silence gap</translation>
    </message>
    <message>
        <source>끝 구분자</source>
        <translation>End delimiter</translation>
    </message>
    <message>
        <source>시작과 끝 구분자</source>
        <translation>Start and end delimiters</translation>
    </message>
    <message>
        <source>길이 필드</source>
        <translation>Length field</translation>
    </message>
    <message>
        <source>프로토콜 슬롯 (STX … ETX와 검사값)</source>
        <translation>Protocol slots (STX … ETX and check)</translation>
    </message>
    <message>
        <source>빅 엔디언</source>
        <translation>Big endian</translation>
    </message>
    <message>
        <source>프레임 전체를 셈 (끄면 필드 뒤의 바이트)</source>
        <translation>Counts the whole frame (off: the bytes after the field)</translation>
    </message>
    <message>
        <source>수신 프레임</source>
        <translation>Receive frames</translation>
    </message>
    <message>
        <source>자동 (3.5 문자 시간)</source>
        <translation>Auto (3.5 character times)</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
    <message>
        <source>나누는 방법</source>
        <translation>Split by</translation>
    </message>
    <message>
        <source>침묵 간격 (ms)</source>
        <translation>Silence gap (ms)</translation>
    </message>
    <message>
        <source>시작 구분자</source>
        <translation>Start delimiter</translation>
    </message>
    <message>
        <source>길이 필드 위치</source>
        <translation>Length field offset</translation>
    </message>
    <message>
        <source>길이 필드 크기</source>
        <translation>Length field size</translation>
    </message>
    <message>
        <source>길이에 더할 바이트</source>
        <translation>Bytes added to the length</translation>
    </message>
    <message>
        <source>프레임 한도 (바이트)</source>
        <translation>Frame limit (bytes)</translation>
    </message>
    <message>
        <source>해석</source>
        <translation>Decoder</translation>
    </message>
    <message>
        <source>USB 변환기는 지연 타이머(FTDI는 16 ms)보다 짧은 침묵을 흐립니다. 짧은 간격으로 나누려면 /sys/bus/usb-serial/devices/…/latency_timer 를 1로 하십시오.</source>
        <translation>A USB adapter blurs silences shorter than its latency timer (16 ms on FTDI). To split by short gaps, set /sys/bus/usb-serial/devices/…/latency_timer to 1.</translation>
    </message>
</context>
<context>
    <name>FramingTool</name>
    <message>
        <source>수신 프레임(&amp;F)...</source>
        <translation>Receive frames(&amp;F)...</translation>
    </message>
    <message>
        <source>The receive framing cannot be used: %1</source>
        <translation>The receive framing cannot be used: %1</translation>
    </message>
</context>
<context>
    <name>HighlightRulesDialog</name>
    <message>
        <source>강조 규칙</source>
        <translation>Highlight rules</translation>
    </message>
    <message>
        <source>종류</source>
        <translation>Kind</translation>
    </message>
    <message>
        <source>패턴</source>
        <translation>Pattern</translation>
    </message>
    <message>
        <source>색</source>
        <translation>Colour</translation>
    </message>
    <message>
        <source>받은 글자 중 패턴에 맞는 부분을 그 색으로 보입니다(보기 A와 터미널). 색은 #rrggbb나 색 이름으로 적습니다.</source>
        <translation>Received text that matches a pattern shows in its colour (view A and the terminal). Give the colour as #rrggbb or a colour name.</translation>
    </message>
    <message>
        <source>텍스트</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>16진수</source>
        <translation>Hex</translation>
    </message>
    <message>
        <source>정규식</source>
        <translation>Regex</translation>
    </message>
</context>
<context>
    <name>IniFile</name>
    <message>
        <source>Unable to write to %1
Settings will not be kept this session.</source>
        <translation>Unable to write to %1
Settings will not be kept this session.</translation>
    </message>
</context>
<context>
    <name>LinkStateText</name>
    <message>
        <source>포트 없음</source>
        <translation>No port</translation>
    </message>
    <message>
        <source>열림</source>
        <translation>open</translation>
    </message>
    <message>
        <source>%1 열림: %2</source>
        <translation>%1 open: %2</translation>
    </message>
    <message>
        <source>닫힘</source>
        <translation>closed</translation>
    </message>
    <message>
        <source>%1 닫힘: %2</source>
        <translation>%1 closed: %2</translation>
    </message>
    <message>
        <source>열기 실패</source>
        <translation>open failed</translation>
    </message>
    <message>
        <source>%1 열기 실패: %2</source>
        <translation>%1 open failed: %2</translation>
    </message>
    <message>
        <source>장치 없어짐</source>
        <translation>device gone</translation>
    </message>
    <message>
        <source>%1 장치 없어짐: %2</source>
        <translation>%1 device gone: %2</translation>
    </message>
    <message>
        <source>장치 기다리는 중</source>
        <translation>waiting for device</translation>
    </message>
    <message>
        <source>%1 장치 없어짐, 돌아오기를 기다림: %2</source>
        <translation>%1 device gone, waiting for it: %2</translation>
    </message>
    <message>
        <source>다시 열림</source>
        <translation>reopened</translation>
    </message>
    <message>
        <source>%1 다시 열림: %2</source>
        <translation>%1 reopened: %2</translation>
    </message>
    <message>
        <source>Client mode</source>
        <translation>Client mode</translation>
    </message>
    <message>
        <source>연결 중…</source>
        <translation>Connecting…</translation>
    </message>
    <message>
        <source>누르면 취소</source>
        <translation>Click to cancel</translation>
    </message>
    <message>
        <source>%1에 연결 중… Connect를 누르면 취소</source>
        <translation>Connecting to %1… click Connect to cancel</translation>
    </message>
    <message>
        <source>연결됨</source>
        <translation>Connected</translation>
    </message>
    <message>
        <source>%1에 연결됨</source>
        <translation>Connected to %1</translation>
    </message>
    <message>
        <source>(빈 주소)</source>
        <translation>(no address)</translation>
    </message>
    <message>
        <source>%1 connect failed: %2</source>
        <translation>%1 connect failed: %2</translation>
    </message>
    <message>
        <source>상대가 끊음</source>
        <translation>closed by peer</translation>
    </message>
    <message>
        <source>%1: 상대가 연결을 끊음</source>
        <translation>%1: closed by the peer</translation>
    </message>
    <message>
        <source>%1초 후 다시 접속</source>
        <translation>retry in %1 s</translation>
    </message>
    <message>
        <source>%1: %2초 후 다시 접속</source>
        <translation>%1: reconnecting in %2 s</translation>
    </message>
    <message>
        <source>Server mode</source>
        <translation>Server mode</translation>
    </message>
    <message>
        <source>%1에서 대기 중</source>
        <translation>Listening on %1</translation>
    </message>
    <message>
        <source>클라이언트 접속</source>
        <translation>Client attached</translation>
    </message>
    <message>
        <source>%1 접속함 (%2에서 대기)</source>
        <translation>Client %1 attached (listening on %2)</translation>
    </message>
    <message>
        <source>클라이언트 나감</source>
        <translation>Client left</translation>
    </message>
    <message>
        <source>%1 나감, %2에서 대기 중</source>
        <translation>Client %1 left; listening on %2</translation>
    </message>
    <message>
        <source>연결 거부됨</source>
        <translation>refused</translation>
    </message>
    <message>
        <source>호스트 없음</source>
        <translation>host not found</translation>
    </message>
    <message>
        <source>%1초간 응답 없음</source>
        <translation>no answer in %1 s</translation>
    </message>
    <message>
        <source>잘못된 주소</source>
        <translation>invalid address</translation>
    </message>
    <message>
        <source>connect failed</source>
        <translation>connect failed</translation>
    </message>
    <message>
        <source>읽지 않아 끊음</source>
        <translation>Dropped: no reads</translation>
    </message>
    <message>
        <source>UDP 주소 찾는 중</source>
        <translation>Looking up UDP host</translation>
    </message>
    <message>
        <source>UDP: %1 찾는 중</source>
        <translation>UDP: looking up %1</translation>
    </message>
    <message>
        <source>마지막 송신자</source>
        <translation>the last sender</translation>
    </message>
    <message>
        <source>→ %1</source>
        <translation>→ %1</translation>
    </message>
    <message>
        <source>UDP %1에서 받음, %2에게 보냄</source>
        <translation>UDP receiving on %1, sending to %2</translation>
    </message>
    <message>
        <source>UDP 실패</source>
        <translation>UDP failed</translation>
    </message>
    <message>
        <source>UDP 열기 실패: %1</source>
        <translation>UDP open failed: %1</translation>
    </message>
    <message>
        <source>%1: %2에 연결 중…</source>
        <translation>%1: connecting to %2…</translation>
    </message>
    <message>
        <source>%1: %2에 연결됨</source>
        <translation>%1: connected to %2</translation>
    </message>
</context>
<context>
    <name>OpenFailureText</name>
    <message>
        <source>permission denied on %1, and no group of users may open it. Serial ports usually belong to the group &quot;dialout&quot;: ask the administrator to give the device to that group and add your user to it, then log out and in again.</source>
        <translation>permission denied on %1, and no group of users may open it. Serial ports usually belong to the group &quot;dialout&quot;: ask the administrator to give the device to that group and add your user to it, then log out and in again.</translation>
    </message>
    <message>
        <source>permission denied on %1. Add your user to the device&apos;s group &quot;%2&quot; (sudo adduser $USER %2), then log out and in again.</source>
        <translation>permission denied on %1. Add your user to the device&apos;s group &quot;%2&quot; (sudo adduser $USER %2), then log out and in again.</translation>
    </message>
    <message>
        <source>%1 is busy: another program holds it (a lock file or an exclusive open). Close that program or choose another port.</source>
        <translation>%1 is busy: another program holds it (a lock file or an exclusive open). Close that program or choose another port.</translation>
    </message>
    <message>
        <source>%1 does not exist. Plug the device in, or map the port to another device in the [Ports] section of Kestrum.ini.</source>
        <translation>%1 does not exist. Plug the device in, or map the port to another device in the [Ports] section of Kestrum.ini.</translation>
    </message>
    <message>
        <source>Cannot listen on TCP port %1: ports below 1024 need administrator rights. Set &quot;TCP port&quot; in the panel&apos;s section of Kestrum.ini ([comport0] for Monitor A, [comport1] for Monitor B) to a port from 1024 up, for example TCP port=2323.</source>
        <translation>Cannot listen on TCP port %1: ports below 1024 need administrator rights. Set &quot;TCP port&quot; in the panel&apos;s section of Kestrum.ini ([comport0] for Monitor A, [comport1] for Monitor B) to a port from 1024 up, for example TCP port=2323.</translation>
    </message>
    <message>
        <source>Cannot listen on TCP port %1: %2</source>
        <translation>Cannot listen on TCP port %1: %2</translation>
    </message>
    <message>
        <source>%1 is busy: %2 holds it. Close that program or choose another port.</source>
        <translation>%1 is busy: %2 holds it. Close that program or choose another port.</translation>
    </message>
</context>
<context>
    <name>PlotTool</name>
    <message>
        <source>그래프(&amp;G)...</source>
        <translation>Plot(&amp;G)...</translation>
    </message>
</context>
<context>
    <name>PlotWindow</name>
    <message>
        <source>그래프</source>
        <translation>Plot</translation>
    </message>
    <message>
        <source>일시정지</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>맞춤</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>Y 고정</source>
        <translation>Fixed Y</translation>
    </message>
    <message>
        <source>지우기</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>CSV 저장...</source>
        <translation>Save CSV...</translation>
    </message>
    <message>
        <source>PNG 저장...</source>
        <translation>Save PNG...</translation>
    </message>
    <message>
        <source>정규식 오류: %1</source>
        <translation>Regular expression error: %1</translation>
    </message>
    <message>
        <source>표본 %1, 건너뛴 줄 %2</source>
        <translation>Samples %1, lines skipped %2</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>Cannot create file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;. %2</source>
        <translation>Cannot write file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>CSV 저장</source>
        <translation>Save CSV</translation>
    </message>
    <message>
        <source>CSV 문서 (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>PNG 저장</source>
        <translation>Save PNG</translation>
    </message>
    <message>
        <source>PNG 그림 (*.png)</source>
        <translation>PNG pictures (*.png)</translation>
    </message>
</context>
<context>
    <name>ProgramFolder</name>
    <message>
        <source>Cannot create the settings folder %1</source>
        <translation>Cannot create the settings folder %1</translation>
    </message>
    <message>
        <source>Cannot write to the settings folder %1</source>
        <translation>Cannot write to the settings folder %1</translation>
    </message>
</context>
<context>
    <name>RemotePortUrl</name>
    <message>
        <source>원격 포트는 rfc2217://호스트:포트 로 적습니다 (포트 1-65535): %1</source>
        <translation>A remote port is written rfc2217://host:port (port 1-65535): %1</translation>
    </message>
</context>
<context>
    <name>RemoteSerialPort</name>
    <message>
        <source>no answer within %1 ms</source>
        <translation>no answer within %1 ms</translation>
    </message>
    <message>
        <source>the server closed the connection</source>
        <translation>the server closed the connection</translation>
    </message>
    <message>
        <source>the server closed the connection before it agreed to RFC 2217</source>
        <translation>the server closed the connection before it agreed to RFC 2217</translation>
    </message>
    <message>
        <source>the host %1 is not known (its name does not resolve)</source>
        <translation>the host %1 is not known (its name does not resolve)</translation>
    </message>
    <message>
        <source>not an RFC 2217 server: it refused the COM-PORT-OPTION</source>
        <translation>not an RFC 2217 server: it refused the COM-PORT-OPTION</translation>
    </message>
    <message>
        <source>not an RFC 2217 server: no word on the COM-PORT-OPTION within %1 ms</source>
        <translation>not an RFC 2217 server: no word on the COM-PORT-OPTION within %1 ms</translation>
    </message>
    <message>
        <source>the server broke the telnet stream</source>
        <translation>the server broke the telnet stream</translation>
    </message>
</context>
<context>
    <name>RuleTableDialog</name>
    <message>
        <source>추가</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>삭제</source>
        <translation>Delete</translation>
    </message>
</context>
<context>
    <name>ScriptHub</name>
    <message>
        <source>스크립트가 이미 실행 중입니다. 먼저 멈추십시오.</source>
        <translation>A script is running already. Stop it first.</translation>
    </message>
    <message>
        <source>스크립트 &quot;%1&quot;을 읽을 수 없습니다: %2</source>
        <translation>Cannot read the script &quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>실행 중: %1</source>
        <translation>Running: %1</translation>
    </message>
    <message>
        <source>단계 %1: %2</source>
        <translation>Step %1: %2</translation>
    </message>
    <message>
        <source>스크립트</source>
        <translation>Script</translation>
    </message>
    <message>
        <source>멈춤</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>✓ %1 - %2 (%3)</source>
        <translation>✓ %1 - %2 (%3)</translation>
    </message>
    <message>
        <source>✗ %1 - %2 (%3): %4</source>
        <translation>✗ %1 - %2 (%3): %4</translation>
    </message>
    <message>
        <source> — 받은 것: %1</source>
        <translation> — received: %1</translation>
    </message>
    <message>
        <source>모든 단계 통과</source>
        <translation>Every step passed</translation>
    </message>
    <message>
        <source>실패한 단계가 있습니다</source>
        <translation>A step failed</translation>
    </message>
    <message>
        <source>실행할 수 없었습니다: %1</source>
        <translation>Could not run: %1</translation>
    </message>
</context>
<context>
    <name>SendItemFile</name>
    <message>
        <source>Cannot open file &quot;%1&quot;. %2</source>
        <translation>Cannot open file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>Cannot create file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>The send text &quot;%1&quot; is larger than %2 bytes; it was not loaded.</source>
        <translation>The send text &quot;%1&quot; is larger than %2 bytes; it was not loaded.</translation>
    </message>
</context>
<context>
    <name>SendItems</name>
    <message>
        <source>There is no send item %1.</source>
        <translation>There is no send item %1.</translation>
    </message>
</context>
<context>
    <name>SerialLink</name>
    <message>
        <source>Parity code %1 not supported</source>
        <translation>Parity code %1 not supported</translation>
    </message>
    <message>
        <source>Software flow option %1 not supported</source>
        <translation>Software flow option %1 not supported</translation>
    </message>
    <message>
        <source>Baud rate %1 not supported</source>
        <translation>Baud rate %1 not supported</translation>
    </message>
    <message>
        <source>Data bits %1 not supported</source>
        <translation>Data bits %1 not supported</translation>
    </message>
    <message>
        <source>Parity %1 not supported</source>
        <translation>Parity %1 not supported</translation>
    </message>
    <message>
        <source>Stop bits %1 not supported</source>
        <translation>Stop bits %1 not supported</translation>
    </message>
    <message>
        <source>Flow control not supported</source>
        <translation>Flow control not supported</translation>
    </message>
    <message>
        <source>Cannot open COM%1: %2</source>
        <translation>Cannot open COM%1: %2</translation>
    </message>
    <message>
        <source>Port not open</source>
        <translation>Port not open</translation>
    </message>
    <message>
        <source>Output buffer full: %1 bytes do not fit into %2 free</source>
        <translation>Output buffer full: %1 bytes do not fit into %2 free</translation>
    </message>
    <message>
        <source>Break of %1 ticks not supported</source>
        <translation>Break of %1 ticks not supported</translation>
    </message>
    <message>
        <source>A break already holds the line</source>
        <translation>A break already holds the line</translation>
    </message>
    <message>
        <source>The receiver cannot be turned on</source>
        <translation>The receiver cannot be turned on</translation>
    </message>
    <message>
        <source>The driver refused to set %1 on COM%2: the device has no such line, or does not let it be set (a pseudo-terminal has neither DTR nor RTS).</source>
        <translation>The driver refused to set %1 on COM%2: the device has no such line, or does not let it be set (a pseudo-terminal has neither DTR nor RTS).</translation>
    </message>
    <message>
        <source>Cannot open COM%1: %2: %3</source>
        <translation>Cannot open COM%1: %2: %3</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>The server of COM%1 refused %2 %3 and keeps %4</source>
        <translation>The server of COM%1 refused %2 %3 and keeps %4</translation>
    </message>
    <message>
        <source>The server of COM%1 did not answer the change of %2: its state is unknown</source>
        <translation>The server of COM%1 did not answer the change of %2: its state is unknown</translation>
    </message>
</context>
<context>
    <name>SerialReader</name>
    <message>
        <source>Cannot start reading the port: %1</source>
        <translation>Cannot start reading the port: %1</translation>
    </message>
    <message>
        <source>The device hung up</source>
        <translation>The device hung up</translation>
    </message>
</context>
<context>
    <name>TcpLink</name>
    <message>
        <source>The TCP %1 cannot change while the link is open</source>
        <translation>The TCP %1 cannot change while the link is open</translation>
    </message>
    <message>
        <source>No address to connect to</source>
        <translation>No address to connect to</translation>
    </message>
    <message>
        <source>Not a valid address: %1</source>
        <translation>Not a valid address: %1</translation>
    </message>
    <message>
        <source>Cannot connect to %1: %2</source>
        <translation>Cannot connect to %1: %2</translation>
    </message>
    <message>
        <source>The TCP link is not open</source>
        <translation>The TCP link is not open</translation>
    </message>
    <message>
        <source>No client is connected</source>
        <translation>No client is connected</translation>
    </message>
    <message>
        <source>The peer took nothing for %1 ms while %2 bytes waited for it; it was dropped</source>
        <translation>The peer took nothing for %1 ms while %2 bytes waited for it; it was dropped</translation>
    </message>
    <message>
        <source>The peer closed the connection</source>
        <translation>The peer closed the connection</translation>
    </message>
</context>
<context>
    <name>TcpServerDialog</name>
    <message>
        <source>텔넷 처리 (끄면 raw)</source>
        <translation>Telnet (off: raw)</translation>
    </message>
    <message>
        <source>TCP 서버</source>
        <translation>TCP server</translation>
    </message>
    <message>
        <source>모든 주소</source>
        <translation>All addresses</translation>
    </message>
    <message>
        <source>%1 (이 컴퓨터만)</source>
        <translation>%1 (this machine only)</translation>
    </message>
    <message>
        <source>포트:</source>
        <translation>Port:</translation>
    </message>
    <message>
        <source>주소:</source>
        <translation>Address:</translation>
    </message>
</context>
<context>
    <name>TextFind</name>
    <message>
        <source>16진수는 두 자리씩 적으십시오</source>
        <translation>Write hex bytes as digit pairs</translation>
    </message>
    <message>
        <source>16진수가 아닙니다: %1</source>
        <translation>Not hex: %1</translation>
    </message>
</context>
<context>
    <name>TfrmAboutMe</name>
    <message>
        <source>About</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Kestrum</source>
        <translation>Kestrum</translation>
    </message>
    <message>
        <source>버전:</source>
        <translation>Ver.</translation>
    </message>
    <message>
        <source>시리얼 통신 테스트 프로그램</source>
        <translation>Serial link test program</translation>
    </message>
    <message>
        <source>Freeware</source>
        <translation>Freeware</translation>
    </message>
    <message>
        <source>O.K.</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>버전</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>시리얼과 TCP 통신을 시험하는 프로그램</source>
        <translation>Serial communication test program</translation>
    </message>
</context>
<context>
    <name>TfrmAscii</name>
    <message>
        <source>Ascii table</source>
        <translation>ASCII table</translation>
    </message>
</context>
<context>
    <name>TfrmGetIpAddress</name>
    <message>
        <source>Input IP address</source>
        <translation>Input IP address</translation>
    </message>
    <message>
        <source>Input IP Address :</source>
        <translation>Input IP Address :</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>텔넷</source>
        <translation>Telnet</translation>
    </message>
    <message>
        <source>끄면 raw: 바이트를 그대로 주고받습니다</source>
        <translation>Off: raw, bytes pass unchanged</translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>protocol</source>
        <translation>protocol</translation>
    </message>
    <message>
        <source>composite</source>
        <translation>composite</translation>
    </message>
    <message>
        <source>Ascii 테이블</source>
        <translation>ASCII table</translation>
    </message>
    <message>
        <source>Kestrum 홈페이지</source>
        <translation>Kestrum home page</translation>
    </message>
    <message>
        <source>stx     : x02</source>
        <translation>stx     : x02</translation>
    </message>
    <message>
        <source>etx     : x03</source>
        <translation>etx     : x03</translation>
    </message>
    <message>
        <source>data    : input data</source>
        <translation>data    : input data</translation>
    </message>
    <message>
        <source>CheckSum: data sum</source>
        <translation>CheckSum: data sum</translation>
    </message>
    <message>
        <source>          last byte</source>
        <translation>          last byte</translation>
    </message>
    <message>
        <source>          to 2 ASCII byte</source>
        <translation>          to 2 ASCII byte</translation>
    </message>
    <message>
        <source>xor     : xor</source>
        <translation>xor     : xor</translation>
    </message>
    <message>
        <source>-xor    : xor and set msb to 1</source>
        <translation>-xor    : xor and set msb to 1</translation>
    </message>
    <message>
        <source>CRC16   : crc 16</source>
        <translation>CRC16   : crc 16</translation>
    </message>
    <message>
        <source>          2 ASCII byte</source>
        <translation>          2 ASCII byte</translation>
    </message>
    <message>
        <source>              ...</source>
        <translation>              ...</translation>
    </message>
    <message>
        <source>{ num } : num to hex ASCII</source>
        <translation>{ num } : num to hex ASCII</translation>
    </message>
    <message>
        <source>~num    : num to hex ASCII</source>
        <translation>~num    : num to hex ASCII</translation>
    </message>
    <message>
        <source>:Y      : year     yyyy</source>
        <translation>:Y      : year     yyyy</translation>
    </message>
    <message>
        <source>:y      : year     yy</source>
        <translation>:y      : year     yy</translation>
    </message>
    <message>
        <source>:M      : month    mm</source>
        <translation>:M      : month    mm</translation>
    </message>
    <message>
        <source>:D      : day      dd</source>
        <translation>:D      : day      dd</translation>
    </message>
    <message>
        <source>:H      : hour     hh</source>
        <translation>:H      : hour     hh</translation>
    </message>
    <message>
        <source>:N      : min      nn</source>
        <translation>:N      : min      nn</translation>
    </message>
    <message>
        <source>:S      : sec      ss</source>
        <translation>:S      : sec      ss</translation>
    </message>
    <message>
        <source>:Z      : 1/100sec zz</source>
        <translation>:Z      : 1/100sec zz</translation>
    </message>
    <message>
        <source>:c      : counter  cc</source>
        <translation>:c      : counter  cc</translation>
    </message>
    <message>
        <source>:C      : counter  cccc</source>
        <translation>:C      : counter  cccc</translation>
    </message>
    <message>
        <source>스크립트 실행</source>
        <translation>Run script</translation>
    </message>
    <message>
        <source>Lua 스크립트 (*.lua);;모든 문서 (*)</source>
        <translation>Lua scripts (*.lua);;All files (*)</translation>
    </message>
</context>
<context>
    <name>TfrmMonitor</name>
    <message>
        <source>Monitor A</source>
        <translation>Monitor A</translation>
    </message>
    <message>
        <source>A-Tr/Rcv</source>
        <translation>A-Tr/Rcv</translation>
    </message>
    <message>
        <source>B-HEX</source>
        <translation>B-HEX</translation>
    </message>
    <message>
        <source>C-Grid</source>
        <translation>C-Grid</translation>
    </message>
    <message>
        <source>모뎀 명령어</source>
        <translation>Modem commands</translation>
    </message>
    <message>
        <source>모든 패널 clear</source>
        <translation>Clear all panels</translation>
    </message>
    <message>
        <source>A-Trans/Receive</source>
        <translation>A-Trans/Receive</translation>
    </message>
    <message>
        <source>RXD</source>
        <translation>RXD</translation>
    </message>
    <message>
        <source>TXD</source>
        <translation>TXD</translation>
    </message>
    <message>
        <source>DSR</source>
        <translation>DSR</translation>
    </message>
    <message>
        <source>DCD</source>
        <translation>DCD</translation>
    </message>
    <message>
        <source>CTS</source>
        <translation>CTS</translation>
    </message>
    <message>
        <source>RING</source>
        <translation>RING</translation>
    </message>
    <message>
        <source>BRK</source>
        <translation>BRK</translation>
    </message>
    <message>
        <source>ERR</source>
        <translation>ERR</translation>
    </message>
    <message>
        <source>B-Receive Data - HEX</source>
        <translation>B-Receive Data - HEX</translation>
    </message>
    <message>
        <source>Terminal - 타이핑으로 전송 가능합니다.</source>
        <translation>Terminal - what you type is sent.</translation>
    </message>
    <message>
        <source>port control</source>
        <translation>port control</translation>
    </message>
    <message>
        <source>Serial</source>
        <translation>Serial</translation>
    </message>
    <message>
        <source>WinSock</source>
        <translation>WinSock</translation>
    </message>
    <message>
        <source>Open</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>Sever mode</source>
        <translation>Server</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>Connect</translation>
    </message>
    <message>
        <source>Client mode</source>
        <translation>Client mode</translation>
    </message>
    <message>
        <source>Port=</source>
        <translation>Port=</translation>
    </message>
    <message>
        <source>Baud=</source>
        <translation>Baud=</translation>
    </message>
    <message>
        <source>Parity=</source>
        <translation>Parity=</translation>
    </message>
    <message>
        <source>Data bits=</source>
        <translation>Data bits=</translation>
    </message>
    <message>
        <source>Stop bits=</source>
        <translation>Stop bits=</translation>
    </message>
    <message>
        <source>Flow ctrl=</source>
        <translation>Flow ctrl=</translation>
    </message>
    <message>
        <source>check sum info</source>
        <translation>check sum info</translation>
    </message>
    <message>
        <source>protocol</source>
        <translation>protocol</translation>
    </message>
    <message>
        <source>자료 전송</source>
        <translation>Send data</translation>
    </message>
    <message>
        <source>갱신 후 전송</source>
        <translation>Update and send</translation>
    </message>
    <message>
        <source>auto</source>
        <translation>auto</translation>
    </message>
    <message>
        <source>Break</source>
        <translation>Break</translation>
    </message>
    <message>
        <source>Special Chars</source>
        <translation>Special Chars</translation>
    </message>
    <message>
        <source>특수코드입력</source>
        <translation>Special codes</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>자동 전송</source>
        <translation>Auto send</translation>
    </message>
    <message>
        <source>(&amp;S) 수신-HEX 데이터 저장</source>
        <translation>(&amp;S) Save received HEX data</translation>
    </message>
    <message>
        <source>다른 속도...</source>
        <translation>Other rate...</translation>
    </message>
    <message>
        <source>장치가 돌아오면 다시 열기(&amp;R)</source>
        <translation>Reopen when the device returns(&amp;R)</translation>
    </message>
    <message>
        <source>TCP 연결이 끊기면 다시 접속(&amp;K)</source>
        <translation>Reconnect when the TCP link drops(&amp;K)</translation>
    </message>
    <message>
        <source>%1 (없음)</source>
        <translation>%1 (missing)</translation>
    </message>
    <message>
        <source>통신 속도</source>
        <translation>Baud rate</translation>
    </message>
    <message>
        <source>속도 (bps):</source>
        <translation>Rate (bps):</translation>
    </message>
    <message>
        <source>수신-HEX 데이터 저장: 앞의 %1줄은 보관 한도를 넘어 버려졌습니다. 긴 기록은 보기 A의 메뉴 &apos;파일로 기록&apos;으로 남기십시오</source>
        <translation>Save received HEX data: the first %1 lines passed the storage limit and were dropped. Keep long records with view A&apos;s menu &apos;Record to file&apos;</translation>
    </message>
    <message>
        <source>( &amp;I) 초기화</source>
        <translation>( &amp;I) Initialize</translation>
    </message>
    <message>
        <source>&amp;0) ATZ</source>
        <translation>&amp;0) ATZ</translation>
    </message>
    <message>
        <source>&amp;1) AT＆C1X3</source>
        <translation>&amp;1) AT＆C1X3</translation>
    </message>
    <message>
        <source>&amp;2) AT＆F      - 공장 출하 상태로</source>
        <translation>&amp;2) AT＆F      - Factory defaults</translation>
    </message>
    <message>
        <source>&amp;3) AT$LDR=1 - PCS 모뎀 초기화</source>
        <translation>&amp;3) AT$LDR=1 - Reset a PCS modem</translation>
    </message>
    <message>
        <source>(&amp;H) 수화기</source>
        <translation>(&amp;H) Hook</translation>
    </message>
    <message>
        <source>&amp;0) ATH0 - 전화 끊기</source>
        <translation>&amp;0) ATH0 - Hang up</translation>
    </message>
    <message>
        <source>&amp;1) ATH1 - 수화기 들기</source>
        <translation>&amp;1) ATH1 - Off hook</translation>
    </message>
    <message>
        <source>(&amp;D) 전화 걸기</source>
        <translation>(&amp;D) Dial</translation>
    </message>
    <message>
        <source>(&amp;A) 전화 받기</source>
        <translation>(&amp;A) Answer</translation>
    </message>
    <message>
        <source>&amp;0) ATA     - 바로 전화 받기</source>
        <translation>&amp;0) ATA     - Answer now</translation>
    </message>
    <message>
        <source>&amp;1) ATS0=1 - 링 한번</source>
        <translation>&amp;1) ATS0=1 - After one ring</translation>
    </message>
    <message>
        <source>&amp;2) ATS0=2 - 링 두번</source>
        <translation>&amp;2) ATS0=2 - After two rings</translation>
    </message>
    <message>
        <source>&amp;3) ATS0=3 - 링 세번</source>
        <translation>&amp;3) ATS0=3 - After three rings</translation>
    </message>
    <message>
        <source>&amp;4) ATS0=4 - 링 네번</source>
        <translation>&amp;4) ATS0=4 - After four rings</translation>
    </message>
    <message>
        <source>&amp;5) ATS0=5 - 링 다섯번</source>
        <translation>&amp;5) ATS0=5 - After five rings</translation>
    </message>
    <message>
        <source>&amp;6) ATS0=6 - 링 여섯번</source>
        <translation>&amp;6) ATS0=6 - After six rings</translation>
    </message>
    <message>
        <source>(&amp;N) 접속시 교섭</source>
        <translation>(&amp;N) Connect negotiation</translation>
    </message>
    <message>
        <source>&amp;0) ATW0 - DTE 와 DCE 간의 속도로 결정</source>
        <translation>&amp;0) ATW0 - Report the DTE-DCE rate</translation>
    </message>
    <message>
        <source>&amp;1) ATW1 - 교섭(Negotiation)  수행</source>
        <translation>&amp;1) ATW1 - Report the negotiation</translation>
    </message>
    <message>
        <source>&amp;2) ATW2 - 자국과 타국모뎀의 속도</source>
        <translation>&amp;2) ATW2 - Report the DCE-DCE rate</translation>
    </message>
    <message>
        <source>(&amp;G) 연결중에...</source>
        <translation>(&amp;G) While connected...</translation>
    </message>
    <message>
        <source>&amp;0) +++   명령모드로 전환</source>
        <translation>&amp;0) +++   Switch to command mode</translation>
    </message>
    <message>
        <source>&amp;1) ATO 연결모드로 전환</source>
        <translation>&amp;1) ATO Back to online mode</translation>
    </message>
    <message>
        <source>(&amp;M) 모뎀 관련</source>
        <translation>(&amp;M) Modem</translation>
    </message>
    <message>
        <source>&amp;0) ATI     - 모뎀 정보</source>
        <translation>&amp;0) ATI     - Modem information</translation>
    </message>
    <message>
        <source>&amp;1) AT＆V - 파라메터와 S 레지스터값 보기</source>
        <translation>&amp;1) AT＆V - Show settings and S registers</translation>
    </message>
    <message>
        <source>(&amp;S) 스피커 소리제어</source>
        <translation>(&amp;S) Speaker</translation>
    </message>
    <message>
        <source>&amp;0) ATM0 - 스피커 끄기</source>
        <translation>&amp;0) ATM0 - Speaker off</translation>
    </message>
    <message>
        <source>&amp;1) ATM1 - 전화를 걸때 만</source>
        <translation>&amp;1) ATM1 - Speaker on while dialling</translation>
    </message>
    <message>
        <source>&amp;2) ATM2 - 계속 켜기</source>
        <translation>&amp;2) ATM2 - Speaker always on</translation>
    </message>
    <message>
        <source>&amp;3) ATL0 - 스피커 소리를 작게</source>
        <translation>&amp;3) ATL0 - Speaker volume low</translation>
    </message>
    <message>
        <source>&amp;4) ATL1 - 스피커 소리를 중간으로</source>
        <translation>&amp;4) ATL1 - Speaker volume medium</translation>
    </message>
    <message>
        <source>&amp;5) ATL2 - 스피커 소리를 가장 크게</source>
        <translation>&amp;5) ATL2 - Speaker volume high</translation>
    </message>
    <message>
        <source>(&amp;E) 에코 제어</source>
        <translation>(&amp;E) Echo</translation>
    </message>
    <message>
        <source>&amp;0) ATE0 - 입력하는 명령어가 화면에 출력하지 않음</source>
        <translation>&amp;0) ATE0 - Do not echo typed commands</translation>
    </message>
    <message>
        <source>&amp;1) ATE1 - 입력하는 명령어를 화면에 출력</source>
        <translation>&amp;1) ATE1 - Echo typed commands</translation>
    </message>
    <message>
        <source>(&amp;R) 결과코드</source>
        <translation>(&amp;R) Result codes</translation>
    </message>
    <message>
        <source>&amp;0) ATQ0 - 결과 코드를 출력하지 않음</source>
        <translation>&amp;0) ATQ0 - Send result codes</translation>
    </message>
    <message>
        <source>&amp;1) ATQ1 - 결과 코들 출력함</source>
        <translation>&amp;1) ATQ1 - Quiet: no result codes</translation>
    </message>
    <message>
        <source>&amp;2) ATV0 - 모뎀이 숫자로 응답</source>
        <translation>&amp;2) ATV0 - Numeric result codes</translation>
    </message>
    <message>
        <source>&amp;3) ATV1 - 모뎀이 문자로 응답</source>
        <translation>&amp;3) ATV1 - Verbal result codes</translation>
    </message>
    <message>
        <source>(&amp;C) 결과 코드 제어</source>
        <translation>(&amp;C) Result code set</translation>
    </message>
    <message>
        <source>&amp;0) ATX0 - OK, CONNECT, RING, NO CARRIER, ERROR</source>
        <translation>&amp;0) ATX0 - OK, CONNECT, RING, NO CARRIER, ERROR</translation>
    </message>
    <message>
        <source>&amp;1) ATX1 - 접속속도 추가(CONNECT 19200)</source>
        <translation>&amp;1) ATX1 - Add the rate (CONNECT 19200)</translation>
    </message>
    <message>
        <source>&amp;2) ATX2 - DIALTONE 추가</source>
        <translation>&amp;2) ATX2 - Add DIALTONE</translation>
    </message>
    <message>
        <source>&amp;3) ATX3 - BUSY 추가</source>
        <translation>&amp;3) ATX3 - Add BUSY</translation>
    </message>
    <message>
        <source>&amp;4) ATX4 - 모든 정보 출력</source>
        <translation>&amp;4) ATX4 - All result codes</translation>
    </message>
    <message>
        <source>(&amp;L) 선로 선택</source>
        <translation>(&amp;L) Line type</translation>
    </message>
    <message>
        <source>&amp;0) AT＆L0 - 일반 전화망</source>
        <translation>&amp;0) AT＆L0 - Dial-up line</translation>
    </message>
    <message>
        <source>&amp;1) AT＆L1 - 전용선</source>
        <translation>&amp;1) AT＆L1 - Leased line</translation>
    </message>
    <message>
        <source>5 Bit</source>
        <translation>5 Bit</translation>
    </message>
    <message>
        <source>6 Bit</source>
        <translation>6 Bit</translation>
    </message>
    <message>
        <source>7 Bit</source>
        <translation>7 Bit</translation>
    </message>
    <message>
        <source>8 Bit</source>
        <translation>8 Bit</translation>
    </message>
    <message>
        <source>None</source>
        <translation>None</translation>
    </message>
    <message>
        <source>Odd</source>
        <translation>Odd</translation>
    </message>
    <message>
        <source>Even</source>
        <translation>Even</translation>
    </message>
    <message>
        <source>Mark</source>
        <translation>Mark</translation>
    </message>
    <message>
        <source>Space</source>
        <translation>Space</translation>
    </message>
    <message>
        <source>1 Stop bit</source>
        <translation>1 Stop bit</translation>
    </message>
    <message>
        <source>2 Stop bit</source>
        <translation>2 Stop bit</translation>
    </message>
    <message>
        <source>1.5 Stop bit</source>
        <translation>1.5 Stop bit</translation>
    </message>
    <message>
        <source>XON/XOFF</source>
        <translation>XON/XOFF</translation>
    </message>
    <message>
        <source>RTS/CTS</source>
        <translation>RTS/CTS</translation>
    </message>
    <message>
        <source>DSR/DTR</source>
        <translation>DSR/DTR</translation>
    </message>
    <message>
        <source>0.1초</source>
        <translation>0.1 s</translation>
    </message>
    <message>
        <source>0.2초</source>
        <translation>0.2 s</translation>
    </message>
    <message>
        <source>0.5초</source>
        <translation>0.5 s</translation>
    </message>
    <message>
        <source>1초</source>
        <translation>1 s</translation>
    </message>
    <message>
        <source>2초</source>
        <translation>2 s</translation>
    </message>
    <message>
        <source>5초</source>
        <translation>5 s</translation>
    </message>
    <message>
        <source>10초</source>
        <translation>10 s</translation>
    </message>
    <message>
        <source>20초</source>
        <translation>20 s</translation>
    </message>
    <message>
        <source>30초</source>
        <translation>30 s</translation>
    </message>
    <message>
        <source>60초</source>
        <translation>60 s</translation>
    </message>
    <message>
        <source>:Y  4자리 年</source>
        <translation>:Y  4-digit year</translation>
    </message>
    <message>
        <source>:y  2자리 年</source>
        <translation>:y  2-digit year</translation>
    </message>
    <message>
        <source>:M  2자리 月</source>
        <translation>:M  2-digit month</translation>
    </message>
    <message>
        <source>:D  2자리 日</source>
        <translation>:D  2-digit day</translation>
    </message>
    <message>
        <source>:H  2자리 時</source>
        <translation>:H  2-digit hour</translation>
    </message>
    <message>
        <source>:N  2자리 分</source>
        <translation>:N  2-digit minute</translation>
    </message>
    <message>
        <source>:S  2자리 秒</source>
        <translation>:S  2-digit second</translation>
    </message>
    <message>
        <source>:Z  1/100초</source>
        <translation>:Z  1/100 second</translation>
    </message>
    <message>
        <source>:c  2자리 카운터</source>
        <translation>:c  2-digit counter</translation>
    </message>
    <message>
        <source>:C  4자리 카운터</source>
        <translation>:C  4-digit counter</translation>
    </message>
    <message>
        <source>Enter 키</source>
        <translation>Enter key</translation>
    </message>
    <message>
        <source>~ Hex Code 하나</source>
        <translation>~ one hex code</translation>
    </message>
    <message>
        <source>{ } Hex Code 여러 개</source>
        <translation>{ } several hex codes</translation>
    </message>
    <message>
        <source>123...</source>
        <translation>123...</translation>
    </message>
    <message>
        <source>ABC...</source>
        <translation>ABC...</translation>
    </message>
    <message>
        <source>abc...</source>
        <translation>abc...</translation>
    </message>
    <message>
        <source>$01 $02 $03...</source>
        <translation>$01 $02 $03...</translation>
    </message>
    <message>
        <source>Close Port</source>
        <translation>Close Port</translation>
    </message>
    <message>
        <source>Text 문서 (*.txt)</source>
        <translation>Text files (*.txt)</translation>
    </message>
    <message>
        <source>모든 문서 (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>Cannot create file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;. %2</source>
        <translation>Cannot write file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Tns</source>
        <translation>Tns</translation>
    </message>
    <message>
        <source>Rcv</source>
        <translation>Rcv</translation>
    </message>
    <message>
        <source>X</source>
        <translation>X</translation>
    </message>
    <message>
        <source>서버 모드: 접속을 기다립니다</source>
        <translation>Server mode: waits for a client</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>서버 설정(&amp;S)...</source>
        <translation>&amp;Server settings...</translation>
    </message>
    <message>
        <source>장치 선택...</source>
        <translation>Choose device...</translation>
    </message>
    <message>
        <source>COM1부터 COM%1까지만 있습니다: %2</source>
        <translation>Only COM1 to COM%1 exist: %2</translation>
    </message>
    <message>
        <source>복사(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>바이트로 복사(&amp;B)</source>
        <translation>Copy as &amp;bytes</translation>
    </message>
    <message>
        <source>모두 선택(&amp;A)</source>
        <translation>Select &amp;all</translation>
    </message>
    <message>
        <source>찾기(&amp;F)...</source>
        <translation>&amp;Find...</translation>
    </message>
    <message>
        <source>강조 규칙(&amp;H)...</source>
        <translation>&amp;Highlight rules...</translation>
    </message>
    <message>
        <source>붙여넣기(&amp;P)</source>
        <translation>&amp;Paste</translation>
    </message>
    <message>
        <source>스크립트 실행(&amp;R)...</source>
        <translation>Run script(&amp;R)...</translation>
    </message>
    <message>
        <source>%1: 주소가 아닙니다: %2</source>
        <translation>%1: not an address: %2</translation>
    </message>
    <message>
        <source>udp://포트 또는 udp://포트/호스트:포트가 아닙니다: %1</source>
        <translation>Not udp://PORT or udp://PORT/HOST:PORT: %1</translation>
    </message>
    <message>
        <source>UDP(&amp;U)...</source>
        <translation>&amp;UDP...</translation>
    </message>
    <message>
        <source>UDP 끝내기(&amp;E)</source>
        <translation>&amp;End UDP</translation>
    </message>
    <message>
        <source>로컬 주소</source>
        <translation>Local address</translation>
    </message>
    <message>
        <source>멀티캐스트 그룹</source>
        <translation>Multicast group</translation>
    </message>
    <message>
        <source>장치 경로, COMn, rfc2217://host:port 또는 host:port가 아닙니다: %1</source>
        <translation>Not a device path, COMn, rfc2217://host:port or host:port: %1</translation>
    </message>
</context>
<context>
    <name>TimeStampTool</name>
    <message>
        <source>받은 시각 표시(&amp;T)</source>
        <translation>Show the time received(&amp;T)</translation>
    </message>
    <message>
        <source>응답 시간 %1 ms</source>
        <translation>Response time %1 ms</translation>
    </message>
</context>
<context>
    <name>TimelineModel</name>
    <message>
        <source>시각</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Δt(초)</source>
        <translation>Δt (s)</translation>
    </message>
    <message>
        <source>패널</source>
        <translation>Panel</translation>
    </message>
    <message>
        <source>방향</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>길이</source>
        <translation>Length</translation>
    </message>
    <message>
        <source>HEX</source>
        <translation>HEX</translation>
    </message>
    <message>
        <source>텍스트</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>해석</source>
        <translation>Decoded</translation>
    </message>
</context>
<context>
    <name>TimelineTool</name>
    <message>
        <source>타임라인(&amp;L)...</source>
        <translation>Timeline(&amp;L)...</translation>
    </message>
</context>
<context>
    <name>TimelineWindow</name>
    <message>
        <source>pcapng로 내보내기...</source>
        <translation>Export to pcapng...</translation>
    </message>
    <message>
        <source>타임라인</source>
        <translation>Timeline</translation>
    </message>
    <message>
        <source>텍스트</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>HEX</source>
        <translation>HEX</translation>
    </message>
    <message>
        <source>찾을 텍스트 또는 HEX (01 03)</source>
        <translation>Text or HEX to find (01 03)</translation>
    </message>
    <message>
        <source>패널</source>
        <translation>Panel</translation>
    </message>
    <message>
        <source>방향</source>
        <translation>Direction</translation>
    </message>
    <message>
        <source>보관 한도를 넘어 가장 오래된 %1개를 버렸습니다</source>
        <translation>Dropped the oldest %1 beyond the limit kept</translation>
    </message>
    <message>
        <source>pcapng로 내보내기</source>
        <translation>Export to pcapng</translation>
    </message>
    <message>
        <source>pcapng 파일 (*.pcapng)</source>
        <translation>pcapng files (*.pcapng)</translation>
    </message>
    <message>
        <source>모든 파일 (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>Cannot create file &quot;%1&quot;. %2</source>
        <translation>Cannot create file &quot;%1&quot;. %2</translation>
    </message>
    <message>
        <source>Cannot write file &quot;%1&quot;. %2</source>
        <translation>Cannot write file &quot;%1&quot;. %2</translation>
    </message>
</context>
<context>
    <name>TksCrt</name>
    <message>
        <source>▼ 새 데이터 (End)</source>
        <translation>▼ New data (End)</translation>
    </message>
</context>
<context>
    <name>TksPrjInfo</name>
    <message>
        <source>The home page is not a web address: %1</source>
        <translation>The home page is not a web address: %1</translation>
    </message>
</context>
<context>
    <name>Transmitter</name>
    <message>
        <source>The link is not open; %1 bytes were not sent.</source>
        <translation>The link is not open; %1 bytes were not sent.</translation>
    </message>
    <message>
        <source>The port has no room for %1 bytes now; they were not sent.</source>
        <translation>The port has no room for %1 bytes now; they were not sent.</translation>
    </message>
    <message>
        <source>A file is being sent on this link already.</source>
        <translation>A file is being sent on this link already.</translation>
    </message>
    <message>
        <source>The port took %1 bytes of the frame of %2 bytes, then no more within %3 seconds; the rest was not sent.</source>
        <translation>The port took %1 bytes of the frame of %2 bytes, then no more within %3 seconds; the rest was not sent.</translation>
    </message>
    <message>
        <source>The port did not take the frame of %1 bytes within %2 seconds; nothing was sent.</source>
        <translation>The port did not take the frame of %1 bytes within %2 seconds; nothing was sent.</translation>
    </message>
    <message>
        <source>The port took %1 of %2 bytes, then no more within %3 seconds; the rest was not sent.</source>
        <translation>The port took %1 of %2 bytes, then no more within %3 seconds; the rest was not sent.</translation>
    </message>
    <message>
        <source>The port did not take %1 bytes within %2 seconds; they were not sent.</source>
        <translation>The port did not take %1 bytes within %2 seconds; they were not sent.</translation>
    </message>
</context>
<context>
    <name>UdpDialog</name>
    <message>
        <source>마지막 송신자에게 응답</source>
        <translation>Answer the last sender</translation>
    </message>
    <message>
        <source>브로드캐스트 허용</source>
        <translation>Allow broadcast</translation>
    </message>
    <message>
        <source>UDP</source>
        <translation>UDP</translation>
    </message>
    <message>
        <source>자동</source>
        <translation>Any</translation>
    </message>
    <message>
        <source>모든 주소</source>
        <translation>All addresses</translation>
    </message>
    <message>
        <source>호스트:포트</source>
        <translation>host:port</translation>
    </message>
    <message>
        <source>없음</source>
        <translation>None</translation>
    </message>
    <message>
        <source>로컬 포트:</source>
        <translation>Local port:</translation>
    </message>
    <message>
        <source>로컬 주소:</source>
        <translation>Local address:</translation>
    </message>
    <message>
        <source>보낼 곳:</source>
        <translation>Send to:</translation>
    </message>
    <message>
        <source>멀티캐스트 그룹:</source>
        <translation>Multicast group:</translation>
    </message>
</context>
<context>
    <name>UdpLink</name>
    <message>
        <source>no answer within %1 ms</source>
        <translation>no answer within %1 ms</translation>
    </message>
    <message>
        <source>%1 is not a multicast group address</source>
        <translation>%1 is not a multicast group address</translation>
    </message>
    <message>
        <source>The UDP %1 cannot change while the link is open</source>
        <translation>The UDP %1 cannot change while the link is open</translation>
    </message>
    <message>
        <source>Not a valid UDP remote (host:port): %1</source>
        <translation>Not a valid UDP remote (host:port): %1</translation>
    </message>
    <message>
        <source>Cannot bind UDP port %1 on %2: %3</source>
        <translation>Cannot bind UDP port %1 on %2: %3</translation>
    </message>
    <message>
        <source>Cannot join the multicast group %1: %2</source>
        <translation>Cannot join the multicast group %1: %2</translation>
    </message>
    <message>
        <source>Cannot find the UDP remote %1: %2</source>
        <translation>Cannot find the UDP remote %1: %2</translation>
    </message>
    <message>
        <source>The UDP link is not open</source>
        <translation>The UDP link is not open</translation>
    </message>
    <message>
        <source>A UDP datagram holds at most %1 bytes; %2 bytes were not sent</source>
        <translation>A UDP datagram holds at most %1 bytes; %2 bytes were not sent</translation>
    </message>
    <message>
        <source>No datagram has come yet: there is no sender to answer</source>
        <translation>No datagram has come yet: there is no sender to answer</translation>
    </message>
    <message>
        <source>Cannot send a datagram to %1: %2</source>
        <translation>Cannot send a datagram to %1: %2</translation>
    </message>
</context>
</TS>
