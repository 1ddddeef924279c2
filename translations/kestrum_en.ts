<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ko_KR">
<context>
    <name>AnswerRulesDialog</name>
    <message>
        <source>자동 응답 사용</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>추가</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>삭제</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>응답 규칙</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>사용</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>받은 패턴</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>지연(ms)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>응답</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>패턴과 응답은 전송 편집기와 같은 표기(^M, ~0D, {02 03}, :c)를 씁니다. 응답 &quot;@n&quot;은 전송 항목 n을 프로토콜 슬롯으로 감싸 보냅니다.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>CaptureFileDialog</name>
    <message>
        <source>파일로 기록</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>텍스트 기록 (*.log)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>받은 바이트 그대로 (*.bin)</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>ControlLineMenu</name>
    <message>
        <source>%1 켜기</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 끄기</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 펄스</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 ms</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 초</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>포트를 열 때 %1 켜기</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileSendDialog</name>
    <message>
        <source>보내기</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>중지</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>파일 보내기</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>받는 대로</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>한 줄씩</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>블록씩</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> 바이트</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>찾기...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>파일</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>나누기</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>블록 크기</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>조각 사이 쉼</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>보낼 파일</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 / %2 바이트</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 바이트를 모두 보냈습니다.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>중지: %1 / %2 바이트를 보냈습니다.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>FileSender</name>
    <message>
        <source>A file is being sent already: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cannot read the file %1: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The link closed while sending %1; %2 of %3 bytes went out.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmAboutMe</name>
    <message>
        <source>About</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>panel 12</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kestrum</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>panel 12 bold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>버전:</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>시리얼 통신 테스트 프로그램</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Freeware</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>arial 11</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>O.K.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmAscii</name>
    <message>
        <source>Ascii table</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sans 11</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>panel 13</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmGetIpAddress</name>
    <message>
        <source>Input IP address</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>sans 11</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Input IP Address :</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>127.0.0.1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>OK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmMain</name>
    <message>
        <source>frmMain</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>protocol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>composite</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Ascii 테이블</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Kestrum 홈페이지</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>TfrmMonitor</name>
    <message>
        <source>panel 12</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Monitor A</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>arial 11 bold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A-Tr/Rcv</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>QCheckBox { spacing: 2px; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>B-HEX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C-Grid</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>모뎀 명령어</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ksGradiColors2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ImgsMenu</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>arial 11</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>모든 패널 clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A-Trans/Receive</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>color: #EFB110;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RXD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>color: #C0C0C0;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TXD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DSR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>DCD</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CTS</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>RING</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>BRK</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ERR</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>B-Receive Data - HEX</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Terminal - 타이핑으로 전송 가능합니다.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>port control</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Serial</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>WinSock</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Open</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Sever mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Connect</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Client mode</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>background-color: #D9D9D9;</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Port=</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>popComNumber</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Baud=</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>popBaudRate</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Parity=</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>popParity</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Data bits=</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>popDataBits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Stop bits=</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>popStopBits</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Flow ctrl=</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>popFlowCtrl</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>check sum info</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>protocol</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>5</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>자료 전송</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>갱신 후 전송</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>auto</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>#Shape2 { background-color: #FFFFFF; border: 1px solid #000000; }</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Break</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>arial 12 bold</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>ksGradiColors3</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>6</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>7</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>8</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>9</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Special Chars</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>특수코드입력</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>panel 11</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>자동 전송</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>(&amp;S) 수신-HEX 데이터 저장</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>응답 규칙...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>자동 응답</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>다른 속도...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1
연결 중… (다시 누르면 취소)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>파일 보내기...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The link is not open: the file cannot be sent.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>A file is being sent already.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>장치가 돌아오면 다시 열기(&amp;R)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>TCP 연결이 끊기면 다시 접속(&amp;K)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1
접속 중 (%2초 후)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>%1 (없음)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>통신 속도</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>속도 (bps):</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>수신-HEX 데이터 저장: 앞의 %1줄은 보관 한도를 넘어 버려졌습니다. 긴 기록은 보기 A의 메뉴 &apos;파일로 기록&apos;으로 남기십시오</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>파일로 기록(&amp;C)...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>받은 시각 표시(&amp;T)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>응답 시간 %1 ms</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
