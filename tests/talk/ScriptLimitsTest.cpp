// The bounds of the talk scripts: a start-up script that runs for ever, eats memory or leaves a
// finalizer that would never return ends with its error report, also when it catches its own
// errors; the talk system then comes up without a script state and shuts down. A talk that runs
// for ever fails alone and the state goes on.
#include "TalkScriptSupport.hpp"
#include "talk/ScriptLimits.hpp"

#include <string>

namespace {

using namespace talktest;

class ScriptLimitsTest : public TalkScriptFixture
{
};

TEST_F(ScriptLimitsTest, StartUpScriptsThatWouldHangEndWithTheirReport)
{
    const std::string tooLong = "talk/script/regData.lua:2: the script ran more than "
        + std::to_string(ScriptLimits::kInstructionsPerRun) + " instructions without pausing";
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

} // namespace
