#include "scripting/ScriptState.h"

#include "scripting/ScriptApi.h"
#include "scripting/ScriptCalls.h"

#include <cstring>
#include <lua.hpp>
#include <stdexcept>

namespace {

// Lua runs finalizers with hooks off, so one that never ends could not be stopped: a metatable
// with __gc is refused (Lua only marks an object for finalizing when it gets one).
constexpr const char* noFinalizers = R"(
local setmetatable, rawget, type, error = setmetatable, rawget, type, error
function _G.setmetatable(object, metatable)
  if type(metatable) == "table" and rawget(metatable, "__gc") ~= nil then
    error("setmetatable: finalizers (__gc) are not available to scripts", 2)
  end
  return setmetatable(object, metatable)
end
)";

// load() keeps only its text mode: a binary chunk is not checked by Lua and can break the state.
constexpr const char* textOnlyLoad = R"(
local load, select = load, select
function _G.load(chunk, name, _, ...)
  if select("#", ...) > 0 then return load(chunk, name, "t", ...) end
  return load(chunk, name, "t")
end
)";

void runPrelude(lua_State* state, const char* prelude) {
    if (luaL_loadbuffer(state, prelude, std::strlen(prelude), "=prelude") != LUA_OK)
        lua_error(state);
    lua_call(state, 0, 0);
}

void openLibrary(lua_State* state, const char* name, lua_CFunction open) {
    luaL_requiref(state, name, open, 1);
    lua_pop(state, 1);
}

// Runs protected, so running out of memory here is an error status rather than a panic.
int setUp(lua_State* state) {
    const bool allowShell = lua_toboolean(state, 1);
    openLibrary(state, LUA_GNAME, luaopen_base);
    openLibrary(state, LUA_STRLIBNAME, luaopen_string);
    openLibrary(state, LUA_TABLIBNAME, luaopen_table);
    openLibrary(state, LUA_MATHLIBNAME, luaopen_math);
    openLibrary(state, LUA_UTF8LIBNAME, luaopen_utf8);
    if (allowShell) {
        openLibrary(state, LUA_IOLIBNAME, luaopen_io);
        openLibrary(state, LUA_OSLIBNAME, luaopen_os);
        openLibrary(state, LUA_LOADLIBNAME, luaopen_package);
    } else {
        lua_pushnil(state);
        lua_setglobal(state, "dofile");
        lua_pushnil(state);
        lua_setglobal(state, "loadfile");
        runPrelude(state, textOnlyLoad);
    }
    runPrelude(state, noFinalizers);
    installScriptApi(state);
    lua_newthread(state);
    return 1;
}

} // namespace

ScriptState::ScriptState(ScriptCalls& calls, bool allowShell)
    : m_calls(calls) {
    const LiftedCap lifted(m_calls.memory);
    m_main = lua_newstate(&LuaMemory::allocate, &m_calls.memory);
    if (!m_main)
        throw std::runtime_error("not enough memory for the script");
    *static_cast<ScriptCalls**>(lua_getextraspace(m_main)) = &m_calls;
    lua_pushcfunction(m_main, &setUp);
    lua_pushboolean(m_main, allowShell);
    if (lua_pcall(m_main, 1, 1, 0) != LUA_OK) {
        const std::string why =
            lua_tostring(m_main, -1) ? lua_tostring(m_main, -1) : "setting up the script failed";
        lua_close(m_main);
        throw std::runtime_error(why);
    }
    // The thread stays on the main stack, which keeps it alive. The main thread has the hook too:
    // finalizers the script set run there when the state closes.
    m_script = lua_tothread(m_main, -1);
    lua_sethook(m_main, &scriptInstructionHook, LUA_MASKCOUNT, hookInstructions);
    lua_sethook(m_script, &scriptInstructionHook, LUA_MASKCOUNT, hookInstructions);
}

ScriptState::~ScriptState() {
    lua_close(m_main);
}

std::optional<QString> ScriptState::load(QByteArrayView source, const QString& fileName) {
    const LiftedCap lifted(m_calls.memory);
    const QByteArray chunkName = '@' + fileName.toUtf8();
    if (luaL_loadbufferx(m_script, source.data(), static_cast<std::size_t>(source.size()),
                         chunkName.constData(), "t") == LUA_OK)
        return std::nullopt;
    return errorOnTop();
}

ScriptState::Status ScriptState::resume() {
    int results = 0;
    const int status = lua_resume(m_script, nullptr, 0, &results);
    if (status == LUA_YIELD) {
        lua_pop(m_script, results);
        return Status::Paused;
    }
    if (status == LUA_OK)
        return Status::Finished;
    m_error = errorOnTop();
    return Status::Failed;
}

QString ScriptState::errorOnTop() {
    const LiftedCap lifted(m_calls.memory);
    const int type = lua_type(m_script, -1);
    if (type != LUA_TSTRING && type != LUA_TNUMBER)
        return QStringLiteral("the script raised an error that is a %1 value")
            .arg(QLatin1StringView(luaL_typename(m_script, -1)));
    return QString::fromUtf8(lua_tostring(m_script, -1));
}
