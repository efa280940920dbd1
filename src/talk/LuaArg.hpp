// A bound function's parameter that takes any Lua value as it stands (a table of choices, a
// faces table that may be nil): the function reads it itself. Valid during the call only.
#pragma once

#include <lua.hpp>

namespace LuaBind {

struct LuaArg
{
    lua_State* L = nullptr;
    int index = 0; // absolute stack index; past the top when the script gave no value

    int Type() const { return index <= lua_gettop(L) ? lua_type(L, index) : LUA_TNONE; }
    bool IsTable() const { return Type() == LUA_TTABLE; }
    // Lua's truth: anything but nil, false and a missing value.
    bool IsTrue() const { return index <= lua_gettop(L) && lua_toboolean(L, index) != 0; }
};

} // namespace LuaBind
