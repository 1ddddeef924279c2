#pragma once

struct lua_State;
struct lua_Debug;

// The script's functions: the panels A and B (panel(n)) and their methods, sleep, log (and print),
// check, step, hex, re and the check functions. Each reaches the run through the ScriptCalls whose
// address the state's extra space holds.
void installScriptApi(lua_State* state);

// The instruction hook: gives way to the event loop, or ends the script, when the run says so.
void scriptInstructionHook(lua_State* state, lua_Debug* debug);
