#include "talk/ScriptLimits.hpp"

#include "platform/Log.hpp"
#include "platform/OsServices.hpp"
#include "platform/QuitSignal.hpp"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// A level of calls holds at least one stack slot (16 bytes) and one call record (72): in less
// than kMaxCallDepth times this, calls cannot nest that deep.
constexpr std::size_t kLeastBytesPerCall = 64;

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
    m_Shared = false;
    m_SharedStarted = false;
    m_MemoryRefused = false;
    m_HookRaised = false;
    m_HandlerPutOff = false;
    m_Stop = Stop::None;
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

ScriptLimits* ScriptLimits::Of(lua_State* L)
{
    void* ud = nullptr;
    if (lua_getallocf(L, &ud) != &Allocate)
        return nullptr;
    return static_cast<ScriptLimits*>(ud);
}

void ScriptLimits::Count(long long instructions)
{
    m_Instructions += instructions;
    if (m_Instructions > m_MostInstructions)
        m_MostInstructions = m_Instructions;
}

ScriptLimits::Stop ScriptLimits::Check() const
{
    if (platform::QuitSignalled())
        return Stop::Quit;
    if (m_Instructions > kInstructionsPerRun)
        return Stop::Instructions;
    const auto limit = std::chrono::duration_cast<std::chrono::microseconds>(m_TimeBound.perRun);
    if (m_TimeBound.processorMicroseconds)
        return m_TimeBound.processorMicroseconds() - m_RunProcessorStart > limit.count() ? Stop::Time : Stop::None;
    // A thread's processor time never runs ahead of the clock, and the clock costs far less to read.
    if (std::chrono::steady_clock::now() - m_RunStart > limit
        && platform::os::ThreadCpuMicroseconds() - m_RunProcessorStart > limit.count())
        return Stop::Time;
    return Stop::None;
}

void ScriptLimits::StopRun(lua_State* L, Stop reason)
{
    m_Stop = reason;
    lua_sethook(L, &CountHook, LUA_MASKCOUNT, 1);
}

void ScriptLimits::RaiseStop(lua_State* L, int level, const char* call)
{
    {
        // The message is the host's: a state at its memory bound must still be told why it stops.
        const HostSection host(*this);
        luaL_where(L, level);
        const char* where = lua_tostring(L, -1);
        const int limit = static_cast<int>(kInstructionsPerRun);
        switch (m_Stop) {
        case Stop::Quit:
            lua_pushfstring(L, "%sthe script was stopped: the game is quitting", where);
            break;
        case Stop::Time:
            lua_pushfstring(L, "%sthe script ran for more than %d ms of processor time without pausing", where,
                            static_cast<int>(m_TimeBound.perRun.count()));
            break;
        default:
            if (call)
                lua_pushfstring(L, "%s%s would run the script past %d instructions without pausing", where, call, limit);
            else
                lua_pushfstring(L, "%sthe script ran more than %d instructions without pausing", where, limit);
            break;
        }
        lua_remove(L, -2);
    }
    lua_error(L);
    std::abort(); // not reached: lua_error does not return
}

void ScriptLimits::CountHook(lua_State* L, lua_Debug*)
{
    ScriptLimits* limits = Of(L);
    if (!limits || !limits->m_Running)
        return;
    if (limits->m_Stop == Stop::None) {
        limits->Count(kCountInterval);
        const Stop reason = limits->Check();
        if (reason == Stop::None) {
            // A guard on top of the deepest level only passes an error on.
            if (limits->TooDeep(L) && !InHandlerGuard(L))
                limits->RaiseStackOverflow(L);
            return;
        }
        limits->StopRun(L, reason);
    }
    // A message handler's guard passes the error on in a few instructions; the stop's error is
    // raised again at the next instruction after it.
    if (InHandlerGuard(L))
        return;
    // Raised inside the hook, where the hooks are off: a message handler would run unbounded
    // here, so the protected calls that scripts have run none once the run is stopped. Level 0
    // is the script function at its instruction.
    limits->RaiseStop(L, 0, nullptr);
}

bool ScriptLimits::TooDeep(lua_State* L) const
{
    if (m_Bytes < kLeastBytesPerCall * kMaxCallDepth)
        return false;
    lua_Debug ar {};
    // Levels 0 to depth - 1 exist.
    return lua_getstack(L, kMaxCallDepth, &ar) != 0;
}

void ScriptLimits::RaiseStackOverflow(lua_State* L)
{
    {
        // The script is told of its recursion, not of the memory that the message would take.
        const HostSection host(*this);
        luaL_where(L, 0);
        lua_pushliteral(L, "stack overflow");
        lua_concat(L, 2);
    }
    // Raised inside the hook, where an xpcall's handler may not run: see MessageHandlerMayRun.
    m_HookRaised = true;
    lua_error(L);
    std::abort(); // not reached: lua_error does not return
}

bool ScriptLimits::InHandlerGuard(lua_State* L)
{
    lua_Debug ar {};
    if (!lua_getstack(L, 0, &ar) || !lua_getinfo(L, "f", &ar))
        return false;
    bool guard = false;
    if (lua_getupvalue(L, -1, 1)) {
        guard = lua_tocfunction(L, -1) == &MessageHandlerMayRun;
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return guard;
}

void ScriptLimits::Charge(lua_State* L, lua_Unsigned instructions, const char* call)
{
    ScriptLimits* limits = Of(L);
    if (!limits || !limits->m_Running)
        return;
    const char* overBy = nullptr;
    if (limits->m_Stop == Stop::None) {
        const auto left = static_cast<lua_Unsigned>(std::max(0LL, kInstructionsPerRun - limits->m_Instructions));
        if (instructions > left) {
            limits->StopRun(L, Stop::Instructions);
            overBy = call;
        } else {
            const long long before = limits->m_Instructions;
            limits->Count(static_cast<long long>(instructions));
            if (before / kCountInterval == limits->m_Instructions / kCountInterval)
                return;
            const Stop reason = limits->Check();
            if (reason == Stop::None)
                return;
            limits->StopRun(L, reason);
        }
    }
    // Level 1: where the script called the library function.
    limits->RaiseStop(L, 1, overBy);
}

int ScriptLimits::MessageHandlerMayRun(lua_State* L)
{
    ScriptLimits* limits = Of(L);
    bool may = true;
    if (limits && limits->m_Running) {
        if (limits->m_Stop != Stop::None)
            may = false;
        else if (std::exchange(limits->m_HookRaised, false)) {
            limits->m_HandlerPutOff = true;
            may = false;
        }
    }
    lua_pushboolean(L, may);
    return 1;
}

bool ScriptLimits::TakePutOffHandler(lua_State* L)
{
    ScriptLimits* limits = Of(L);
    if (!limits)
        return false;
    limits->m_HookRaised = false;
    return std::exchange(limits->m_HandlerPutOff, false);
}

ScriptLimits::Run::Run(ScriptLimits& limits, lua_State* L)
    : m_Limits(limits)
{
    m_Limits.m_Running = true;
    m_Limits.m_MemoryRefused = false;
    m_Limits.m_HookRaised = false;
    m_Limits.m_HandlerPutOff = false;
    if (m_Limits.m_Shared && m_Limits.m_SharedStarted)
        return;
    m_Limits.m_SharedStarted = m_Limits.m_Shared;
    m_Limits.m_Stop = Stop::None;
    m_Limits.m_Instructions = 0;
    m_Limits.m_TimeBound = g_ScriptTimeBound;
    m_Limits.m_RunStart = std::chrono::steady_clock::now();
    m_Limits.m_RunProcessorStart = m_Limits.m_TimeBound.processorMicroseconds
        ? m_Limits.m_TimeBound.processorMicroseconds()
        : platform::os::ThreadCpuMicroseconds();
    // A thread that was stopped before counts from the start again.
    lua_sethook(L, &CountHook, LUA_MASKCOUNT, kCountInterval);
}

ScriptLimits::Run::~Run() { m_Limits.m_Running = false; }

ScriptLimits::SharedRun::SharedRun(ScriptLimits& limits)
    : m_Limits(limits)
{
    m_Limits.m_Shared = true;
    m_Limits.m_SharedStarted = false;
}

ScriptLimits::SharedRun::~SharedRun() { m_Limits.m_Shared = false; }

void ScriptLimits::ExplainFailure(lua_State* L, int status) const
{
    if (status != LUA_ERRMEM || !m_MemoryRefused)
        return;
    lua_pop(L, 1);
    lua_pushfstring(L, "not enough memory: talk scripts may hold at most %d MiB", static_cast<int>(kMemoryBytes >> 20));
}
