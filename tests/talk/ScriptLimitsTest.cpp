// The bounds of the talk scripts: a start-up script that runs for ever, eats memory, leaves a
// finalizer that would never return, keeps a library function looping in C or hides its loop in
// a message handler, a metamethod or a comparator ends with its error report, also when it
// catches its own errors; the talk system then comes up without a script state and shuts down.
// A talk that breaks a bound or recurses without end fails alone and the next talk runs, and
// still waits inside its protected calls, where a stack overflow's handler runs after a wait as
// well; a skip is one run. The library functions that count their work give what the
// libraries' own give, and a talk script gives what the same code gives in a coroutine of a plain
// Lua state.
#include "TalkScriptSupport.hpp"
#include "talk/ScriptLimits.hpp"

#include <lualib.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdint>
#include <string>

namespace {

using namespace talktest;

const std::string kTooLong =
    "the script ran more than " + std::to_string(ScriptLimits::kInstructionsPerRun) + " instructions without pausing";

// What a library function's own work going over the count says.
std::string TooMuchFor(const char* call)
{
    return std::string(call) + " would run the script past " + std::to_string(ScriptLimits::kInstructionsPerRun)
        + " instructions without pausing";
}

// A snippet runs as the body of a function whose results the chunk keeps in `outcome`; the same
// chunk, under the same name, runs as a talk script and in a coroutine of a plain Lua state, so
// that the positions in messages read alike.
constexpr char kCaseScript[] = "talk/script/case.lua";

std::string CaseChunk(const std::string& snippet)
{
    return "local function case()\n" + snippet + "\nend\noutcome = table.pack(case())\n";
}

// A value as the comparison shows it: its type, and its text unless that is an address.
std::string DescribeValue(lua_State* L, int index)
{
    const int type = lua_type(L, index);
    std::string text = lua_typename(L, type);
    if (type == LUA_TNIL || type == LUA_TBOOLEAN || type == LUA_TNUMBER || type == LUA_TSTRING) {
        text += lua_isinteger(L, index) ? " (integer) " : " ";
        text += luaL_tolstring(L, index, nullptr);
        lua_pop(L, 1);
    }
    return text;
}

// What the chunk kept in `outcome`.
std::string DescribeOutcome(lua_State* L)
{
    if (lua_getglobal(L, "outcome") != LUA_TTABLE) {
        lua_pop(L, 1);
        return "no outcome";
    }
    lua_getfield(L, -1, "n");
    const lua_Integer n = lua_tointeger(L, -1);
    lua_pop(L, 1);
    std::string text = "returns";
    for (lua_Integer i = 1; i <= n; ++i) {
        lua_geti(L, -1, i);
        text += " | " + DescribeValue(L, -1);
        lua_pop(L, 1);
    }
    lua_pop(L, 1);
    return text;
}

// An error the chunk did not catch, as the talk's report shows it (a message that is neither a
// string nor a number shows as nothing).
std::string DescribeUncaught(const std::string& message) { return "raises " + message; }

// The snippet in a coroutine of a plain Lua state with the standard libraries.
std::string RunInStockLua(const std::string& snippet)
{
    const std::string chunk = CaseChunk(snippet);
    lua_State* L = luaL_newstate();
    luaL_openlibs(L);
    lua_State* thread = lua_newthread(L);
    int status = luaL_loadbufferx(thread, chunk.data(), chunk.size(), (std::string("@") + kCaseScript).c_str(), "t");
    if (status == LUA_OK)
        status = lua_resume(thread, nullptr, 0);
    std::string given;
    if (status == LUA_OK)
        given = DescribeOutcome(L);
    else if (status == LUA_YIELD)
        given = "yields";
    else
        given = DescribeUncaught(lua_type(thread, -1) == LUA_TSTRING || lua_type(thread, -1) == LUA_TNUMBER
                                     ? lua_tostring(thread, -1)
                                     : "");
    lua_close(L);
    return given;
}

// Each bound is seen on its own: the time a run may take is set so far off that no row reaches
// it before the bound the row is about, however slow or busy the machine (a sanitizer build
// beside other builds takes seconds of processor time where the count allows a fraction of one).
// The time bound is seen alone with a processor clock the test drives.
class ScriptLimitsTest : public TalkScriptFixture
{
protected:
    void SetUp() override
    {
        TalkScriptFixture::SetUp();
        g_ScriptTimeBound.perRun = std::chrono::hours(1);
    }

    bool Finished() { return ADVManager::GetInstance()->IsFinished(); }

    // The snippet as a talk script, started in the game's own state.
    std::string RunAsTalk(const std::string& snippet)
    {
        lua_State* L = Talk().LuaState();
        lua_pushnil(L);
        lua_setglobal(L, "outcome");
        // What earlier talks left is not collected within this one's run.
        lua_gc(L, LUA_GCCOLLECT, 0);
        testing::internal::CaptureStdout();
        Start(kCaseScript, CaseChunk(snippet));
        const std::string printed = testing::internal::GetCapturedStdout();
        if (!Finished())
            return "yields";
        const std::string head = "ERROR: ";
        const std::size_t end = printed.find("\n\nBacktrace:\n");
        if (printed.rfind(head, 0) == 0 && end != std::string::npos)
            return DescribeUncaught(printed.substr(head.size(), end - head.size()));
        if (!printed.empty())
            return "prints " + printed;
        return DescribeOutcome(L);
    }
};

// A processor clock that moves on by a step each time it is read: the bounds read it as each run
// starts and at every count interval, so a run's time grows with its instructions alone.
struct SteppedClock
{
    static inline std::int64_t now = 0;
    static inline std::int64_t step = 0;
    static std::int64_t Read() { return now += step; }
};

TEST_F(ScriptLimitsTest, StartUpScriptsThatWouldHangEndWithTheirReport)
{
    const std::string tooLong = "talk/script/regData.lua:2: " + kTooLong;
    const std::string tooBig =
        "not enough memory: talk scripts may hold at most " + std::to_string(ScriptLimits::kMemoryBytes >> 20) + " MiB";
    struct Row
    {
        const char* name;
        const char* source; // regData.lua, after a first line
        std::string printed; // empty: the state is built
    };
    const Row rows[] = {
        {"an endless loop", "while true do end", tooLong},
        {"a loop that catches its errors", "while true do pcall(function() while true do end end) end", tooLong},
        {"a table without end", "local t = {}\nfor i = 1, math.maxinteger do t[i] = {i} end", tooBig},
        {"a text doubled without end", "local s = 'moon'\nwhile true do s = s .. s end", tooBig},
        {"a memory bomb that catches its errors",
         "while true do pcall(function() local t = {} for i = 1, math.maxinteger do t[i] = i end end) end", tooLong},
        {"a finalizer that never returns", "setmetatable({}, {__gc = function() while true do end end})",
         "talk/script/regData.lua:2: setmetatable: a metatable with __gc is not allowed in talk scripts"},
        // Lua marks a table for finalizing only when it gets a metatable that has __gc: one added
        // later is never called, neither by a collection nor when the state closes.
        {"a finalizer added afterwards", "local mt = {}\nlocal t = setmetatable({}, mt)\n"
                                         "mt.__gc = function() while true do end end\nt = nil\ncollectgarbage()",
         ""},
        // The count hook raises the error with Lua's hooks off: a message handler run there
        // would never be stopped.
        {"a message handler that never returns", "xpcall(function() while true do end end, function() while true do end end)",
         tooLong},
        {"a handler that never returns after an error outside the count",
         "xpcall(error, function() while true do end end)", tooLong},
        {"a comparator that never returns, called from C, under such a handler",
         "xpcall(function() table.sort({3, 2, 1}, function() while true do end end) end, function() while true do end end)",
         tooLong},
        {"a metamethod that never returns, called from C, under such a handler",
         "local mt = {__lt = function() while true do end end}\n"
         "xpcall(table.sort, function() while true do end end, {setmetatable({}, mt), setmetatable({}, mt)})",
         "talk/script/regData.lua:3: " + kTooLong},
        // Every error caught costs a C++ exception, far more than the instructions around it.
        {"an error caught at every turn", "while true do pcall(error) end", tooLong},
        {"a move over a range without end", "table.move({}, 1, 1e15, 1, {})",
         "talk/script/regData.lua:2: " + TooMuchFor("table.move")},
        {"values inserted at the front without end", "local t = {}\nfor i = 1, 1e9 do table.insert(t, 1, i) end",
         "talk/script/regData.lua:3: " + TooMuchFor("table.insert")},
        {"a concatenation of values that a library function makes",
         "table.concat(setmetatable({}, {__index = table.concat}), '', 1, 1e15)",
         "talk/script/regData.lua:2: " + TooMuchFor("table.concat")},
        {"a long sort by a library function", "local t = {}\nfor i = 1, 1e6 do t[i] = i end\ntable.sort(t, rawequal)",
         "talk/script/regData.lua:4: " + TooMuchFor("table.sort")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ADVManager::Destroy();
        WriteScript("talk/script/regData.lua", std::string("-- start-up\n") + row.source);
        testing::internal::CaptureStdout();
        zimzimADV& talk = Talk();
        const std::string printed = testing::internal::GetCapturedStdout();
        if (row.printed.empty()) {
            EXPECT_NE(talk.LuaState(), nullptr);
            EXPECT_EQ(printed, "");
        } else {
            EXPECT_EQ(talk.LuaState(), nullptr);
            EXPECT_EQ(printed.rfind("ERROR: " + row.printed + "\n\nBacktrace:\n", 0), 0u) << printed;
        }
        // The talk system shuts down (closing the state runs no script code).
        ADVManager::Destroy();
    }
}

TEST_F(ScriptLimitsTest, TheTimeBoundEndsARunOnItsOwn)
{
    const std::string tooSlow = "the script ran for more than "
        + std::to_string(ScriptLimits::kTimePerRun.count()) + " ms of processor time without pausing";
    struct Row
    {
        const char* name;
        const char* source; // regData.lua, after a first line
        std::int64_t step;  // microseconds the clock moves on at each reading; 0: the real clock
        std::string printed; // empty: the state is built
    };
    const Row rows[] = {
        // Read at every count interval: 20 ms a reading passes the second after 5,000 instructions.
        {"an endless loop", "while true do end", 20'000, "talk/script/regData.lua:2: " + tooSlow},
        {"a loop that catches its errors", "while true do pcall(error) end", 20'000,
         "talk/script/regData.lua:2: " + tooSlow},
        {"a short run within the time", "for i = 1, 1000 do end", 20'000, ""},
        // Each comparison of two equal texts of 4 MiB walks both: few instructions, much time, so
        // on the thread's own clock nothing but the time can end it.
        {"texts of megabytes compared without end",
         "local a, b = 'x', 'x'\nfor i = 1, 22 do a = a .. a b = b .. b end\nwhile true do local same = a == b end", 0,
         "talk/script/regData.lua:4: " + tooSlow},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ADVManager::Destroy();
        g_ScriptTimeBound = {};
        SteppedClock::step = row.step;
        if (row.step != 0)
            g_ScriptTimeBound.processorMicroseconds = &SteppedClock::Read;
        WriteScript("talk/script/regData.lua", std::string("-- start-up\n") + row.source);
        testing::internal::CaptureStdout();
        zimzimADV& talk = Talk();
        const std::string printed = testing::internal::GetCapturedStdout();
        if (row.printed.empty()) {
            EXPECT_NE(talk.LuaState(), nullptr);
            EXPECT_EQ(printed, "");
        } else {
            EXPECT_EQ(talk.LuaState(), nullptr);
            EXPECT_EQ(printed.rfind("ERROR: " + row.printed + "\n\nBacktrace:\n", 0), 0u) << printed;
        }
        ADVManager::Destroy();
    }
}

TEST_F(ScriptLimitsTest, ATalkThatRunsForEverFailsAloneAndTheStateGoesOn)
{
    WriteScript("talk/script/regData.lua", "count = 0");
    testing::internal::CaptureStdout();
    Start("talk/script/spin.lua", "count = 1\nwhile true do count = count + 1 end");
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find("ERROR: talk/script/spin.lua:2: the script ran more than"), std::string::npos) << printed;
    EXPECT_TRUE(ADVManager::GetInstance()->IsFinished());
    EXPECT_FALSE(Talk().HasScriptThread());
    EXPECT_GT(Global("count"), 1000.0);

    // The next talk runs with a whole count of its own.
    Start("talk/script/next.lua", "for i = 1, 1000 do count = i end");
    EXPECT_EQ(Global("count"), 1000.0);
    EXPECT_TRUE(ADVManager::GetInstance()->IsFinished());
}

TEST_F(ScriptLimitsTest, HostileTalksFailAloneAndTheNextTalkRuns)
{
    const std::string at = "talk/script/hostile.lua:1: ";
    struct Row
    {
        const char* name;
        const char* firstLine;
        std::string printed;
    };
    const Row rows[] = {
        {"a message handler that never returns",
         "xpcall(function() while true do end end, function() while true do end end)", at + kTooLong},
        {"a move over a range without end", "table.move({}, 1, 1e15, 1, {})", at + TooMuchFor("table.move")},
        {"values inserted at the front without end", "local t = {} for i = 1, 1e9 do table.insert(t, 1, i) end",
         at + TooMuchFor("table.insert")},
        {"an error caught at every turn", "while true do pcall(error) end", at + kTooLong},
        {"a recursion without end", "local function f() return 1 + f() end f()", at + "stack overflow"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        testing::internal::CaptureStdout();
        Start("talk/script/hostile.lua", std::string(row.firstLine) + "\nreached = true");
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed.rfind("ERROR: " + row.printed + "\n\nBacktrace:\n", 0), 0u) << printed;
        EXPECT_TRUE(Finished());
        EXPECT_FALSE(Talk().HasScriptThread());
        EXPECT_EQ(Global("reached"), 0.0);

        // The next talk waits, is resumed and reaches its end.
        Start("talk/script/next.lua", "step = 1\ng_ADVObject:wait(1)\nstep = 2");
        EXPECT_EQ(Global("step"), 1.0);
        EXPECT_FALSE(Finished());
        Frames(3);
        EXPECT_EQ(Global("step"), 2.0);
        EXPECT_TRUE(Finished());
    }
}

TEST_F(ScriptLimitsTest, ASkipIsOneRun)
{
    // Each step stays far within the count of a run; a skip takes them all in one frame.
    Start("talk/script/long.lua", "steps = 0\nwhile true do\n  for i = 1, 200000 do end\n  steps = steps + 1\n"
                                  "  g_ADVObject:wait(1)\nend");
    Frames(6);
    EXPECT_GE(Global("steps"), 3.0) << "resumed frame by frame, the talk goes on";
    testing::internal::CaptureStdout();
    Tap(kKeySkip);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed.rfind("ERROR: talk/script/long.lua:3: " + kTooLong + "\n\nBacktrace:\n", 0), 0u) << printed;
    EXPECT_TRUE(Finished());
    EXPECT_LT(Global("steps"), 60.0);
}

TEST_F(ScriptLimitsTest, ATalkWaitsInsideItsProtectedCalls)
{
    Start("talk/script/p.lua", "local adv = g_ADVObject\nlocal ok = pcall(adv.wait, adv, 1)\nstep = ok and 1 or -1\n"
                               "local _, result = xpcall(function() adv:wait(1) return 2 end, print)\nstep = result");
    EXPECT_EQ(Global("step"), 0.0);
    Frames(3);
    EXPECT_EQ(Global("step"), 1.0);
    EXPECT_FALSE(Finished());
    Frames(3);
    EXPECT_EQ(Global("step"), 2.0);
    EXPECT_TRUE(Finished());

    // After a wait, a stack overflow's handler still runs once the error has reached its xpcall.
    Start("talk/script/deep.lua",
          "local adv = g_ADVObject\n"
          "local function loop(n) return 1 + loop(n) end\n"
          "handled = select(2, xpcall(function() adv:wait(1) return loop(1) end, function(m) return 'handled: ' .. m end))");
    Frames(3);
    EXPECT_TRUE(Finished());
    lua_State* L = Talk().LuaState();
    lua_getglobal(L, "handled");
    EXPECT_STREQ(lua_tostring(L, -1), "handled: talk/script/deep.lua:2: stack overflow");
    lua_pop(L, 1);
}

// What a chunk gave: its results, or its error, as text.
std::string RunChunk(lua_State* L, const std::string& source)
{
    const int top = lua_gettop(L);
    int status = luaL_loadbufferx(L, source.data(), source.size(), "=case", "t");
    if (status == LUA_OK)
        status = lua_pcall(L, 0, LUA_MULTRET, 0);
    std::string given = status == LUA_OK ? "results:" : "error:";
    for (int i = top + 1; i <= lua_gettop(L); ++i) {
        given += std::string(" ") + luaL_tolstring(L, i, nullptr);
        lua_pop(L, 1);
    }
    lua_settop(L, top);
    return given;
}

TEST_F(ScriptLimitsTest, TheCountedLibraryFunctionsGiveWhatTheLibrariesGive)
{
    // Results, what metamethods see, and errors with their wording and place.
    const char* cases[] = {
        "local t = {1, 2, 3} table.insert(t, 4) table.insert(t, 1, 0) table.insert(t, 3, 'x') "
        "return table.concat(t, ',')",
        "local t = {1} table.insert(t, 2, 9) return t[2], #t",
        "table.insert({}, 1, 2, 3)",
        "table.insert({})",
        "table.insert({1}, 0, 1)",
        "table.insert({1}, 3, 1)",
        "table.insert({1}, 'x', 1)",
        "table.insert({1}, 1.5, 1)",
        "table.insert(nil, 1)",
        "table.insert('abc', 1)",
        "local log = {} local p = setmetatable({}, {__len = function() return 3 end, "
        "__index = function(t, k) return k * 10 end, "
        "__newindex = function(t, k, v) log[#log + 1] = k .. '=' .. tostring(v) end}) "
        "table.insert(p, 2, 'v') table.remove(p, 1) table.remove(p) table.move(p, 1, 3, 2) "
        "return table.concat(log, ' '), table.concat(p, ',', 1, 3), table.unpack(p)",
        "local t = {1, 2, 3} return table.remove(t), table.remove(t, 1), #t, t[1]",
        "local t = {} return table.remove(t), table.remove(t, 0), table.remove(t, 1), #t",
        "local t = {1, 2} return table.remove(t, 3), #t",
        "table.remove({1, 2}, 4)",
        "table.remove({1, 2}, -1)",
        "table.remove({}, 'x')",
        "table.remove(nil)",
        "return table.concat(table.move({1, 2, 3, 4, 5}, 2, 5, 1), ',')",
        "return table.concat(table.move({1, 2, 3, 4, 5}, 1, 4, 2), ',')",
        "return table.concat(table.move({1, 2, 3}, 1, 3, 3, {7, 8}), ',')",
        "return #table.move({1, 2}, 3, 1, 1, {})",
        "table.move({}, math.mininteger, 1, 1)",
        "table.move({}, 1, math.maxinteger, 2)",
        "table.move({1}, 1, 1, 1, 5)",
        "table.move(nil, 1, 1, 1)",
        "table.move({}, 'a', 1, 1)",
        "table.move({}, 1, 2)",
        "return table.concat({1, 2.5, 'x'})",
        "return table.concat({1, 2, 3}, ', ', 2)",
        "return table.concat({1, 2, 3}, '-', 2, 3)",
        "return table.concat({}, 'x', 5, 1)",
        "return table.concat({'a', 'b'}, 0)",
        "table.concat({1, {}, 3})",
        "table.concat({1}, '', 1, 3)",
        "table.concat({1, 2}, {})",
        "table.concat(nil)",
        "return table.unpack({1, 2, 3})",
        "return table.unpack({1, 2, 3}, 2)",
        "return table.unpack({1, 2, 3}, 2, 5)",
        "return select('#', table.unpack({}, 3, 1))",
        "return table.unpack('abc', 1, 0)",
        "table.unpack({}, 1, 1e7)",
        "table.unpack({}, math.mininteger, math.maxinteger)",
        "table.unpack(nil)",
        "table.unpack({}, 1, 'x')",
        "local t = {5, 1, 4, 2, 3} table.sort(t) return table.concat(t, ',')",
        "local t = {'b', 'c', 'a'} table.sort(t, function(a, b) return a > b end) return table.concat(t, ',')",
        "table.sort({3, 1, 2}, 5)",
        "table.sort({1, 'x', 3})",
        "table.sort(nil)",
        "return pcall(error, 'x')",
        "return pcall(error)",
        "pcall()",
        "return pcall(5)",
        "return pcall(function(...) return ... end, 1, 2, 3)",
        "return pcall(pcall, error, 'e')",
        "return xpcall(error, function(m) return 'h:' .. m end, 'x')",
        "return xpcall(function(a, b) return a + b end, print, 2, 3)",
        "return xpcall(error, function(m) error('again') end, 'x')",
        "return xpcall(function() local x = nil; return x.y end, function(m) return 'caught ' .. m end)",
        "xpcall(error)",
    };
    lua_State* library = luaL_newstate();
    for (const luaL_Reg& open : {luaL_Reg {"_G", luaopen_base}, luaL_Reg {LUA_TABLIBNAME, luaopen_table},
                                 luaL_Reg {LUA_MATHLIBNAME, luaopen_math}}) {
        luaL_requiref(library, open.name, open.func, 1);
        lua_pop(library, 1);
    }
    lua_State* talk = Talk().LuaState();
    ASSERT_NE(talk, nullptr);
    for (const char* source : cases)
        EXPECT_EQ(RunChunk(talk, source), RunChunk(library, source)) << source;
    lua_close(library);
}

TEST_F(ScriptLimitsTest, TalkScriptsGiveWhatStockLuaGives)
{
    WriteScript("talk/script/.keep", "");
    ASSERT_EQ(::mkfifo((Folder() / "game/data/talk/script/fifo.lua").c_str(), 0600), 0);
    struct Row
    {
        const char* what;
        const char* snippet;
        // Where the talk refuses by design what stock Lua does (reading a FIFO, on which stock Lua
        // would wait for a writer), what the talk gives instead; stock Lua is then not asked.
        const char* talkGives = nullptr;
    };
    const Row rows[] = {
        // Positions are checked as signed numbers: a length of the largest integer wraps to the
        // smallest when one is added.
        {"insert at 3 when __len is negative",
         "local p = setmetatable({}, {__len = function() return -5 end})\n"
         "local ok, m = pcall(table.insert, p, 3, 'x') return ok, m, rawget(p, 3)"},
        {"insert at 3 when __len is the largest integer",
         "local p = setmetatable({}, {__len = function() return math.maxinteger end})\n"
         "local ok, m = pcall(table.insert, p, 3, 'x') return ok, m, rawget(p, 3)"},
        {"remove at 3 when __len is negative",
         "local p = setmetatable({}, {__len = function() return -5 end})\n"
         "p[3] = 'kept' local ok, m = pcall(table.remove, p, 3) return ok, m, rawget(p, 3)"},
        {"remove at 3 when __len is the largest integer",
         "local p = setmetatable({}, {__len = function() return math.maxinteger end})\n"
         "p[3] = 'kept' local ok, m = pcall(table.remove, p, 3) return ok, m, rawget(p, 3)"},
        {"concat names a bad index as a 32-bit integer",
         "return select(2, pcall(table.concat, {}, '', 2^32 + 5, 2^32 + 6)),\n"
         "  select(2, pcall(table.concat, {}, '', 2^31, 2^31)), select(2, pcall(table.concat, {1, {}}))"},
        // Errors that stock Lua raises before the work starts are raised before it is counted.
        {"remove at 1 when __len is the largest integer",
         "local p = setmetatable({}, {__len = function() return math.maxinteger end})\nreturn pcall(table.remove, p, 1)"},
        {"concat to the largest integer stops at the first missing value",
         "return pcall(table.concat, {}, '', 1, math.maxinteger)"},
        {"moves too long to finish fail at their first write",
         "local function move(f, e, t)\n"
         "  local read, written\n"
         "  local a = setmetatable({}, {__index = function(_, k) read = k end,\n"
         "                              __newindex = function(_, k) written = k error() end})\n"
         "  local ok, m = pcall(table.move, a, f, e, t)\n"
         "  return tostring(ok) .. ' ' .. tostring(m) .. ' ' .. read .. ' ' .. written\n"
         "end\n"
         "return move(1, math.maxinteger, 0), move(0, math.maxinteger - 1, 1), move(math.mininteger, -2, -5),\n"
         "  move(math.mininteger + 1, -1, 1)"},
        // A call counts what it does: about what a script doing the same would count.
        {"values unpacked within the count", "local n = 0\n"
                                             "for k = 1, 12 do n = n + select('#', table.unpack({}, 1, 100000)) end\n"
                                             "return n"},
        {"sort reads the length once",
         "local calls = 0\n"
         "local t = setmetatable({3, 2, 1}, {__len = function() calls = calls + 1 return calls == 1 and 3 or 2 end})\n"
         "table.sort(t) return rawget(t, 1), rawget(t, 2), rawget(t, 3), calls"},
        {"sort reads, writes and compares in the library's order",
         "local log, data = {}, {}\n"
         "for i = 1, 120 do data[i] = (i * 37) % 101 end\n"
         "local p = setmetatable({}, {__len = function() return 120 end,\n"
         "  __index = function(_, k) log[#log + 1] = 'r' .. k return data[k] end,\n"
         "  __newindex = function(_, k, v) log[#log + 1] = 'w' .. k .. '=' .. v data[k] = v end})\n"
         "table.sort(p, function(a, b) log[#log + 1] = a .. '<' .. b return a < b end)\n"
         "return #log, table.concat(log, ' '), table.concat(data, ',')"},
        // A comparator that fixes each value only as it is compared makes every partition
        // lopsided, which has both sorts draw their pivots (the library's from the clock).
        {"sort under an adversary",
         "local n, solid, candidate, value = 400, 0, 0, {}\n"
         "local items = {}\n"
         "for i = 1, n do items[i] = i value[i] = n end\n"
         "local function less(x, y)\n"
         "  if value[x] == n and value[y] == n then\n"
         "    local frozen = x == candidate and x or y\n"
         "    value[frozen] = solid solid = solid + 1\n"
         "  end\n"
         "  if value[x] == n then candidate = x elseif value[y] == n then candidate = y end\n"
         "  return value[x] < value[y]\n"
         "end\n"
         "table.sort(items, less)\n"
         "for i = 2, n do if not less(items[i - 1], items[i]) then return 'out of order at', i end end\n"
         "return #items"},
        // A recursion without end ends with Lua's stack overflow, not with the memory bound, and
        // a message handler sees it.
        {"stack overflow under xpcall", "local function loop(a, b) return 1 + loop(a, b) end\n"
                                        "return xpcall(loop, function(m) return 'handled: ' .. m end)"},
        {"stack overflow under pcall", "local function loop(a, b) return 1 + loop(a, b) end\nreturn pcall(loop)"},
        {"a handler that overflows as well", "local function loop(a, b) return 1 + loop(a, b) end\n"
                                             "return xpcall(loop, loop)"},
        // The guard around a message handler takes no C call level of its own.
        {"a handler that errors runs until error in error handling",
         "local calls = 0\n"
         "local ok, m = xpcall(error, function(m) calls = calls + 1 error(m) end, 'x') return ok, m, calls"},
        {"C stack overflow in a handler names its place",
         "local seen, list = {}, {}\n"
         "local function handler(m)\n"
         "  if not seen[m] then seen[m] = true list[#list + 1] = m end\n"
         "  local x = nil + 1\n"
         "end\n"
         "local ok, m = xpcall(error, handler, 'x') return ok, m, table.concat(list, ' / ')"},
        {"a handler sees any error value and gives one result",
         "local function handler(m) return type(m), m end\n"
         "return select(2, xpcall(error, handler, {})), select(2, xpcall(error, handler, 42)),\n"
         "  select('#', xpcall(error, handler)), xpcall(function(...) return ... end, handler, 1, nil, 3)"},
        {"xpcall nests as deep as C allows",
         "local function f() return xpcall(f, function(m) return 'handled: ' .. m end) end\n"
         "local results = table.pack(f()) return results.n, results[results.n - 1], results[results.n]"},
        // The sort calls comparators itself, taking no C call level of its own.
        {"comparators nest sorts as deep as C allows",
         "local depth = 0\n"
         "local function less(a, b) depth = depth + 1 table.sort({2, 1}, less) return a < b end\n"
         "local ok, m = pcall(table.sort, {2, 1}, less) return ok, m, depth"},
        {"an invalid order function is named where sort was called",
         "table.sort({5, 4, 3, 2, 1}, function() return true end)"},
        // Files the talk does not read are refused with the reason.
        {"loadfile and dofile of a FIFO and a device",
         "local f, m = loadfile('talk/script/fifo.lua') return f, m, pcall(dofile, '/dev/null')",
         "returns | nil nil | string Error: cannot fopen talk/script/fifo.lua: not a regular file (a FIFO)"
         " | boolean false | string Error: cannot fopen /dev/null: not a regular file (a character device)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string expected = row.talkGives ? std::string(row.talkGives) : RunInStockLua(row.snippet);
        EXPECT_EQ(RunAsTalk(row.snippet), expected) << row.snippet;
    }
}

} // namespace
