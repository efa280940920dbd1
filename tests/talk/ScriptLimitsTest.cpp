// The bounds of the talk scripts: a start-up script that runs for ever, eats memory, leaves a
// finalizer that would never return or hides its loop in a message handler, a metamethod or a
// comparator ends with its error report, also when it catches its own errors; the talk system
// then comes up without a script state and shuts down. A talk that runs for ever fails alone and
// the state goes on; a talk still waits inside its protected calls.
#include "TalkScriptSupport.hpp"
#include "platform/OsServices.hpp"
#include "talk/ScriptLimits.hpp"

#include <cstdint>
#include <string>

namespace {

using namespace talktest;

// Far above the processor time any row takes (a second for the slowest); only there to tell a
// bound that holds from one that does not. Processor time, which a busy machine does not stretch.
constexpr double kSanityBoundSeconds = 5.0;

// The processor time this thread has used since the timer was made.
struct ProcessorTimer
{
    std::int64_t start = platform::os::ThreadCpuMicroseconds();
    double Seconds() const { return static_cast<double>(platform::os::ThreadCpuMicroseconds() - start) / 1e6; }
};

const std::string kTooLong =
    "the script ran more than " + std::to_string(ScriptLimits::kInstructionsPerRun) + " instructions without pausing";

class ScriptLimitsTest : public TalkScriptFixture
{
protected:
    bool Finished() { return ADVManager::GetInstance()->IsFinished(); }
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
        // Each comparison of two equal texts of 4 MiB walks both: few instructions, much time.
        {"texts of megabytes compared without end",
         "local a, b = 'x', 'x'\nfor i = 1, 22 do a = a .. a b = b .. b end\nwhile true do local same = a == b end",
         "talk/script/regData.lua:4: the script ran for more than "
             + std::to_string(ScriptLimits::kTimePerRun.count()) + " ms of processor time without pausing"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ADVManager::Destroy();
        WriteScript("talk/script/regData.lua", std::string("-- start-up\n") + row.source);
        testing::internal::CaptureStdout();
        const ProcessorTimer timer;
        zimzimADV& talk = Talk();
        EXPECT_LT(timer.Seconds(), kSanityBoundSeconds);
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
}

} // namespace
