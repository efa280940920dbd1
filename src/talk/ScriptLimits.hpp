// The bounds a talk script runs within, so that a broken or hostile script ends with an error
// report instead of holding the game: the memory its Lua state may take, the instructions one
// run (a start-up script, one resume of a talk) may execute, and no finalizers of its own (a
// __gc runs with Lua's hooks off, where nothing could stop it, and at shutdown). It bounds Lua's
// own memory only; what the script API makes on the C++ side is the API's.
#pragma once

#include <lua.hpp>

#include <cstddef>

class ScriptLimits
{
public:
    // Far above what the talk scripts need: the demo talk's state (start-up scripts, charas and
    // the whole demo talk) holds at most 80 KB, and its longest run is 220 instructions. Ten
    // million instructions take tens of milliseconds, long enough to be a hitch on screen.
    static constexpr std::size_t kMemoryBytes = 32u << 20;
    static constexpr long long kInstructionsPerRun = 10'000'000;
    // The instruction count is checked every this many instructions.
    static constexpr int kCountInterval = 1000;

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

    // After the last run on L failed with status: a memory error that the limit caused gets a
    // message saying so, in place of Lua's own, on top of L's stack.
    void ExplainFailure(lua_State* L, int status) const;

    std::size_t BytesInUse() const { return m_Bytes; }
    // The most the state held at once, and the most instructions one run took (about: counted in
    // steps of kCountInterval), since the state was made.
    std::size_t PeakBytes() const { return m_PeakBytes; }
    long long MostInstructionsInARun() const { return m_MostInstructions; }

private:
    static void* Allocate(void* ud, void* block, std::size_t oldSize, std::size_t newSize);
    static void CountHook(lua_State* L, lua_Debug* ar);

    std::size_t m_Bytes = 0;
    std::size_t m_PeakBytes = 0;
    bool m_Running = false;
    bool m_MemoryRefused = false;
    long long m_Instructions = 0;
    long long m_MostInstructions = 0;
};
