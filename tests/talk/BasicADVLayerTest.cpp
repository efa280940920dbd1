// The script runner driven by keys on the headless keyboard: decide completes then advances,
// waits and must-waits, stop-fast, the hide guard, skip with its deferred music, the choice
// cursor, the 20-entry backlog, the image cache, Reload, and the error paths (a failed talk is
// reported and finishes).
#include "TalkScriptSupport.hpp"
#include "app/cBgmManager.hpp"
#include "common/PngWriter.hpp"
#include "talk/GroupDrawObject.hpp"
#include "talk/TextDrawObject.hpp"

namespace {

using namespace talktest;

class BasicADVLayerTest : public TalkScriptFixture
{
protected:
    // Asks the manager, not the talk layer, whether the talk has ended.
    bool Finished() { return ADVManager::GetInstance()->IsFinished(); }
};

TEST_F(BasicADVLayerTest, DecideCompletesTheRevealThenAdvances)
{
    // Each message call suspends the script, so the step global shows how far it has run.
    Start("talk/script/t.lua", "g_ADVObject:messageNoName('aaaa') step = 1 g_ADVObject:messageNoName('bb') step = 2");
    zimzimADV& talk = Talk();
    ASSERT_TRUE(talk.HasScriptThread());
    // Start has already run the script up to its first message.
    EXPECT_EQ(Global("step"), 0.0);
    const std::shared_ptr<SentStringDrawObject> message = talk.GameDrawLayer().CurrentMessage();
    ASSERT_NE(message, nullptr);
    Frame();
    EXPECT_TRUE(talk.IsBusy()) << "the letters are still being revealed";
    // While the counter is above AfterMessageWait, letters are still appearing; completing the
    // message drops it below.
    EXPECT_GT(message->RevealCounter(), talk.MessageSetting().AfterMessageWait);

    Tap(kKeyDecide);
    EXPECT_EQ(Global("step"), 0.0) << "the first decide only completes the message";
    EXPECT_LT(message->RevealCounter(), talk.MessageSetting().AfterMessageWait);
    // Once complete, every piece is fully opaque.
    for (const auto& piece : message->GetChildren())
        EXPECT_EQ(piece->Current().colour >> 24, 0xFFu);
    Tap(kKeyDecide);
    EXPECT_EQ(Global("step"), 1.0) << "the second advances";
    EXPECT_NE(talk.GameDrawLayer().CurrentMessage(), message);
    EXPECT_FALSE(Finished());
    Frames(3);
    Tap(kKeyDecide); // completes
    Tap(kKeyDecide); // advances to the end
    EXPECT_EQ(Global("step"), 2.0);
    EXPECT_TRUE(Finished());
    EXPECT_FALSE(talk.HasScriptThread());
    // An empty stack after the end shows nothing was left on it.
    EXPECT_EQ(lua_gettop(talk.LuaState()), 0) << "the thread is anchored in the registry, not on the stack";
}

TEST_F(BasicADVLayerTest, WaitsResumeOnTheUpdateAfterTheirLastFrame)
{
    struct Row
    {
        const char* call;
        bool decide;     // press decide on the first update after the call
        int resumeAfter; // updates after the call until the script goes on
    };
    const Row rows[] = {
        {"wait(3)", false, 4},
        {"wait(30)", true, 2}, // decide ends the wait; the script goes on the next update
        {"waitMust(3)", true, 4},
        {"wait(-5)", false, 1}, // a negative wait is no wait
    };
    // Each row starts from a new manager, so no wait or input carries over from the previous row.
    for (const Row& row : rows) {
        ADVManager::Destroy();
        Start("talk/script/w.lua", std::string("g_ADVObject:") + row.call + " step = 1");
        int updates = 0;
        // The cap of 40 stops a wait that never ends from hanging the loop.
        while (Global("step") == 0.0 && updates < 40) {
            // Decide is held only on the first update after the call. "wait(3)" counts three
            // frames and resumes on the fourth; "waitMust(3)" ignores the decide and also takes 4.
            Frame(updates == 0 && row.decide ? std::vector<int> {kKeyDecide} : std::vector<int> {});
            ++updates;
        }
        EXPECT_EQ(updates, row.resumeAfter) << row.call;
    }
}

TEST_F(BasicADVLayerTest, StopFastHoldsFastForwardUntilItIsReleased)
{
    Start("talk/script/f.lua", "g_ADVObject:stopFast() g_ADVObject:messageNoName('aaaa') step = 1 "
                               "g_ADVObject:messageNoName('a') step = 2");
    zimzimADV& talk = Talk();
    // Twelve frames of held Ctrl: after stopFast, fast-forward neither completes nor advances.
    for (int i = 0; i < 12; ++i)
        Frame({kKeyCtrl});
    EXPECT_EQ(Global("step"), 0.0);
    EXPECT_TRUE(talk.IsBusy()) << "holding fast-forward did not complete the message";
    EXPECT_TRUE(talk.StopFastFlag());
    // A single frame with the key up clears the flag, and holding it then works again.
    Frame(); // released once
    EXPECT_FALSE(talk.StopFastFlag());
    for (int i = 0; i < 12; ++i)
        Frame({kKeyCtrl});
    EXPECT_GE(Global("step"), 1.0) << "fast-forward works again";
}

TEST_F(BasicADVLayerTest, HideWaitsFiftyUpdatesAndDecideOnlyShowsTheWindowAgain)
{
    Start("talk/script/h.lua", "g_ADVObject:messageNoName('a') step = 1 g_ADVObject:messageNoName('b') step = 2");
    zimzimADV& talk = Talk();
    DrawFunctionLayer& list = *talk.Context();
    // The first 20 frames fall within the fifty-update guard, so the hide is ignored; after 30
    // more it is taken.
    Frames(20);
    Tap(kKeyHide);
    EXPECT_FALSE(talk.IsHidden()) << "too early in the run";
    Frames(30);
    Tap(kKeyHide);
    EXPECT_TRUE(talk.IsHidden());
    // Hiding marks the message depth (1) and the window depth (3) hidden in the draw list.
    EXPECT_TRUE(list.IsHidden(1)) << "the message depth";
    EXPECT_TRUE(list.IsHidden(3)) << "the window depth";
    Tap(kKeyDecide);
    EXPECT_FALSE(talk.IsHidden());
    EXPECT_FALSE(list.IsHidden(1));
    EXPECT_EQ(Global("step"), 0.0) << "the decide only showed the window";
    Tap(kKeyDecide);
    EXPECT_EQ(Global("step"), 1.0);
}

TEST_F(BasicADVLayerTest, SkipRunsTheRestInOneFrameWithTheLastMusicAfterIt)
{
    Start("talk/script/s.lua", R"(
        local adv = g_ADVObject
        adv:changeBGM(1)
        adv:messageNoName('a')
        adv:changeBGM(3)
        adv:messageNoName('b')
        adv:wait(100)
        img = adv:drawImage(0, 'talk/none.png', CADVPoint(), CADVRect(), false)
        result = adv:getSelectResult()
        adv:setSelectMessage({'x', 'y'})
        adv:changeBGM(2)
        step = 9
    )");
    // The first changeBGM ran before the first message suspended the script, so kind 1 plays at
    // once.
    EXPECT_EQ(cBgmManager::CurrentKind, 1);
    zimzimADV& talk = Talk();
    // The list size before the skip, to show that the skipped drawImage added nothing.
    const std::size_t listed = talk.Context()->Count();
    // Skip runs everything left in this one tap. The music changes in that part are held back, and
    // only the last kind, 2, plays.
    Tap(kKeySkip);
    EXPECT_TRUE(Finished());
    EXPECT_EQ(Global("step"), 9.0);
    EXPECT_EQ(cBgmManager::CurrentKind, 2) << "the last kind of the skipped part, played after it";
    // Only 'a', shown before the skip, is in the backlog.
    EXPECT_EQ(talk.Backlog().size(), 1u) << "skipped messages are not shown or kept";
    EXPECT_EQ(talk.Context()->Count(), listed) << "the skipped picture went into no list";
    EXPECT_EQ(Global("result"), 0.0);
    EXPECT_EQ(talk.InputState(), BasicADVLayer::kStateMessage) << "the skipped choice changed nothing";
}

TEST_F(BasicADVLayerTest, SkipOfAScriptThatNeverEndsGivesUp)
{
    Start("talk/script/forever.lua", "while true do g_ADVObject:wait(1) end");
    testing::internal::CaptureStdout();
    // Skip gives up on a script that never ends, prints this notice and finishes the talk.
    Tap(kKeySkip);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Finished());
    EXPECT_NE(printed.find("did not reach its end"), std::string::npos) << printed;
}

TEST_F(BasicADVLayerTest, ChoiceCursorWrapsAndDecideNeedsASelection)
{
    Start("talk/script/c.lua", "g_ADVObject:setSelectMessage({'one', 'two', 'three'}) "
                               "picked = g_ADVObject:getSelectResult() g_ADVObject:clearSelectMessage() step = 1");
    zimzimADV& talk = Talk();
    EXPECT_EQ(talk.InputState(), BasicADVLayer::kStateChoice);
    EXPECT_EQ(talk.ChoiceCount(), 3);
    // With no row selected, decide does nothing.
    Tap(kKeyDecide);
    EXPECT_EQ(Global("step"), 0.0) << "nothing is selected yet";
    Tap(kKeyUp);
    EXPECT_EQ(talk.Selection(), 2) << "up from no selection takes the last row";
    const auto& rows = talk.GameDrawLayer().ChoiceRows();
    ASSERT_EQ(rows.size(), 3u);
    // The selected row is drawn opaque white and the others 0xC8AAAAAA. Down from the last row
    // wraps to 0, a second Down selects 1, and the script receives 1.
    EXPECT_EQ(rows[2].first->Current().colour, 0xFFFFFFFFu);
    Tap(kKeyDown);
    EXPECT_EQ(talk.Selection(), 0) << "the cursor wraps";
    EXPECT_EQ(rows[2].first->Current().colour, 0xC8AAAAAAu);
    Tap(kKeyDown);
    Tap(kKeyDecide);
    EXPECT_EQ(Global("step"), 1.0);
    EXPECT_EQ(Global("picked"), 1.0);
    EXPECT_EQ(talk.InputState(), BasicADVLayer::kStateMessage);
    EXPECT_TRUE(talk.GameDrawLayer().ChoiceRows().empty());
}

TEST_F(BasicADVLayerTest, ChoiceTextsAreShownAsGivenEvenWithAnAngleBracket)
{
    int script = 0;
    // Angle brackets in choice texts are not read as mark-up: "1 < 2" and "<b>yes" print no error
    // and are shown as given.
    for (const std::vector<std::string>& choices : {std::vector<std::string> {"1 < 2", "no"},
                                                   std::vector<std::string> {"<b>yes", "no"}}) {
        SCOPED_TRACE(choices[0]);
        testing::internal::CaptureStdout();
        // Each round uses a new script path, and the Stop at its end clears the talk for the next
        // one.
        Start("talk/script/choice" + std::to_string(++script) + ".lua", "g_ADVObject:setSelectMessage({'" + choices[0] + "', '" + choices[1]
                                       + "'}) picked = g_ADVObject:getSelectResult()");
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(printed, "") << "no mark-up error";
        zimzimADV& talk = Talk();
        EXPECT_FALSE(ADVManager::GetInstance()->IsFinished());
        EXPECT_EQ(talk.InputState(), BasicADVLayer::kStateChoice);
        EXPECT_EQ(talk.ChoiceCount(), 2);
        const auto& rows = talk.GameDrawLayer().ChoiceRows();
        ASSERT_EQ(rows.size(), 2u);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            std::string shown;
            // A row's shown text is the joined text of the TextDrawObject children in the group of
            // its second member.
            for (const auto& piece : std::dynamic_pointer_cast<GroupDrawObject>(rows[i].second)->GetChildren())
                if (const auto* text = dynamic_cast<const TextDrawObject*>(piece.get()))
                    shown.append(text->Text().begin(), text->Text().end());
            EXPECT_EQ(shown, choices[i]);
        }
        ADVManager::GetInstance()->Stop();
    }
}

TEST_F(BasicADVLayerTest, BacklogKeepsTheLastTwentyAndOpensOverTheTalk)
{
    // Auto mode with zero waits runs all 25 messages without input; 30 frames give it room to
    // reach 'last'.
    Start("talk/script/b.lua", "g_ADVObject:setAutoMode(true, 0, 0, 0) "
                               "for i = 1, 25 do g_ADVObject:messageNoName('m' .. i) end "
                               "g_ADVObject:setAutoMode(false) g_ADVObject:messageNoName('last')");
    Frames(30);
    zimzimADV& talk = Talk();
    // Of 26 messages only 20 are kept, newest first: 'last', then m25 down to m7 at index 19. A
    // message without a name records side -1.
    ASSERT_EQ(talk.Backlog().size(), 20u);
    EXPECT_EQ(talk.BacklogEntry(0).Text, "last");
    EXPECT_EQ(talk.BacklogEntry(1).Text, "m25");
    EXPECT_EQ(talk.BacklogEntry(19).Text, "m7");
    EXPECT_EQ(talk.BacklogEntry(0).Side, -1);
    EXPECT_EQ(talk.InputState(), BasicADVLayer::kStateMessage);

    Tap(kKeyBacklog);
    EXPECT_EQ(talk.InputState(), BasicADVLayer::kStateBacklog);
    // Opening the backlog draws three text rows at depth -12. Up moves the cursor to 1, and Cancel
    // removes the rows.
    EXPECT_EQ(talk.Context()->CountAtDepth(-12), 3u) << "three rows of text";
    Tap(kKeyUp);
    EXPECT_EQ(talk.GameDrawLayer().BacklogCursor(), 1);
    Tap(kKeyCancel);
    EXPECT_EQ(talk.InputState(), BasicADVLayer::kStateMessage);
    EXPECT_EQ(talk.Context()->CountAtDepth(-12), 0u);
}

TEST_F(BasicADVLayerTest, ImagePathsWithEitherSlashShareOneCacheEntry)
{
    platform::Bitmap bitmap;
    bitmap.width = 4;
    bitmap.height = 4;
    bitmap.pixels.assign(16, 0xFF00FF00u);
    // The file is written under game/data, and the lookups below use paths relative to that
    // folder.
    ASSERT_TRUE(toolkit::WritePngFile(Folder() / "game/data/talk/pic/dot.png", bitmap));
    zimzimADV& talk = Talk();
    const std::size_t before = talk.ImageCacheSize();
    CSpriteSheet* first = talk.CreateImage("talk\\pic\\dot.png");
    ASSERT_NE(first, nullptr);
    // Back- and forward slashes reach the same entry, so the cache grows by one.
    EXPECT_EQ(talk.CreateImage("talk/pic/dot.png"), first);
    EXPECT_EQ(talk.CreateImage("talk/pic\\dot.png"), first);
    EXPECT_EQ(talk.ImageCacheSize(), before + 1);
    // A picture that is not there is cached as none and not asked for again.
    EXPECT_EQ(talk.CreateImage("talk/pic/none.png"), nullptr);
    EXPECT_EQ(talk.CreateImage("talk\\pic\\none.png"), nullptr);
    EXPECT_EQ(talk.ImageCacheSize(), before + 2);
}

TEST_F(BasicADVLayerTest, ReloadRebuildsTheStateAndRestartsUntilTheScriptHasEnded)
{
    // The start-up script counts its runs, so a count of 1 after Reload means it ran once in a new
    // state.
    WriteScript("talk/script/lib.lua", "libRuns = (libRuns or 0) + 1");
    Start("talk/script/r.lua", "starts = (starts or 0) + 1 g_ADVObject:messageNoName('a') step = 1");
    zimzimADV& talk = Talk();
    // A mark left in the old state, which a new state at the same address (the allocator may
    // well give the same memory back) would not hold.
    lua_pushinteger(talk.LuaState(), 7);
    lua_setglobal(talk.LuaState(), "fromTheOldState");
    ASSERT_EQ(Global("fromTheOldState"), 7.0);
    Tap(kKeyReload);
    ASSERT_NE(talk.LuaState(), nullptr);
    EXPECT_EQ(Global("fromTheOldState"), 0.0) << "the state was made anew";
    EXPECT_EQ(Global("libRuns"), 1.0) << "the start-up scripts ran in the new state";
    // 1 and not 2, because the new state does not hold the old count.
    EXPECT_EQ(Global("starts"), 1.0) << "the script started again from its path";
    EXPECT_TRUE(talk.HasScriptThread());
    EXPECT_EQ(lua_gettop(talk.LuaState()), 0);
    // Two decides complete and pass 'a'; the script then ends.
    Tap(kKeyDecide);
    Tap(kKeyDecide);
    Frames(2);
    ASSERT_TRUE(Finished());
    lua_State* ended = talk.LuaState();
    Tap(kKeyReload);
    // Once the script has finished, Reload leaves the same state in place.
    EXPECT_EQ(talk.LuaState(), ended) << "ignored once the script has finished";
}

TEST_F(BasicADVLayerTest, FailedTalksAreReportedAndFinish)
{
    struct Row
    {
        const char* name;
        const char* source; // nullptr: the script is not written
        const char* printed;
    };
    // Each failure is printed with the script path and line, and the talk finishes without a
    // script thread.
    const Row rows[] = {
        {"runtime", "local x = nil\nx.y = 1", "ERROR: talk/script/fail.lua:2: attempt to index a nil value (local 'x')"},
        {"api", "g_ADVObject:message('nobody', 'hi')", "ERROR: talk/script/fail.lua:1: Not set pos chara: nobody"},
        {"no speakers", "g_ADVObject:messageMulti(';;', 'hi', nil)",
         "ERROR: talk/script/fail.lua:1: Not set pos chara: \n"},
        {"argument", "g_ADVObject:wait('x')",
         "ERROR: talk/script/fail.lua:1: bad argument #1 to 'ADV:wait' (number expected, got string)"},
        {"mark-up", "g_ADVObject:messageNoName('<red>open')", "ERROR: talk/script/fail.lua:1: mark-up error"},
        {"missing", nullptr, "Error: cannot fopen talk/script/fail.lua: No such file or directory\n"},
    };
    for (const Row& row : rows) {
        ADVManager::Destroy();
        // Removed each round so the "missing" row finds no file; the other rows write it again.
        std::filesystem::remove(Folder() / "game/data/talk/script/fail.lua");
        if (row.source)
            WriteScript("talk/script/fail.lua", row.source);
        // The layer is made before capturing, so only output from Start and the first frame is
        // checked.
        Talk();
        testing::internal::CaptureStdout();
        ADVManager::GetInstance()->Start("talk/script/fail.lua");
        Frame();
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_NE(printed.find(row.printed), std::string::npos) << row.name << ": " << printed;
        EXPECT_TRUE(Finished()) << row.name;
        EXPECT_FALSE(Talk().HasScriptThread()) << row.name;
        EXPECT_TRUE(Talk().Backlog().empty()) << row.name << ": a failed message is not kept";
    }
}

TEST_F(BasicADVLayerTest, WithoutAStateNothingRunsAndTheTalkFinishes)
{
    // A broken start-up script leaves the layer with no Lua state; Start then prints "no script
    // state" and finishes the talk.
    WriteScript("talk/script/lib.lua", "this is not lua");
    testing::internal::CaptureStdout();
    zimzimADV& talk = Talk();
    const std::string atStart = testing::internal::GetCapturedStdout();
    EXPECT_EQ(talk.LuaState(), nullptr);
    EXPECT_NE(atStart.find("ERROR: talk/script/lib.lua:1: syntax error near 'is'"), std::string::npos) << atStart;
    testing::internal::CaptureStdout();
    WriteScript("talk/script/x.lua", "step = 1");
    ADVManager::GetInstance()->Start("talk/script/x.lua");
    Frame();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(Finished());
    EXPECT_NE(printed.find("no script state"), std::string::npos) << printed;
}

TEST_F(BasicADVLayerTest, EmptyChoicesAreNoChoiceAndAutoModeRestoresTheWaits)
{
    Start("talk/script/e.lua", R"(
        local adv = g_ADVObject
        adv:setSelectMessage({})
        stateAfterEmpty = 1
        adv:setSelectMessage({'a', 3})
        adv:setAutoMode(true, 1)
        adv:wait(1)
        adv:setAutoMode(false)
        adv:wait(1)
        done = 1
    )");
    zimzimADV& talk = Talk();
    const int characterWait = talk.MessageSetting().CharacterWait;
    // The empty choice table suspends the script like any other call; only the next decide reaches
    // this line.
    EXPECT_EQ(Global("stateAfterEmpty"), 0.0);
    EXPECT_EQ(talk.InputState(), BasicADVLayer::kStateMessage);
    Tap(kKeyDecide); // the empty table yielded like any other call
    EXPECT_EQ(Global("stateAfterEmpty"), 1.0);
    // A number among the choices drops the call, and the state stays at message.
    EXPECT_EQ(talk.InputState(), BasicADVLayer::kStateMessage) << "a number among the choices drops the call";
    Tap(kKeyDecide);
    EXPECT_EQ(talk.InputState(), BasicADVLayer::kStateScriptAuto);
    // setAutoMode(true, 1) sets the character wait to 1 and turns AutoFlag on; setAutoMode(false)
    // puts back the wait it had before.
    EXPECT_EQ(talk.MessageSetting().CharacterWait, 1);
    EXPECT_EQ(talk.MessageSetting().AutoFlag, 1);
    // Four frames are enough for both wait(1) calls and the end of the script.
    Frames(4);
    EXPECT_EQ(Global("done"), 1.0);
    EXPECT_EQ(talk.MessageSetting().CharacterWait, characterWait) << "restored";
    EXPECT_EQ(talk.MessageSetting().AutoFlag, 0);
    EXPECT_EQ(talk.InputState(), BasicADVLayer::kStateMessage);
}

} // namespace
