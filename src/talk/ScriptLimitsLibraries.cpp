// The library calls of a talk script's state, held within the script's bounds: pcall and xpcall,
// whose message handler would otherwise run inside the count hook with the hooks off.
#include "talk/ScriptLimits.hpp"


namespace {

// ---- Protected calls ---------------------------------------------------------------------------

// Ends pcall and xpcall as the base library does (false and the error, or true and the results
// above extra values), with a caught error counted.
int FinishProtectedCall(lua_State* L, int status, lua_KContext extra)
{
    if (status != LUA_OK && status != LUA_YIELD) {
        lua_pushboolean(L, 0);
        lua_pushvalue(L, -2);
        ScriptLimits::Charge(L, ScriptLimits::kCaughtErrorInstructions, nullptr);
        return 2;
    }
    return lua_gettop(L) - static_cast<int>(extra);
}

int ProtectedCall(lua_State* L)
{
    luaL_checkany(L, 1);
    lua_pushboolean(L, 1);
    lua_insert(L, 1);
    const int status = lua_pcallk(L, lua_gettop(L) - 2, LUA_MULTRET, 0, 0, &FinishProtectedCall);
    return FinishProtectedCall(L, status, 0);
}

// The script's message handler (upvalue 1), unless the run was stopped: the stop's error is
// raised inside the count hook, where a handler would run with the hooks off.
int GuardedMessageHandler(lua_State* L)
{
    if (ScriptLimits::Stopped(L))
        return 1;
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, 1);
    return 1;
}

// xpcall (f, handler, ...).
int ProtectedCallWithHandler(lua_State* L)
{
    const int given = lua_gettop(L);
    luaL_checktype(L, 2, LUA_TFUNCTION);
    lua_pushvalue(L, 2);
    lua_pushcclosure(L, &GuardedMessageHandler, 1);
    lua_replace(L, 2);
    // handler, true, f, arguments...
    lua_pushboolean(L, 1);
    lua_pushvalue(L, 1);
    lua_rotate(L, 3, 2);
    const int status = lua_pcallk(L, given - 2, LUA_MULTRET, 2, 2, &FinishProtectedCall);
    return FinishProtectedCall(L, status, 2);
}

} // namespace

void ScriptLimits::BoundLibraryCalls(lua_State* L)
{
    lua_pushcfunction(L, &ProtectedCall);
    lua_setglobal(L, "pcall");
    lua_pushcfunction(L, &ProtectedCallWithHandler);
    lua_setglobal(L, "xpcall");
}
