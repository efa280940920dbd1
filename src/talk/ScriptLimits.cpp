#include "talk/ScriptLimits.hpp"

#include "platform/Log.hpp"

#include <cstdlib>

namespace {

// The state's panic function: an error outside any protected call (which the talk layer never
// makes on purpose) is logged before Lua aborts.
int Panic(lua_State* L)
{
    const char* message = lua_type(L, -1) == LUA_TSTRING ? lua_tostring(L, -1) : "?";
    platform::Log::Printf("talk script: unprotected Lua error: %s", message);
    return 0;
}

// setmetatable (table, metatable) without a __gc field; upvalue 1: the base library's own.
// Lua marks a table for finalizing only when its metatable has __gc as it is set, so a field
// added later never runs.
int SetMetatableWithoutFinalizer(lua_State* L)
{
    if (lua_type(L, 2) == LUA_TTABLE) {
        lua_pushliteral(L, "__gc");
        const bool finalizer = lua_rawget(L, 2) != LUA_TNIL;
        lua_pop(L, 1);
        if (finalizer)
            return luaL_error(L, "setmetatable: a metatable with __gc is not allowed in talk scripts");
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

} // namespace

lua_State* ScriptLimits::NewState()
{
    m_Bytes = 0;
    m_PeakBytes = 0;
    m_Running = false;
    m_MemoryRefused = false;
    m_Instructions = 0;
    m_MostInstructions = 0;
    lua_State* L = lua_newstate(&Allocate, this);
    if (!L)
        return nullptr;
    lua_atpanic(L, &Panic);
    lua_sethook(L, &CountHook, LUA_MASKCOUNT, kCountInterval);
    return L;
}

void ScriptLimits::RefuseFinalizers(lua_State* L)
{
    lua_getglobal(L, "setmetatable");
    lua_pushcclosure(L, &SetMetatableWithoutFinalizer, 1);
    lua_setglobal(L, "setmetatable");
}

void* ScriptLimits::Allocate(void* ud, void* block, std::size_t oldSize, std::size_t newSize)
{
    auto& limits = *static_cast<ScriptLimits*>(ud);
    // Without a block, oldSize names the kind of object to be made, not a size.
    const std::size_t held = block ? oldSize : 0;
    if (newSize == 0) {
        std::free(block);
        limits.m_Bytes -= held;
        return nullptr;
    }
    // held is part of m_Bytes, so m_Bytes - held cannot wrap.
    if (newSize > held && limits.m_Running
        && (newSize > kMemoryBytes || limits.m_Bytes - held > kMemoryBytes - newSize)) {
        // Lua collects garbage and asks once more before it raises its memory error.
        limits.m_MemoryRefused = true;
        return nullptr;
    }
    void* grown = std::realloc(block, newSize);
    if (!grown)
        return nullptr;
    limits.m_Bytes = limits.m_Bytes - held + newSize;
    if (limits.m_Bytes > limits.m_PeakBytes)
        limits.m_PeakBytes = limits.m_Bytes;
    return grown;
}

void ScriptLimits::CountHook(lua_State* L, lua_Debug* ar)
{
    void* ud = nullptr;
    lua_getallocf(L, &ud);
    auto& limits = *static_cast<ScriptLimits*>(ud);
    if (!limits.m_Running)
        return;
    if (limits.m_Instructions <= kInstructionsPerRun) {
        limits.m_Instructions += kCountInterval;
        if (limits.m_Instructions > limits.m_MostInstructions)
            limits.m_MostInstructions = limits.m_Instructions;
        if (limits.m_Instructions <= kInstructionsPerRun)
            return;
        // From here every instruction fails, so that a script catching the error with pcall
        // fails again at its next instruction outside the pcall.
        lua_sethook(L, &CountHook, LUA_MASKCOUNT, 1);
    }
    lua_getinfo(L, "Sl", ar);
    lua_pushfstring(L, "%s:%d: the script ran more than %d instructions without pausing", ar->short_src,
                    ar->currentline, static_cast<int>(kInstructionsPerRun));
    lua_error(L);
}

ScriptLimits::Run::Run(ScriptLimits& limits, lua_State* L)
    : m_Limits(limits)
{
    m_Limits.m_Running = true;
    m_Limits.m_MemoryRefused = false;
    m_Limits.m_Instructions = 0;
    // A thread that ran out of instructions before counts from the start again.
    lua_sethook(L, &CountHook, LUA_MASKCOUNT, kCountInterval);
}

ScriptLimits::Run::~Run() { m_Limits.m_Running = false; }

void ScriptLimits::ExplainFailure(lua_State* L, int status) const
{
    if (status != LUA_ERRMEM || !m_MemoryRefused)
        return;
    lua_pop(L, 1);
    lua_pushfstring(L, "not enough memory: talk scripts may hold at most %d MiB", static_cast<int>(kMemoryBytes >> 20));
}
