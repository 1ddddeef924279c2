#include "links/ComPortOption.h"

#include <QTest>
#include <functional>
#include <map>

// The tables follow RFC 2217's own definitions: client codes 0-12 (SIGNATURE, SET-BAUDRATE,
// SET-DATASIZE, SET-PARITY, SET-STOPSIZE, SET-CONTROL, NOTIFY-LINESTATE, NOTIFY-MODEMSTATE,
// FLOWCONTROL-SUSPEND, FLOWCONTROL-RESUME, SET-LINESTATE-MASK, SET-MODEMSTATE-MASK, PURGE-DATA),
// the server's the same plus 100.
namespace {

using Setting = ComPortOption::Setting;
using Fault = ComPortOption::Fault;
using Request = std::function<void(ComPortOption&)>;

QByteArray bytes(std::initializer_list<int> values) {
    QByteArray result;
    for (const int value : values)
        result.append(static_cast<char>(value));
    return result;
}

const std::map<QString, Request>& requests() {
    using P = ComPortOption::Parity;
    using S = ComPortOption::StopBits;
    using F = ComPortOption::FlowControl;
    using B = ComPortOption::Purge;
    static const std::map<QString, Request> table{
        {"baud 250000", [](ComPortOption& c) { c.setBaudRate(250000); }},
        {"baud 9600", [](ComPortOption& c) { c.setBaudRate(9600); }},
        {"baud 65535", [](ComPortOption& c) { c.setBaudRate(65535); }},
        {"baud 4000000000", [](ComPortOption& c) { c.setBaudRate(4000000000u); }},
        {"5 bits", [](ComPortOption& c) { c.setDataSize(5); }},
        {"7 bits", [](ComPortOption& c) { c.setDataSize(7); }},
        {"8 bits", [](ComPortOption& c) { c.setDataSize(8); }},
        {"parity none", [](ComPortOption& c) { c.setParity(P::None); }},
        {"parity odd", [](ComPortOption& c) { c.setParity(P::Odd); }},
        {"parity even", [](ComPortOption& c) { c.setParity(P::Even); }},
        {"parity mark", [](ComPortOption& c) { c.setParity(P::Mark); }},
        {"parity space", [](ComPortOption& c) { c.setParity(P::Space); }},
        {"1 stop bit", [](ComPortOption& c) { c.setStopBits(S::One); }},
        {"2 stop bits", [](ComPortOption& c) { c.setStopBits(S::Two); }},
        {"1.5 stop bits", [](ComPortOption& c) { c.setStopBits(S::OneAndHalf); }},
        {"no flow", [](ComPortOption& c) { c.setFlowControl(F::None); }},
        {"xon/xoff", [](ComPortOption& c) { c.setFlowControl(F::XonXoff); }},
        {"rts/cts", [](ComPortOption& c) { c.setFlowControl(F::RtsCts); }},
        {"dsr/dtr", [](ComPortOption& c) { c.setFlowControl(F::DsrDtr); }},
        {"dtr on", [](ComPortOption& c) { c.setDtr(true); }},
        {"dtr off", [](ComPortOption& c) { c.setDtr(false); }},
        {"rts on", [](ComPortOption& c) { c.setRts(true); }},
        {"rts off", [](ComPortOption& c) { c.setRts(false); }},
        {"break on", [](ComPortOption& c) { c.setBreak(true); }},
        {"break off", [](ComPortOption& c) { c.setBreak(false); }},
        {"purge receive", [](ComPortOption& c) { c.purge(B::Receive); }},
        {"purge transmit", [](ComPortOption& c) { c.purge(B::Transmit); }},
        {"purge both", [](ComPortOption& c) { c.purge(B::Both); }},
        {"modem mask", [](ComPortOption& c) { c.setModemStateMask(0xF0); }},
        {"line mask", [](ComPortOption& c) { c.setLineStateMask(0x1E); }},
        {"query baud", [](ComPortOption& c) { c.query(Setting::BaudRate); }},
        {"query data size", [](ComPortOption& c) { c.query(Setting::DataSize); }},
        {"query parity", [](ComPortOption& c) { c.query(Setting::Parity); }},
        {"query stop bits", [](ComPortOption& c) { c.query(Setting::StopBits); }},
        {"query flow", [](ComPortOption& c) { c.query(Setting::FlowControl); }},
        {"query inbound flow", [](ComPortOption& c) { c.query(Setting::InboundFlowControl); }},
        {"query break", [](ComPortOption& c) { c.query(Setting::Break); }},
        {"query dtr", [](ComPortOption& c) { c.query(Setting::Dtr); }},
        {"query rts", [](ComPortOption& c) { c.query(Setting::Rts); }},
        {"signature", [](ComPortOption& c) { c.requestSignature(); }},
    };
    return table;
}

// A machine whose server has agreed, with what it sent.
struct Agreed {
    QByteArrayList sent;
    ComPortOption machine{[this](QByteArrayView body) { sent.append(body.toByteArray()); }};
    Agreed() { machine.setAgreed(true); }
};

} // namespace

class tst_ComPortOption : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void requestBodies_data();
    void requestBodies();
    void invalidRequestsThrow();
    void answers_data();
    void answers();
    void pulseIsJudgedAskByAsk();
    void unansweredAsksAreForgotten();
    void modemStateNotifications();
    void lineStateNotifications();
    void badInput_data();
    void badInput();
    void floodStaysBounded();
    void requestsWaitForAgreement();
    void refusedOptionSendsNothing();
    void signatureBothWays();
    void suspendAndResume();
};

void tst_ComPortOption::requestBodies_data() {
    QTest::addColumn<QString>("request");
    QTest::addColumn<QByteArrayList>("bodies");
    const auto row = [](const char* request, QByteArrayList bodies) {
        QTest::newRow(request) << QString::fromLatin1(request) << bodies;
    };
    // SET-BAUDRATE: four bytes in network order, any rate.
    row("baud 250000", {bytes({1, 0x00, 0x03, 0xD0, 0x90})});
    row("baud 9600", {bytes({1, 0x00, 0x00, 0x25, 0x80})});
    row("baud 65535", {bytes({1, 0x00, 0x00, 0xFF, 0xFF})});
    row("baud 4000000000", {bytes({1, 0xEE, 0x6B, 0x28, 0x00})});
    row("5 bits", {bytes({2, 5})});
    row("7 bits", {bytes({2, 7})});
    row("8 bits", {bytes({2, 8})});
    row("parity none", {bytes({3, 1})});
    row("parity odd", {bytes({3, 2})});
    row("parity even", {bytes({3, 3})});
    row("parity mark", {bytes({3, 4})});
    row("parity space", {bytes({3, 5})});
    row("1 stop bit", {bytes({4, 1})});
    row("2 stop bits", {bytes({4, 2})});
    row("1.5 stop bits", {bytes({4, 3})});
    row("no flow", {bytes({5, 1})});
    row("xon/xoff", {bytes({5, 2})});
    row("rts/cts", {bytes({5, 3})});
    row("dsr/dtr", {bytes({5, 19}), bytes({5, 18})});
    row("dtr on", {bytes({5, 8})});
    row("dtr off", {bytes({5, 9})});
    row("rts on", {bytes({5, 11})});
    row("rts off", {bytes({5, 12})});
    row("break on", {bytes({5, 5})});
    row("break off", {bytes({5, 6})});
    row("purge receive", {bytes({12, 1})});
    row("purge transmit", {bytes({12, 2})});
    row("purge both", {bytes({12, 3})});
    row("modem mask", {bytes({11, 0xF0})});
    row("line mask", {bytes({10, 0x1E})});
    row("query baud", {bytes({1, 0, 0, 0, 0})});
    row("query data size", {bytes({2, 0})});
    row("query parity", {bytes({3, 0})});
    row("query stop bits", {bytes({4, 0})});
    row("query flow", {bytes({5, 0})});
    row("query inbound flow", {bytes({5, 13})});
    row("query break", {bytes({5, 4})});
    row("query dtr", {bytes({5, 7})});
    row("query rts", {bytes({5, 10})});
    row("signature", {bytes({0})});
}

void tst_ComPortOption::requestBodies() {
    QFETCH(QString, request);
    QFETCH(QByteArrayList, bodies);

    Agreed port;
    requests().at(request)(port.machine);

    QCOMPARE(port.sent, bodies);
}

void tst_ComPortOption::invalidRequestsThrow() {
    Agreed port;
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, port.machine.setBaudRate(0));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, port.machine.setDataSize(4));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, port.machine.setDataSize(9));
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, port.machine.query(Setting::Purge));
    QCOMPARE(port.sent, QByteArrayList());
}

void tst_ComPortOption::answers_data() {
    QTest::addColumn<QString>("request"); // empty: none asked
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("setting");
    QTest::addColumn<quint32>("value");
    QTest::addColumn<bool>("refused");
    const auto row = [](const char* name, const char* request, QByteArray answer, Setting setting,
                        quint32 value, bool refused) {
        QTest::newRow(name) << QString::fromLatin1(request) << answer << static_cast<int>(setting) << value
                            << refused;
    };
    row("baud confirmed", "baud 250000", bytes({101, 0x00, 0x03, 0xD0, 0x90}), Setting::BaudRate, 250000,
        false);
    row("baud refused", "baud 250000", bytes({101, 0x00, 0x01, 0xC2, 0x00}), Setting::BaudRate, 115200, true);
    row("baud queried", "query baud", bytes({101, 0x00, 0x00, 0x25, 0x80}), Setting::BaudRate, 9600, false);
    row("baud unasked", "", bytes({101, 0x00, 0x00, 0x00, 0x32}), Setting::BaudRate, 50, false);
    row("data size confirmed", "7 bits", bytes({102, 7}), Setting::DataSize, 7, false);
    row("data size refused", "7 bits", bytes({102, 8}), Setting::DataSize, 8, true);
    row("parity confirmed", "parity even", bytes({103, 3}), Setting::Parity, 3, false);
    row("parity refused", "parity mark", bytes({103, 1}), Setting::Parity, 1, true);
    row("stop bits confirmed", "2 stop bits", bytes({104, 2}), Setting::StopBits, 2, false);
    row("stop bits refused", "1.5 stop bits", bytes({104, 2}), Setting::StopBits, 2, true);
    row("rts/cts confirmed", "rts/cts", bytes({105, 3}), Setting::FlowControl, 3, false);
    row("xon/xoff refused", "xon/xoff", bytes({105, 1}), Setting::FlowControl, 1, true);
    row("dsr/dtr inbound refused", "dsr/dtr", bytes({105, 16}), Setting::InboundFlowControl, 16, true);
    row("dsr/dtr outbound confirmed", "dsr/dtr", bytes({105, 19}), Setting::FlowControl, 19, false);
    row("dcd flow reported", "", bytes({105, 17}), Setting::FlowControl, 17, false);
    row("dtr on confirmed", "dtr on", bytes({105, 8}), Setting::Dtr, 1, false);
    row("dtr on refused", "dtr on", bytes({105, 9}), Setting::Dtr, 0, true);
    row("dtr queried", "query dtr", bytes({105, 9}), Setting::Dtr, 0, false);
    row("rts off confirmed", "rts off", bytes({105, 12}), Setting::Rts, 0, false);
    row("rts on refused", "rts on", bytes({105, 12}), Setting::Rts, 0, true);
    row("break on confirmed", "break on", bytes({105, 5}), Setting::Break, 1, false);
    row("break off refused", "break off", bytes({105, 5}), Setting::Break, 1, true);
    row("purge confirmed", "purge both", bytes({112, 3}), Setting::Purge, 3, false);
    row("modem mask confirmed", "modem mask", bytes({111, 0xF0}), Setting::ModemStateMask, 0xF0, false);
    row("line mask refused", "line mask", bytes({110, 0x00}), Setting::LineStateMask, 0, true);
}

void tst_ComPortOption::answers() {
    QFETCH(QString, request);
    QFETCH(QByteArray, answer);
    QFETCH(int, setting);
    QFETCH(quint32, value);
    QFETCH(bool, refused);

    Agreed port;
    if (!request.isEmpty())
        requests().at(request)(port.machine);
    port.machine.receive(answer);

    const auto news = port.machine.takeNews();
    QCOMPARE(news.answers.size(), 1);
    const ComPortOption::Answer& got = news.answers.front();
    QCOMPARE(static_cast<int>(got.setting), setting);
    QCOMPARE(got.value, value);
    QCOMPARE(got.refused(), refused);
    QCOMPARE(port.machine.confirmed(got.setting), value);
    QVERIFY(news.faults.isEmpty());
    QVERIFY(port.machine.takeNews().isEmpty()); // handed over once
}

void tst_ComPortOption::pulseIsJudgedAskByAsk() {
    Agreed port;
    port.machine.setDtr(true);
    port.machine.setDtr(false);
    port.machine.receive(bytes({105, 8}));
    QVERIFY(!port.machine.takeNews().answers.front().refused());
    port.machine.receive(bytes({105, 9}));
    QVERIFY(!port.machine.takeNews().answers.front().refused());

    // The server kept DTR off through a pulse: the "on" is the one refused.
    port.machine.setDtr(true);
    port.machine.setDtr(false);
    port.machine.receive(bytes({105, 9}));
    const auto first = port.machine.takeNews().answers.front();
    QVERIFY(first.refused());
    QCOMPARE(first.asked, 1u);
    port.machine.receive(bytes({105, 9}));
    QVERIFY(!port.machine.takeNews().answers.front().refused());
}

// ser2net on a device without modem lines never answers DTR; nor does it answer inbound DTR flow
// except with a value of its own.
void tst_ComPortOption::unansweredAsksAreForgotten() {
    Agreed port;
    port.machine.setDtr(true);
    QVERIFY(port.machine.awaitsAnswer(Setting::Dtr));
    QVERIFY(!port.machine.awaitsAnswer(Setting::Rts));
    port.machine.forgetAsks(Setting::Dtr);
    QVERIFY(!port.machine.awaitsAnswer(Setting::Dtr));

    port.machine.setFlowControl(ComPortOption::FlowControl::DsrDtr);
    port.machine.receive(bytes({105, 16}));
    QVERIFY(port.machine.takeNews().answers.front().refused());
    QVERIFY(port.machine.awaitsAnswer(Setting::FlowControl));
    port.machine.forgetAsks(Setting::FlowControl);
    port.machine.setFlowControl(ComPortOption::FlowControl::None);
    port.machine.receive(bytes({105, 1}));
    const auto answer = port.machine.takeNews().answers.front();
    QCOMPARE(answer.asked, 1u);
    QVERIFY(!answer.refused());
}

void tst_ComPortOption::modemStateNotifications() {
    using M = ComPortOption::ModemState;
    Agreed port;
    port.machine.receive(bytes({107, M::Cts | M::Dsr | M::DeltaCts}));
    port.machine.receive(bytes({107, M::Dsr | M::Dcd | M::DeltaCts | M::DeltaDcd}));
    port.machine.receive(bytes({107, M::Ri}));

    const auto news = port.machine.takeNews();
    // The latest lines, with every change since the last look.
    QCOMPARE(news.modemState, quint8(M::Ri | M::DeltaCts | M::DeltaDcd));
    QCOMPARE(news.notifications, 3u);
    QCOMPARE(port.machine.modemState(), quint8(M::Ri));
    QVERIFY(news.answers.isEmpty());
}

void tst_ComPortOption::lineStateNotifications() {
    using L = ComPortOption::LineState;
    Agreed port;
    port.machine.receive(bytes({106, L::OverrunError | L::FramingError}));
    port.machine.receive(bytes({106, L::FramingError}));
    port.machine.receive(bytes({106, L::BreakDetect | L::ParityError | L::TimeoutError}));

    const auto news = port.machine.takeNews();
    const std::array<quint64, 8> counts{0, 1, 1, 2, 1, 0, 0, 1};
    QCOMPARE(news.lineStateCounts, counts);
    QCOMPARE(news.notifications, 3u);
}

void tst_ComPortOption::badInput_data() {
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("fault");
    const auto row = [](const char* name, QByteArray body, Fault fault) {
        QTest::newRow(name) << body << static_cast<int>(fault);
    };
    row("empty", {}, Fault::Empty);
    row("client code", bytes({5, 3}), Fault::UnknownCommand);
    row("code 99", bytes({99, 3}), Fault::UnknownCommand);
    row("code 113", bytes({113, 3}), Fault::UnknownCommand);
    row("code 255", bytes({255}), Fault::UnknownCommand);
    row("baud cut short", bytes({101, 0, 3, 0xD0}), Fault::WrongLength);
    row("baud of eight bytes", bytes({101, 0, 0, 0x25, 0x80, 0, 0, 0, 0}), Fault::WrongLength);
    row("baud 0", bytes({101, 0, 0, 0, 0}), Fault::BadValue);
    row("data size without value", bytes({102}), Fault::WrongLength);
    row("data size of two bytes", bytes({102, 8, 8}), Fault::WrongLength);
    row("data size 4", bytes({102, 4}), Fault::BadValue);
    row("data size 9", bytes({102, 9}), Fault::BadValue);
    row("data size query code", bytes({102, 0}), Fault::BadValue);
    row("parity 6", bytes({103, 6}), Fault::BadValue);
    row("stop size 4", bytes({104, 4}), Fault::BadValue);
    row("stop size 0", bytes({104, 0}), Fault::BadValue);
    row("control answered with a query code", bytes({105, 7}), Fault::BadValue);
    row("control 20", bytes({105, 20}), Fault::BadValue);
    row("control 255", bytes({105, 255}), Fault::BadValue);
    row("purge 0", bytes({112, 0}), Fault::BadValue);
    row("purge 4", bytes({112, 4}), Fault::BadValue);
    row("modem state without value", bytes({107}), Fault::WrongLength);
    row("line state of two bytes", bytes({106, 1, 2}), Fault::WrongLength);
    row("suspend with a value", bytes({108, 0}), Fault::WrongLength);
    row("mask without value", bytes({111}), Fault::WrongLength);
}

void tst_ComPortOption::badInput() {
    QFETCH(QByteArray, body);
    QFETCH(int, fault);

    Agreed port;
    port.machine.setDtr(true);
    port.machine.receive(body);

    const auto news = port.machine.takeNews();
    QCOMPARE(news.faults.size(), 1);
    QCOMPARE(static_cast<int>(news.faults.front().fault), fault);
    QCOMPARE(news.faults.front().count, 1u);
    QCOMPARE(news.faults.front().first, body);
    QVERIFY(news.answers.isEmpty());
    QCOMPARE(news.notifications, 0u);
    QVERIFY(!news.modemState);
    QVERIFY(!port.machine.confirmed(Setting::Dtr));
    // The ask still waits for its answer.
    port.machine.receive(bytes({105, 8}));
    QVERIFY(!port.machine.takeNews().answers.front().refused());
}

void tst_ComPortOption::floodStaysBounded() {
    Agreed port;
    constexpr int flood = 200000;
    for (int i = 0; i < flood; ++i) {
        port.machine.setRts(i % 2 == 0);
        port.machine.receive(bytes({107, i & 0xF0}));
        port.machine.receive(bytes({106, 0x02}));
        port.machine.receive(bytes({105, 11}));
        port.machine.receive(bytes({101, 0, 0, 0x25, 0x80}));
        port.machine.receive(bytes({105, i & 0xFF, 0}));
        port.machine.receive(bytes({42}));
    }
    port.machine.noteOversized(QByteArray(100, 'x'));

    const auto news = port.machine.takeNews();
    QCOMPARE(news.answers.size(), 2);
    QCOMPARE(news.answers.front().setting, Setting::Rts);
    QCOMPARE(news.notifications, quint64(2 * flood));
    QCOMPARE(news.lineStateCounts[1], quint64(flood));
    QCOMPARE(news.faults.size(), 3);
    QCOMPARE(news.faults[0].fault, Fault::WrongLength);
    QCOMPARE(news.faults[0].count, quint64(flood));
    QCOMPARE(news.faults[1].fault, Fault::UnknownCommand);
    QCOMPARE(news.faults[2].fault, Fault::Oversized);
    QCOMPARE(news.faults[2].first.size(), ComPortOption::faultSampleSize);
    QCOMPARE(port.sent.size(), flood);
}

void tst_ComPortOption::requestsWaitForAgreement() {
    QByteArrayList sent;
    ComPortOption machine([&sent](QByteArrayView body) { sent.append(body.toByteArray()); });
    QCOMPARE(machine.agreement(), ComPortOption::Agreement::Pending);
    machine.setBaudRate(9600);
    machine.setDtr(true);
    machine.setBaudRate(250000); // replaces the first, keeps its place
    machine.setDtr(false);
    machine.setDtr(true);
    machine.query(Setting::Dtr); // a query is not an ask and holds a place of its own
    QCOMPARE(sent, QByteArrayList());

    machine.setAgreed(true);
    QCOMPARE(machine.agreement(), ComPortOption::Agreement::Agreed);
    QCOMPARE(sent, (QByteArrayList{bytes({1, 0x00, 0x03, 0xD0, 0x90}), bytes({5, 8}), bytes({5, 7})}));

    machine.receive(bytes({101, 0x00, 0x03, 0xD0, 0x90}));
    machine.receive(bytes({105, 8}));
    machine.receive(bytes({105, 8}));
    const auto news = machine.takeNews();
    QCOMPARE(news.answers.size(), 2);
    QVERIFY(!news.answers[0].refused());
    QCOMPARE(news.answers[1].asked, std::nullopt); // the query's answer: the one ask was taken
}

void tst_ComPortOption::refusedOptionSendsNothing() {
    QByteArrayList sent;
    ComPortOption machine([&sent](QByteArrayView body) { sent.append(body.toByteArray()); });
    machine.setBaudRate(9600);
    machine.setAgreed(false);
    machine.setRts(true);
    QCOMPARE(machine.agreement(), ComPortOption::Agreement::Refused);
    QCOMPARE(sent, QByteArrayList());
}

void tst_ComPortOption::signatureBothWays() {
    Agreed port;
    port.machine.receive(bytes({100})); // the server asks for ours
    QCOMPARE(port.sent, QByteArrayList{QByteArray(1, '\0') + ComPortOption::signature});
    port.machine.receive(QByteArray("\x64ser2net"));
    QCOMPARE(port.machine.takeNews().signature, QByteArray("ser2net"));
}

void tst_ComPortOption::suspendAndResume() {
    Agreed port;
    port.machine.receive(bytes({108}));
    QCOMPARE(port.machine.takeNews().suspended, true);
    port.machine.receive(bytes({108}));
    port.machine.receive(bytes({109}));
    QCOMPARE(port.machine.takeNews().suspended, false);
}

QTEST_GUILESS_MAIN(tst_ComPortOption)
#include "tst_ComPortOption.moc"
