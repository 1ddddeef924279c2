#include "scripting/ScriptApi.h"

#include "codec/DeviceChecks.h"
#include "codec/Funcs.h"
#include "codec/crc16.h"
#include "codec/crc32.h"
#include "scripting/ScriptArguments.h"
#include "scripting/ScriptCalls.h"

#include <limits>
#include <lua.hpp>
#include <new>

// Lua, built as C, unwinds its errors and yields with longjmp, which runs no destructor. So every
// function here is in two parts: a body in C++, which may throw and never raises a Lua error (it
// runs with the memory cap lifted, and reads its arguments without Lua's raising checks), and the
// entry around it, which holds nothing with a destructor and alone raises, yields or calls back.

namespace {

constexpr const char* panelType = "kestrum.panel";
constexpr const char* regexType = "kestrum.regex";
constexpr int defaultOpenMs = 10000;

// What a body asks its entry to do instead of returning results.
constexpr int waitForOutcome = -1;
constexpr int callStepFunction = -2;

using Body = int (*)(lua_State*, ScriptCalls&);

ScriptCalls& callsOf(lua_State* state) {
    return **static_cast<ScriptCalls**>(lua_getextraspace(state));
}

void remember(ScriptCalls& calls, const char* text) noexcept {
    try {
        calls.raised = text;
    } catch (...) {
        calls.raised.clear();
    }
}

bool runBody(lua_State* state, Body body, ScriptCalls& calls, int& results) noexcept {
    try {
        results = body(state, calls);
        return true;
    } catch (const std::exception& error) {
        remember(calls, error.what());
    } catch (...) {
        remember(calls, "unknown error");
    }
    return false;
}

int finish(lua_State* state, ScriptCalls& calls, bool done, int results);

template <Body body> int entry(lua_State* state) {
    ScriptCalls& calls = callsOf(state);
    calls.memory.lifted = true;
    int results = 0;
    const bool done = runBody(state, body, calls, results);
    return finish(state, calls, done, results);
}

template <Body body> int continuation(lua_State* state, int status, lua_KContext) {
    callsOf(state).continuedStatus = status;
    return entry<body>(state);
}

// ---- reading arguments --------------------------------------------------------------------------

[[noreturn]] void refuse(const QString& message) {
    throw ArgumentError(message.toStdString());
}

QString typeName(lua_State* state, int index) {
    return QString::fromLatin1(luaL_typename(state, index));
}

QByteArray bytesArg(lua_State* state, int index, const char* function) {
    const int type = lua_type(state, index);
    if (type != LUA_TSTRING && type != LUA_TNUMBER)
        refuse(QStringLiteral("%1: a string expected, got %2")
                   .arg(QLatin1StringView(function), typeName(state, index)));
    std::size_t length = 0;
    const char* text = lua_tolstring(state, index, &length);
    return {text, static_cast<qsizetype>(length)};
}

std::optional<QString> optionalTextArg(lua_State* state, int index, const char* function) {
    if (lua_isnoneornil(state, index))
        return std::nullopt;
    return QString::fromUtf8(bytesArg(state, index, function));
}

double numberArg(lua_State* state, int index, const char* function) {
    int isNumber = 0;
    const lua_Number value = lua_tonumberx(state, index, &isNumber);
    if (!isNumber)
        refuse(QStringLiteral("%1: a number expected, got %2")
                   .arg(QLatin1StringView(function), typeName(state, index)));
    return value;
}

int waitArg(lua_State* state, int index, const char* function, int byDefault) {
    if (lua_isnoneornil(state, index))
        return byDefault;
    try {
        return parseWaitMs(numberArg(state, index, function));
    } catch (const ArgumentError& error) {
        refuse(QStringLiteral("%1: %2").arg(QLatin1StringView(function), QString::fromUtf8(error.what())));
    }
}

int panelOf(lua_State* state, const char* method) {
    const auto* index = static_cast<const int*>(luaL_testudata(state, 1, panelType));
    if (!index)
        refuse(QStringLiteral("%1: call it on a panel, as A:%1(…)").arg(QLatin1StringView(method)));
    return *index;
}

ScriptPanel& panelArg(lua_State* state, ScriptCalls& calls, const char* method) {
    return calls.panel(panelOf(state, method));
}

void requireYieldable(lua_State* state, const char* function) {
    if (!lua_isyieldable(state))
        refuse(QStringLiteral("%1 cannot wait here (inside a metamethod or a library's callback)")
                   .arg(QLatin1StringView(function)));
}

// Booleans come as on and off; a number is a pulse.
LineLevel lineLevelArg(lua_State* state, const char* method) {
    if (lua_type(state, 2) == LUA_TBOOLEAN)
        return {lua_toboolean(state, 2) ? LineLevel::Kind::On : LineLevel::Kind::Off, 0};
    try {
        return parseLineLevel(bytesArg(state, 2, method));
    } catch (const ArgumentError& error) {
        refuse(QStringLiteral("%1: %2").arg(QLatin1StringView(method), QString::fromUtf8(error.what())));
    }
}

QString valueText(lua_State* state, int index) {
    switch (lua_type(state, index)) {
    case LUA_TSTRING:
    case LUA_TNUMBER: {
        std::size_t length = 0;
        const char* text = lua_tolstring(state, index, &length);
        return QString::fromUtf8(text, static_cast<qsizetype>(length));
    }
    case LUA_TBOOLEAN:
        return lua_toboolean(state, index) ? QStringLiteral("true") : QStringLiteral("false");
    default:
        return typeName(state, index);
    }
}

// ---- panels -------------------------------------------------------------------------------------

void pushPanel(lua_State* state, int index) {
    *static_cast<int*>(lua_newuserdatauv(state, sizeof(int), 0)) = index;
    luaL_setmetatable(state, panelType);
}

int sendBody(lua_State* state, ScriptCalls& calls) {
    ScriptPanel& panel = panelArg(state, calls, "send");
    panel.sendText(QString::fromUtf8(bytesArg(state, 2, "send")));
    return 0;
}

int sendBytesBody(lua_State* state, ScriptCalls& calls) {
    ScriptPanel& panel = panelArg(state, calls, "send_bytes");
    panel.sendBytes(bytesArg(state, 2, "send_bytes"));
    return 0;
}

int sendFrameBody(lua_State* state, ScriptCalls& calls) {
    ScriptPanel& panel = panelArg(state, calls, "send_frame");
    panel.sendFrame(optionalTextArg(state, 2, "send_frame"));
    return 0;
}

int sendItemBody(lua_State* state, ScriptCalls& calls) {
    ScriptPanel& panel = panelArg(state, calls, "send_item");
    int isInteger = 0;
    const lua_Integer number = lua_tointegerx(state, 2, &isInteger);
    if (!isInteger || number < 1 || number > std::numeric_limits<int>::max())
        refuse(QStringLiteral("send_item: an item number from 1 expected"));
    panel.sendItem(static_cast<int>(number));
    return 0;
}

// The matched bytes and the time since the panel's last send (nil when none is known); a wait
// that was not met raises its failure.
int pushOutcome(lua_State* state, ScriptCalls& calls) {
    const WaitOutcome outcome = calls.takeOutcome();
    if (!outcome.failure.isEmpty())
        throw ScriptFailure(outcome.failure.toStdString());
    if (!outcome.matched)
        return 0;
    lua_pushlstring(state, outcome.matched->constData(), static_cast<std::size_t>(outcome.matched->size()));
    if (outcome.msSinceSend)
        lua_pushnumber(state, *outcome.msSinceSend);
    else
        lua_pushnil(state);
    return 2;
}

ExpectPattern patternArg(lua_State* state) {
    if (const auto* regex = static_cast<const ExpectPattern*>(luaL_testudata(state, 2, regexType)))
        return *regex;
    return ExpectPattern::bytes(bytesArg(state, 2, "expect"));
}

int expectBody(lua_State* state, ScriptCalls& calls) {
    const int panel = panelOf(state, "expect");
    requireYieldable(state, "expect");
    ExpectPattern pattern = patternArg(state);
    const int timeoutMs = waitArg(state, 3, "expect", calls.defaultExpectMs());
    if (!calls.expect(panel, std::move(pattern), timeoutMs))
        return waitForOutcome;
    return pushOutcome(state, calls);
}

int lineBody(lua_State* state, ScriptCalls& calls) {
    ScriptPanel& panel = panelArg(state, calls, "line");
    if (lua_type(state, 2) != LUA_TTABLE)
        refuse(
            QStringLiteral("line: a table expected, as A:line{baud = 9600}, got %1").arg(typeName(state, 2)));
    LineFields fields;
    lua_pushnil(state);
    while (lua_next(state, 2) != 0) {
        if (lua_type(state, -2) != LUA_TSTRING)
            refuse(QStringLiteral("line: setting names are strings, got %1").arg(typeName(state, -2)));
        const QByteArray key = bytesArg(state, -2, "line");
        fields.append({key, bytesArg(state, -1, key.constData())});
        lua_pop(state, 1);
    }
    try {
        panel.setLine(parseLineSettings(fields));
    } catch (const ArgumentError& error) {
        refuse(QStringLiteral("line: %1").arg(QString::fromUtf8(error.what())));
    }
    return 0;
}

int dtrBody(lua_State* state, ScriptCalls& calls) {
    ScriptPanel& panel = panelArg(state, calls, "dtr");
    panel.setDtr(lineLevelArg(state, "dtr"));
    return 0;
}

int rtsBody(lua_State* state, ScriptCalls& calls) {
    ScriptPanel& panel = panelArg(state, calls, "rts");
    panel.setRts(lineLevelArg(state, "rts"));
    return 0;
}

int breakBody(lua_State* state, ScriptCalls& calls) {
    ScriptPanel& panel = panelArg(state, calls, "brk");
    panel.sendBreak(optionalTextArg(state, 2, "brk"));
    return 0;
}

int openBody(lua_State* state, ScriptCalls& calls) {
    const int panel = panelOf(state, "open");
    requireYieldable(state, "open");
    const QString device = QString::fromUtf8(bytesArg(state, 2, "open"));
    if (!calls.open(panel, device, waitArg(state, 3, "open", defaultOpenMs)))
        return waitForOutcome;
    return 0;
}

int closeBody(lua_State* state, ScriptCalls& calls) {
    panelArg(state, calls, "close").close();
    return 0;
}

int panelBody(lua_State* state, ScriptCalls&) {
    int isInteger = 0;
    const lua_Integer number = lua_tointegerx(state, 1, &isInteger);
    if (!isInteger || number < 1 || number > 2)
        refuse(QStringLiteral("panel: 1 (A) or 2 (B) expected"));
    pushPanel(state, static_cast<int>(number - 1));
    return 1;
}

// ---- the run ------------------------------------------------------------------------------------

int outcomeBody(lua_State* state, ScriptCalls& calls) {
    return pushOutcome(state, calls);
}

int sleepBody(lua_State* state, ScriptCalls& calls) {
    requireYieldable(state, "sleep");
    return calls.sleep(waitArg(state, 1, "sleep", 0)) ? 0 : waitForOutcome;
}

int logBody(lua_State* state, ScriptCalls& calls) {
    QStringList parts;
    for (int index = 1; index <= lua_gettop(state); ++index)
        parts.append(valueText(state, index));
    calls.log(parts.join(u'\t'));
    return 0;
}

int checkBody(lua_State* state, ScriptCalls& calls) {
    if (lua_toboolean(state, 1)) {
        lua_settop(state, 1);
        return 1;
    }
    const QString message = lua_isnoneornil(state, 2) ? QStringLiteral("check failed") : valueText(state, 2);
    calls.recordFailure(message);
    throw ScriptFailure(message.toStdString());
}

int stepBody(lua_State* state, ScriptCalls& calls) {
    const QString name = QString::fromUtf8(bytesArg(state, 1, "step"));
    if (lua_type(state, 2) != LUA_TFUNCTION)
        refuse(QStringLiteral("step: a function expected, got %1").arg(typeName(state, 2)));
    calls.beginStep(name);
    lua_settop(state, 2);
    return callStepFunction;
}

// After the step's function: its outcome, and true when it passed.
int stepEndedBody(lua_State* state, ScriptCalls& calls) {
    const bool passed = calls.continuedStatus == LUA_OK || calls.continuedStatus == LUA_YIELD;
    if (passed) {
        calls.endStep(std::nullopt);
    } else {
        const int type = lua_type(state, -1);
        calls.endStep(type == LUA_TSTRING || type == LUA_TNUMBER
                          ? valueText(state, -1)
                          : QStringLiteral("(an error that is a %1 value)").arg(typeName(state, -1)));
    }
    lua_pushboolean(state, passed);
    return 1;
}

// ---- bytes --------------------------------------------------------------------------------------

int hexBody(lua_State* state, ScriptCalls&) {
    const QByteArray bytes = parseHexBytes(bytesArg(state, 1, "hex"));
    lua_pushlstring(state, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return 1;
}

// Compiled where it is written, so a wrong expression fails there, and once for all its expects
// (compiling took most of an exchange's time). The value keeps it; its finalizer is ours.
int regexBody(lua_State* state, ScriptCalls&) {
    ExpectPattern compiled = ExpectPattern::regex(bytesArg(state, 1, "re"));
    new (lua_newuserdatauv(state, sizeof(ExpectPattern), 0)) ExpectPattern(std::move(compiled));
    luaL_setmetatable(state, regexType);
    return 1;
}

int destroyRegex(lua_State* state) {
    static_cast<ExpectPattern*>(lua_touserdata(state, 1))->~ExpectPattern();
    return 0;
}

template <auto check> int checkFunctionBody(lua_State* state, ScriptCalls&) {
    lua_pushinteger(state, static_cast<lua_Integer>(check(bytesArg(state, 1, "check function"))));
    return 1;
}

// ---- the entries' shared end --------------------------------------------------------------------

int finish(lua_State* state, ScriptCalls& calls, bool done, int results) {
    if (!done) {
        luaL_where(state, 1);
        lua_pushlstring(state, calls.raised.data(), calls.raised.size());
        lua_concat(state, 2);
        calls.memory.lifted = false;
        return lua_error(state);
    }
    calls.memory.lifted = false;
    if (results == waitForOutcome)
        return lua_yieldk(state, 0, 0, &continuation<outcomeBody>);
    if (results == callStepFunction) {
        lua_pushvalue(state, 2);
        const int status = lua_pcallk(state, 0, 0, 0, 0, &continuation<stepEndedBody>);
        return continuation<stepEndedBody>(state, status, 0);
    }
    return results;
}

void registerFunctions(lua_State* state, const luaL_Reg* functions) {
    lua_pushglobaltable(state);
    luaL_setfuncs(state, functions, 0);
    lua_pop(state, 1);
}

} // namespace

void installScriptApi(lua_State* state) {
    static constexpr luaL_Reg methods[] = {
        {"send", &entry<sendBody>},
        {"send_bytes", &entry<sendBytesBody>},
        {"send_frame", &entry<sendFrameBody>},
        {"send_item", &entry<sendItemBody>},
        {"expect", &entry<expectBody>},
        {"line", &entry<lineBody>},
        {"dtr", &entry<dtrBody>},
        {"rts", &entry<rtsBody>},
        {"brk", &entry<breakBody>},
        {"open", &entry<openBody>},
        {"close", &entry<closeBody>},
        {nullptr, nullptr},
    };
    luaL_newmetatable(state, panelType);
    luaL_newlib(state, methods);
    lua_setfield(state, -2, "__index");
    lua_pushboolean(state, 0);
    lua_setfield(state, -2, "__metatable");
    lua_pop(state, 1);
    luaL_newmetatable(state, regexType);
    lua_pushcfunction(state, &destroyRegex);
    lua_setfield(state, -2, "__gc");
    lua_pushboolean(state, 0);
    lua_setfield(state, -2, "__metatable");
    lua_pop(state, 1);

    static constexpr luaL_Reg functions[] = {
        {"panel", &entry<panelBody>},
        {"sleep", &entry<sleepBody>},
        {"log", &entry<logBody>},
        {"print", &entry<logBody>},
        {"check", &entry<checkBody>},
        {"step", &entry<stepBody>},
        {"hex", &entry<hexBody>},
        {"re", &entry<regexBody>},
        {"crc16", &entry<checkFunctionBody<&CalcCrc16>>},
        {"crc32", &entry<checkFunctionBody<&CalcCrc32>>},
        {"modbus_crc", &entry<checkFunctionBody<&CalcCrc16Modbus>>},
        {"ccitt16", &entry<checkFunctionBody<&CalcCrc16CcittFalse>>},
        {"lrc", &entry<checkFunctionBody<&CalcLrc>>},
        {"xor", &entry<checkFunctionBody<&CalcXor>>},
        {"checksum", &entry<checkFunctionBody<&CalcByteSum>>},
        {nullptr, nullptr},
    };
    registerFunctions(state, functions);
    pushPanel(state, 0);
    lua_setglobal(state, "A");
    pushPanel(state, 1);
    lua_setglobal(state, "B");
}

void scriptInstructionHook(lua_State* state, lua_Debug*) {
    ScriptCalls& calls = callsOf(state);
    if (!calls.pauseNow())
        return;
    // A hook's yield takes effect once it returns; where the script cannot yield (inside a
    // library's callback) an ending run raises instead, and the next hook yields.
    if (lua_isyieldable(state))
        static_cast<void>(lua_yield(state, 0));
    else if (calls.ending())
        luaL_error(state, "the script is being stopped");
}
