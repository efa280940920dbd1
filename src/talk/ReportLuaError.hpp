// A Lua error as the player-facing report: the message and a backtrace of the state's stack
// levels, printed on standard output and written to the log. Reads the state, changes only the
// value on top of its stack.
#pragma once

#include <lua.hpp>

#include <string>

// Replaces the error value on top of L's stack by the report, prints and logs it, returns it.
std::string ReportLuaError(lua_State* L);
