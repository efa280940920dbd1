// The bounds a talk script runs within, so that a broken or hostile script ends with an error
// report instead of holding the game: the memory its Lua state may take, the instructions and the
// time one run (a start-up script, one resume of a talk, a whole skip) may take, the game's
// quit request, and no finalizers of its own (a __gc runs with Lua's hooks off, where nothing
// could stop it, and at shutdown). Library calls that do their work in C count that work as
// instructions while they do it, and no script code runs inside the count hook, where Lua's
// hooks are off. Calls nest only so deep that Lua's "stack overflow", not the memory bound, ends
// a recursion without end. It bounds Lua's own memory only; what the script API makes on the C++
// side is the API's.
#pragma once

#include <lua.hpp>

#include <chrono>
#include <cstddef>
#include <cstdint>

class ScriptLimits
{
public:
    // Far above what the talk scripts need: the demo talk's state (start-up scripts, charas and
    // the whole demo talk) holds at most 80 KB, and its longest run is 220 instructions. Ten
    // million instructions take tens of milliseconds, long enough to be a hitch on screen.
    static constexpr std::size_t kMemoryBytes = 32u << 20;
    static constexpr long long kInstructionsPerRun = 10'000'000;
    // For what the count cannot see: instructions that each take long (comparing or joining texts
    // of megabytes) and the script API's own work. Processor time, so that a machine busy with
    // other work does not fail a script; the demo's start-up scripts, the longest runs it has,
    // take a few milliseconds.
    static constexpr std::chrono::milliseconds kTimePerRun {1000};
    // The time a run may take and the clock that measures it, read as each run starts. The game
    // keeps the defaults; a test sets a bound far off to see the count or the memory bound alone,
    // or a clock of its own to see the time bound alone, whatever the machine's speed.
    struct TimeBound
    {
        std::chrono::milliseconds perRun = kTimePerRun;
        // The processor time used, in microseconds; null: this thread's own.
        std::int64_t (*processorMicroseconds)() = nullptr;
        bool operator==(const TimeBound&) const = default;
    };
    // The count, the clock and the quit request are looked at every this many instructions.
    static constexpr int kCountInterval = 100;
    // An error that a script catches costs as much as this many instructions: unwinding to the
    // protected call is a C++ exception.
    static constexpr long long kCaughtErrorInstructions = 1000;
    // A value that a table function reads or writes in C, or a comparison of a sort, costs as
    // much as one instruction, as the script's own GETTABLE, SETTABLE or LT would. One that calls
    // a function (a metamethod of the table, a sort's comparator, an __lt) costs what the call
    // from C costs: about ten instructions for a Lua function, whose own instructions count as
    // they run; a hundred for a function in C, which counts nothing of what it does.
    static constexpr long long kInstructionsPerValue = 1;
    static constexpr long long kInstructionsPerCall = 10;
    static constexpr long long kInstructionsPerCCall = 100;
    // Calls nest at most this deep, C functions included; deeper, the script gets Lua's own
    // "stack overflow" error. Lua's own limit counts stack slots, a million of them, and with a
    // call record of 72 bytes a level its recursions take far more than kMemoryBytes; this many
    // levels take 0.7 MiB of records, and the stack itself never takes more than 16 MiB. An error
    // report walks every level, each from the top, in a time that grows with the square of the
    // depth: a tenth of a second or two at this one.
    static constexpr int kMaxCallDepth = 10'000;

    ScriptLimits() = default;
    ScriptLimits(const ScriptLimits&) = delete;
    ScriptLimits& operator=(const ScriptLimits&) = delete;

    // A new state that allocates through this record (which must outlive it), with the
    // instruction count hooked in; null when there is no memory for it. Threads made from it
    // take the hook with them.
    lua_State* NewState();
    // Replaces the base library's setmetatable with one that refuses a metatable with a __gc
    // field. Only on a state whose base library is open.
    static void RefuseFinalizers(lua_State* L);
    // Replaces pcall and xpcall by ones that count a caught error and never run a message handler
    // once the run is stopped, and the table library's functions that loop in C by ones that
    // count their work as they go. Only on a state whose base and table libraries are open; host
    // code, not counted.
    static void BoundLibraryCalls(lua_State* L);

    // Counts work that a library call did in C as that many instructions of the run on L. When
    // the run may not go on, stops it and raises its error where the script called; `call` names
    // the library function in the error when its own work is what goes over. The clock and the
    // quit request are looked at as often as the count hook looks, whenever the count passes a
    // multiple of kCountInterval. Does nothing on a state not made by NewState or between runs.
    static void Charge(lua_State* L, lua_Unsigned instructions, const char* call);
    // The guard of an xpcall's message handler calls this (a Lua C function: no arguments, one
    // boolean) as an error passes: whether the script's own handler may run. Not once the run is
    // stopped, where the stop's error may have been raised inside the count hook, with Lua's
    // hooks off and nothing to stop the handler. Not either for the stack overflow that the count
    // hook raises: that handler is put off until the error has reached its xpcall. The count hook
    // lets a function whose first upvalue is this one finish while a stopped run's error passes
    // through it.
    static int MessageHandlerMayRun(lua_State* L);
    // Asked by pcall and xpcall once they caught an error: whether its message handler was put
    // off. Clears what the count hook left for the handler.
    static bool TakePutOffHandler(lua_State* L);

    // While a Run lives, the script code on L counts against the limits; host code between runs
    // (building the state, reporting errors, closing) is never refused memory.
    class Run
    {
    public:
        Run(ScriptLimits& limits, lua_State* L);
        ~Run();
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;

    private:
        ScriptLimits& m_Limits;
    };

    // While a SharedRun lives, the Runs made on these limits count their instructions and time
    // as one run: a skip resumes the script many times within one frame.
    class SharedRun
    {
    public:
        explicit SharedRun(ScriptLimits& limits);
        ~SharedRun();
        SharedRun(const SharedRun&) = delete;
        SharedRun& operator=(const SharedRun&) = delete;

    private:
        ScriptLimits& m_Limits;
    };

    // After the last run on L failed with status: a memory error that the limit caused gets a
    // message saying so, in place of Lua's own, on top of L's stack.
    void ExplainFailure(lua_State* L, int status) const;

    std::size_t BytesInUse() const { return m_Bytes; }
    // The most the state held at once, and the most instructions one run took (about: counted in
    // steps of kCountInterval), since the state was made.
    std::size_t PeakBytes() const { return m_PeakBytes; }
    long long MostInstructionsInARun() const { return m_MostInstructions; }

private:
    // Why a run was stopped.
    enum class Stop
    {
        None,
        Instructions,
        Time,
        Quit,
    };

    static void* Allocate(void* ud, void* block, std::size_t oldSize, std::size_t newSize);
    static void CountHook(lua_State* L, lua_Debug* ar);
    // The limits of a state made by NewState, else null.
    static ScriptLimits* Of(lua_State* L);

    void Count(long long instructions);
    // Why the run must stop now (Stop::None when it may go on).
    Stop Check() const;
    // Stops the run on L: from its next instruction on, every instruction fails, so that a script
    // catching the error fails again at its next instruction outside the protected call.
    void StopRun(lua_State* L, Stop reason);
    // Raises the stop's error with the position of the function at this stack level; call: the
    // library function whose own work went over the count, or null.
    [[noreturn]] void RaiseStop(lua_State* L, int level, const char* call);
    // Inside the count hook: whether the function running is a message handler's guard.
    static bool InHandlerGuard(lua_State* L);
    // Inside the count hook: whether the calls on L nest deeper than kMaxCallDepth. The stack is
    // walked only once the state holds what that many levels must take, so that a script that
    // does not recurse pays nothing for the look.
    bool TooDeep(lua_State* L) const;
    // Raises Lua's stack overflow error where the script is.
    [[noreturn]] void RaiseStackOverflow(lua_State* L);

    // While a HostSection lives inside a run, the state's allocations are the host's, never
    // refused: a message that the host raises into the script must be made even at the bound.
    class HostSection
    {
    public:
        explicit HostSection(ScriptLimits& limits) : m_Limits(limits), m_WasRunning(limits.m_Running)
        {
            m_Limits.m_Running = false;
        }
        ~HostSection() { m_Limits.m_Running = m_WasRunning; }
        HostSection(const HostSection&) = delete;
        HostSection& operator=(const HostSection&) = delete;

    private:
        ScriptLimits& m_Limits;
        bool m_WasRunning;
    };

    std::size_t m_Bytes = 0;
    std::size_t m_PeakBytes = 0;
    bool m_Running = false;
    bool m_Shared = false;
    bool m_SharedStarted = false;
    bool m_MemoryRefused = false;
    // The count hook raised the error now on its way (a stack overflow, not a stop); an xpcall's
    // message handler was put off for it.
    bool m_HookRaised = false;
    bool m_HandlerPutOff = false;
    Stop m_Stop = Stop::None;
    long long m_Instructions = 0;
    long long m_MostInstructions = 0;
    // When the run started, on the clock and in the thread's processor time (microseconds), and
    // the bound it runs within.
    std::chrono::steady_clock::time_point m_RunStart;
    std::int64_t m_RunProcessorStart = 0;
    TimeBound m_TimeBound;
};

extern ScriptLimits::TimeBound& g_ScriptTimeBound; // part of the game's state (game/GameState.hpp)
