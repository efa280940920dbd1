// Town figures: the balloon opened and closed by the decoy's distance (140 for ids 12-19, 120
// otherwise, closed only beyond 180), its sound and puff; cats and dogs wandering until the decoy
// comes near; the talk counters advanced once per stage visit and started again past the count;
// the message chosen by id, counter and language, the glyph rows, the reveal one unit a draw up
// to the message's end; the fade and its cap over the settings; the balloon kept in the view;
// the hidden hermit; each group's figure, the signs and the statues as drawn. Then the town
// stage played by its recorded input: the decoy dropped beside the girl, the reveal, the recall
// that closes her balloon and advances her group's counter, the clear, and save.dat holding it.
#include "TownTestFixture.hpp"

#include "actors/town/ShortMessageObjectBase.hpp"
#include "actors/town/TownMessageTable.hpp"
#include "app/GlobalSaveData.hpp"
#include "app/cInputFunc.hpp"
#include "platform/headless/HeadlessAudio.hpp"

#include <climits>
#include <cmath>
#include <string>

namespace {

using towntest::TownTest;

constexpr float kX = 240.0f;
constexpr float kY = 300.0f;

class ShortMessageObjectBaseTest : public TownTest
{
protected:
    void SetUp() override
    {
        TownTest::SetUp();
        ASSERT_TRUE(OpenQuietStage(3, 1));
        g_GlobalSaveData.TextLanguage = 1;
        g_InputFunc.KeyboardInUse = 1;
    }

    static ShortMessageObjectBase& Figure(int id, float x = kX, float y = kY)
    {
        return Make<ShortMessageObjectBase>(215, x, y, id);
    }

    // Opened by the decoy at `dx`, drawn once (which chooses the message and its count).
    static void Open(ShortMessageObjectBase& f, float dx = 50.0f)
    {
        DecoyAt(f.x, f.y, dx);
        f.Update();
        f.Draw();
    }

    // Closed by the decoy going beyond the closing distance.
    static void Close(ShortMessageObjectBase& f)
    {
        DecoyAt(f.x, f.y, 300.0f);
        f.Update();
    }

    platform::headless::HeadlessAudio& Audio() { return Backend().HeadlessAudioPart(); }

    int StopCount(const std::string& path)
    {
        int n = 0;
        for (const platform::AudioRequest& r : Audio().Requests())
            n += r.op == platform::AudioRequest::Stop && r.path == path ? 1 : 0;
        return n;
    }
};

TEST_F(ShortMessageObjectBaseTest, EverySheetTheTownDrawsLoadsWithTheStage)
{
    for (const int slot : {21, 29, 30, 32, 33, 34, 35, 36, 38, 39, 41, 42, 43, 44, 45, 246, 248, 256, 272, 299}) {
        const CSpriteSheet* sheet = SpriteSheetAt(slot);
        ASSERT_NE(sheet, nullptr) << slot;
        EXPECT_FALSE(sheet->IsEmpty()) << slot;
    }
    // The balloon's four pieces and the board's two cells.
    int w = 0, h = 0;
    EXPECT_TRUE(GetSpriteCellSize(272, w, h, 3));
    EXPECT_TRUE(GetSpriteCellSize(299, w, h, 1));
}

TEST_F(ShortMessageObjectBaseTest, BalloonOpensAtItsDistanceAndClosesOnlyBeyond180)
{
    struct Case
    {
        int id;
        float opening;
    };
    for (const Case c : {Case {15, 140.0f}, Case {20, 120.0f}, Case {12, 140.0f}, Case {0, 120.0f}}) {
        SCOPED_TRACE(c.id);
        ShortMessageObjectBase& f = Figure(c.id);
        DecoyAt(f.x, f.y, c.opening + 0.01f);
        f.Update();
        EXPECT_EQ(f.talkPanelOpen, 0);
        DecoyAt(f.x, f.y, c.opening);
        f.Update();
        EXPECT_EQ(f.talkPanelOpen, 1);
        EXPECT_EQ(f.revealIndex, -1);
        EXPECT_TRUE(f.shownText.empty());
        DecoyAt(f.x, f.y, 180.0f);
        f.Update();
        EXPECT_EQ(f.talkPanelOpen, 1);
        DecoyAt(f.x, f.y, 180.01f);
        f.Update();
        EXPECT_EQ(f.talkPanelOpen, 0);
        f.removed = 1;
    }
}

TEST_F(ShortMessageObjectBaseTest, OpeningPlaysTheBalloonSoundShowsAPuffAndDrawsOnce)
{
    ShortMessageObjectBase& f = Figure(2);
    const int plays = Audio().PlayCount("SE/itempage.wav");
    const int stops = StopCount("SE/itempage.wav");
    const std::int32_t from = g_CharacterManager.effectCursor;
    DecoyAt(f.x, f.y, 100.0f);
    f.Update();
    EXPECT_EQ(Audio().PlayCount("SE/itempage.wav"), plays + 1);
    ASSERT_EQ(g_CharacterManager.effectCursor, (from + 1) % g_CharacterManager.effectLimit);
    const cEffect& puff = *g_CharacterManager.effects[static_cast<std::size_t>(from)];
    EXPECT_EQ(puff.type, 6);
    EXPECT_EQ(puff.cell, 3);
    EXPECT_EQ(puff.alpha, 150);
    EXPECT_EQ(puff.alphaStep, -5);
    EXPECT_FLOAT_EQ(puff.scale, 0.3f);
    EXPECT_FLOAT_EQ(puff.scaleStep, 0.03f);
    // Staying near neither plays again nor puffs again.
    f.Update();
    EXPECT_EQ(Audio().PlayCount("SE/itempage.wav"), plays + 1);
    EXPECT_EQ(g_CharacterManager.effectCursor, (from + 1) % g_CharacterManager.effectLimit);
    Close(f);
    EXPECT_EQ(StopCount("SE/itempage.wav"), stops + 1);
}

TEST_F(ShortMessageObjectBaseTest, WithoutTheDecoyNoBalloonAndCatsAndDogsKeepWalking)
{
    ShortMessageObjectBase& person = Figure(0, 100.0f, 400.0f);
    ShortMessageObjectBase& cat = Figure(80, 200.0f, 400.0f);
    ShortMessageObjectBase& dog = Figure(90, 300.0f, 400.0f);
    // The decoy placed right beside them, but not out.
    DecoyAt(person.x, person.y, 10.0f);
    cDecoiObj.active = 0;
    for (int i = 0; i < 60; ++i)
        for (ShortMessageObjectBase* f : {&person, &cat, &dog}) {
            f->Action();
            f->Update();
        }
    EXPECT_EQ(person.talkPanelOpen, 0);
    EXPECT_EQ(cat.talkPanelOpen, 0);
    // The walk sets the speed to 1 and heads along an axis (a step back is a speed of -1).
    EXPECT_EQ(std::abs(cat.speed), 1.0f);
    EXPECT_EQ(std::abs(dog.speed), 1.0f);
    EXPECT_EQ(cat.noWorldCollision, 0);
    EXPECT_EQ(std::make_pair(cat.halfSizeX, cat.halfSizeY), std::make_pair(14.0f, 16.0f));
    EXPECT_EQ(std::make_pair(dog.halfSizeX, dog.halfSizeY), std::make_pair(13.0f, 16.0f));
    // A recalled decoy counts as not out either.
    DecoyAt(cat.x, cat.y, 10.0f);
    cDecoiObj.decoyMode = 4;
    cat.Update();
    EXPECT_EQ(cat.talkPanelOpen, 0);

    // Within 70 of the decoy the cat stands; the walk moved it before.
    DecoyAt(cat.x, cat.y, 60.0f);
    cat.speed = 0.0f;
    const float x = cat.x;
    cat.Action();
    EXPECT_EQ(cat.speed, 0.0f);
    EXPECT_EQ(cat.x, x);
}

TEST_F(ShortMessageObjectBaseTest, ClosingAdvancesTheGroupCounterOncePerVisit)
{
    struct Case
    {
        int id;
        int k;
        int before;
        int after;
    };
    // id 0 counts 8 messages: 9 is past them, back to 0; id 4 counts 11: 9 stays; id 33 counts
    // 7: 8 is past them and its group starts again at 2; ids 80-89 have counter 8 and no count.
    constexpr std::array<Case, 6> kCases {{
        {0, 1, 8, 0},
        {4, 1, 8, 9},
        {33, 4, 7, 2},
        {53, 6, 11, 2},
        {0, 1, 0, 1},
        {80, 8, 5, 0},
    }};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.id);
        TalkCounter(c.k) = c.before;
        ShortMessageObjectBase& f = Figure(c.id);
        Open(f);
        Close(f);
        EXPECT_EQ(TalkCounter(c.k), c.after);
        EXPECT_EQ(f.talkCounted, 1);
        // Reopened and closed again in the same visit: no second count.
        Open(f);
        Close(f);
        EXPECT_EQ(TalkCounter(c.k), c.after);
        f.removed = 1;
    }
    // Ids without a counter only mark themselves.
    ShortMessageObjectBase& sign = Figure(500);
    Open(sign);
    Close(sign);
    EXPECT_EQ(sign.talkCounted, 1);
    // A counter read at the largest int stays there instead of overflowing (then starts again,
    // being past the count).
    TalkCounter(1) = INT_MAX;
    ShortMessageObjectBase& girl = Figure(1);
    girl.messageCount = INT_MAX;
    DecoyAt(girl.x, girl.y, 50.0f);
    girl.Update();
    Close(girl);
    EXPECT_EQ(TalkCounter(1), INT_MAX);
}

TEST_F(ShortMessageObjectBaseTest, MessageByIdCounterAndLanguage)
{
    ShortMessageObjectBase& girl = Figure(0);
    TalkCounter(1) = 0;
    girl.Draw();
    EXPECT_EQ(girl.messageText, std::u16string(kTownBaseMessages[0].japanese));
    EXPECT_EQ(girl.messageCount, 8);
    g_GlobalSaveData.TextLanguage = 0;
    girl.Draw();
    EXPECT_EQ(girl.messageText, u"The ruins past here turned into a dungeon!\nThat's what everyone in town is talking \n"
                                u"about, anyway. Are you curious?\nYeah, I am too.");
    // A counter value with a row replaces the base row; one without keeps the last text.
    TalkCounter(1) = 3;
    girl.Draw();
    const TownCounterMessageRow* row = FindCounterMessage(0, 3);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(girl.messageText, std::u16string(row->english));
    TalkCounter(1) = 12;
    ASSERT_EQ(FindCounterMessage(0, 12), nullptr);
    girl.Draw();
    EXPECT_EQ(girl.messageText, std::u16string(kTownBaseMessages[0].english));
    // An id without any row keeps what it had; a new figure of it shows nothing.
    ShortMessageObjectBase& stranger = Figure(75);
    stranger.Draw();
    EXPECT_TRUE(stranger.messageText.empty());
    EXPECT_EQ(stranger.messageCount, 0);

    // The hermit's later words are Japanese only: in English his balloon is empty.
    ProgressFlagOn();
    for (const int id : {62, 63, 64}) {
        SCOPED_TRACE(id);
        ShortMessageObjectBase& hermit = Figure(id);
        TalkCounter(7) = 0;
        g_GlobalSaveData.TextLanguage = 1;
        hermit.Draw();
        EXPECT_FALSE(hermit.messageText.empty());
        g_GlobalSaveData.TextLanguage = 0;
        hermit.Draw();
        EXPECT_TRUE(hermit.messageText.empty());
        TalkCounter(7) = 2;
        hermit.Draw();
        EXPECT_TRUE(hermit.messageText.empty());
        g_GlobalSaveData.TextLanguage = 1;
        hermit.Draw();
        EXPECT_FALSE(hermit.messageText.empty());
        TalkCounter(7) = 5; // the rows of values 4-7 are empty in both languages
        hermit.Draw();
        EXPECT_TRUE(hermit.messageText.empty());
    }
}

TEST_F(ShortMessageObjectBaseTest, GlyphRowsShowTheKeyboardsOrThePadsButton)
{
    struct Case
    {
        int id;
        int k;
        int value;
        int keyboard;
        char16_t glyph;
    };
    // The axe row asks for exactly 1, the mage row for any non-zero value.
    constexpr std::array<Case, 6> kCases {{
        {40, 5, 4, 1, u'\u2461'},
        {44, 5, 4, 0, u'\u24B7'},
        {42, 5, 4, 2, u'\u24B7'},
        {50, 6, 5, 1, u'\u2465'},
        {54, 6, 5, 2, u'\u2465'},
        {51, 6, 5, 0, u'\u24C7'},
    }};
    for (const Case& c : kCases)
        for (const int language : {1, 0}) {
            SCOPED_TRACE(std::to_string(c.id) + " keyboard " + std::to_string(c.keyboard));
            ShortMessageObjectBase& f = Figure(c.id);
            TalkCounter(c.k) = c.value;
            g_InputFunc.KeyboardInUse = c.keyboard;
            g_GlobalSaveData.TextLanguage = language;
            f.Draw();
            EXPECT_NE(f.messageText.find(c.glyph), std::u16string::npos);
            const std::u16string start = c.k == 5 ? (language == 1 ? u"　斧は" : u"Axes leave") : u"";
            EXPECT_EQ(f.messageText.rfind(start, 0), 0u);
            if (c.k == 6 && language == 1) {
                EXPECT_EQ(f.messageText.front(), c.glyph);
            }
            f.removed = 1;
        }
    g_InputFunc.KeyboardInUse = 0;
    ShortMessageObjectBase& axe = Figure(40);
    TalkCounter(5) = 4;
    g_GlobalSaveData.TextLanguage = 0;
    axe.Draw();
    EXPECT_EQ(axe.messageText, u"Axes leave you pretty vulnerable after a \n\nswing. That's when you use the \u24B7 button \n"
                               u"to dash. You can make up for the \nslowness and reassess your spacing.\nMake good use of dashing!");
}

TEST_F(ShortMessageObjectBaseTest, RevealShowsOneUnitADrawAndStopsAtTheMessagesEnd)
{
    ShortMessageObjectBase& f = Figure(80);
    DecoyAt(f.x, f.y, 50.0f);
    f.Update();
    const std::u16string message = u"にゃー";
    for (std::size_t n = 1; n <= message.size(); ++n) {
        f.Draw();
        EXPECT_EQ(f.shownText, message.substr(0, n));
    }
    // Drawn on for as long as the figure lives: the text stays whole, the index stops at the
    // highest reveal index and the buffer is never read past.
    for (int i = 0; i < 500; ++i)
        f.Draw();
    EXPECT_EQ(f.shownText, message);
    EXPECT_EQ(f.revealIndex, f.revealLimit + 1);
    // Opened again: the reveal starts over.
    Close(f);
    DecoyAt(f.x, f.y, 50.0f);
    f.Update();
    f.Draw();
    EXPECT_EQ(f.shownText, u"に");
}

TEST_F(ShortMessageObjectBaseTest, FadeInAndOutAndTheCapOverTheSettings)
{
    ShortMessageObjectBase& f = Figure(0);
    DecoyAt(f.x, f.y, 50.0f);
    f.Update();
    f.Draw();
    EXPECT_EQ(f.talkPanelAlpha, 0); // the frame counter is still 0
    f.frameCounter = 10;
    f.Draw();
    EXPECT_EQ(f.talkPanelAlpha, 20);
    f.frameCounter = 70;
    f.Draw();
    EXPECT_EQ(f.frameCounter, 50);
    EXPECT_EQ(f.talkPanelAlpha, 40);
    for (int i = 0; i < 20; ++i)
        f.Draw();
    EXPECT_EQ(f.talkPanelAlpha, 255);
    for (const std::int32_t state : {StageSceneState::SettingsOverlay, StageSceneState::KeyConfigOverlay}) {
        g_StageScene.State = state;
        f.Draw();
        EXPECT_EQ(f.talkPanelAlpha, 60);
        f.Draw();
        EXPECT_EQ(f.talkPanelAlpha, 60);
    }
    g_StageScene.State = StageSceneState::Play;
    f.Draw();
    EXPECT_EQ(f.talkPanelAlpha, 80);
    // Closed: 30 less a draw; at 60 or less the counter starts again.
    Close(f);
    f.Draw();
    EXPECT_EQ(f.talkPanelAlpha, 50);
    EXPECT_EQ(f.frameCounter, 0);
    f.Draw();
    f.Draw();
    EXPECT_EQ(f.talkPanelAlpha, 0);
    // Nothing of the balloon is drawn at alpha 0; the figure still is.
    const std::vector<DrawCommand> drawn = Queued([&] { f.Draw(); });
    EXPECT_TRUE(OnSheet(drawn, ShortMessageObjectBase::kBalloonSheet).empty());
    EXPECT_EQ(OnSheet(drawn, 36).size(), 1u);
}

TEST_F(ShortMessageObjectBaseTest, BalloonStaysInTheViewClearOfTheHudAndBelowTheTopClamp)
{
    int leftW = 0, rightW = 0, tailW = 0, h = 0;
    ASSERT_TRUE(GetSpriteCellSize(ShortMessageObjectBase::kBalloonSheet, leftW, h, 0));
    ASSERT_TRUE(GetSpriteCellSize(ShortMessageObjectBase::kBalloonSheet, rightW, h, 2));
    ASSERT_TRUE(GetSpriteCellSize(ShortMessageObjectBase::kBalloonSheet, tailW, h, 3));
    struct Case
    {
        float x;
        float y;
        float scrollX;
        float expectTop;
    };
    // The stage view is 480 wide and the HUD panel stands right of it. The balloon's left end
    // (its centre) is 40 left of the figure, moved right to keep its left edge on the screen,
    // then left to keep its right edge in the view: a balloon wider than the view is cut by the
    // screen's left edge, never laid over the HUD.
    const float leftMost = static_cast<float>(leftW) / 2.0f;
    const float rightMost = 480.0f - 476.0f - static_cast<float>(rightW) / 2.0f;
    const std::array<Case, 5> kCases {{
        {20.0f, 300.0f, 0.0f, 120.0f},           // near the left edge, high up
        {470.0f, 460.0f, 0.0f, 460.0f - 235.0f}, // at the view's right edge
        {400.0f, 460.0f, 0.0f, 460.0f - 235.0f},
        {200.0f, 420.0f, 0.0f, 185.0f},
        {300.0f, 420.0f, 250.0f, 185.0f}, // scrolled: on screen at 10
    }};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.x);
        g_StageCamera.ScrollX = c.scrollX;
        ShortMessageObjectBase& f = Figure(1, c.x, c.y);
        Open(f);
        f.talkPanelAlpha = 255;
        const std::vector<DrawCommand> pieces = OnSheet(Queued([&] { f.Draw(); }), ShortMessageObjectBase::kBalloonSheet);
        ASSERT_EQ(pieces.size(), 4u);
        const float expectLeft = std::min(std::max(c.x - 40.0f - c.scrollX, leftMost), rightMost);
        EXPECT_FLOAT_EQ(pieces[0].x, expectLeft);
        EXPECT_FLOAT_EQ(pieces[0].y, c.expectTop);
        EXPECT_FLOAT_EQ(pieces[1].x, expectLeft + 231.0f);
        EXPECT_EQ(pieces[1].scaleX, 460.0f);
        EXPECT_FLOAT_EQ(pieces[2].x, expectLeft + 476.0f);
        EXPECT_FLOAT_EQ(pieces[3].x, expectLeft + 55.0f);
        EXPECT_FLOAT_EQ(pieces[3].y, c.expectTop + 140.0f);
        EXPECT_LE(pieces[2].x + static_cast<float>(rightW) / 2.0f, 480.0f) << "clear of the HUD";
        EXPECT_GE(pieces[0].x + 13.0f, 0.0f) << "the text starts on the screen";
        for (const DrawCommand& d : pieces) {
            EXPECT_EQ(d.priority, 33277);
            EXPECT_EQ(d.colour, 0xFF404040u);
            EXPECT_TRUE(d.centred);
        }
        f.removed = 1;
    }
    g_StageCamera.ScrollX = 0.0f;
}

TEST_F(ShortMessageObjectBaseTest, TheTextFollowsTheBalloonInItsInk)
{
    ShortMessageObjectBase& f = Figure(81, 200.0f, 420.0f);
    Open(f);
    f.talkPanelAlpha = 200;
    f.Draw();
    const std::vector<DrawCommand> drawn = Queued([&] { f.Draw(); });
    const std::vector<DrawCommand> pieces = OnSheet(drawn, ShortMessageObjectBase::kBalloonSheet);
    ASSERT_EQ(pieces.size(), 4u);
    std::vector<DrawCommand> glyphs;
    for (const DrawCommand& d : drawn)
        if (d.priority == 33277 && d.sheet != SpriteSheetAt(ShortMessageObjectBase::kBalloonSheet))
            glyphs.push_back(d);
    // "にゃー" revealed a unit a draw: two units when the third draw draws the text.
    ASSERT_EQ(glyphs.size(), 2u);
    for (const DrawCommand& g : glyphs)
        EXPECT_EQ(g.colour, 0xC8020202u);
    // The first glyph starts at the text's corner, 13 right of the left end and 105 above it.
    const float textX = pieces[0].x + 13.0f;
    const float textY = pieces[0].y - 105.0f;
    const DrawCommand& first = glyphs.front();
    const float gx = first.kind == DrawCommand::KindRect ? first.dstX : first.x;
    const float gy = first.kind == DrawCommand::KindRect ? first.dstY : first.y;
    EXPECT_GE(gx, textX - 2.0f);
    EXPECT_LE(gx, textX + 16.0f);
    EXPECT_GE(gy, textY - 2.0f);
    EXPECT_LE(gy, textY + 32.0f);
}

TEST_F(ShortMessageObjectBaseTest, HermitHiddenUntilTheSlotHasComeFar)
{
    g_SaveData.ProgressFlags[0][1] = 0;
    ShortMessageObjectBase& hermit = Figure(61);
    hermit.Action();
    EXPECT_EQ(hermit.active, 0);
    for (const int id : {60, 69}) {
        ShortMessageObjectBase& other = Figure(id);
        other.Action();
        EXPECT_EQ(other.active, 0);
    }
    ProgressFlagOn();
    ShortMessageObjectBase& shown = Figure(61);
    shown.active = 1;
    shown.Action();
    EXPECT_EQ(shown.active, 1);
    // Marked with extra4: present, but drawn from left of his sheet and no longer solid.
    shown.extra4 = 1.0f;
    const std::vector<DrawCommand> drawn = OnSheet(Queued([&] { shown.Draw(); }), 30);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].srcX, -600.0f);
    EXPECT_EQ(shown.blockKind, 0);
}

TEST_F(ShortMessageObjectBaseTest, EachGroupDrawsItsSheetAtTwiceItsSize)
{
    struct Case
    {
        int id;
        int slot;
        float w;
        float h;
        std::uint16_t priority;
    };
    constexpr std::array<Case, 15> kCases {{
        {0, 36, 38, 48, 39767},   {15, 32, 32, 48, 39767},  {20, 39, 32, 42, 39767},  {30, 38, 40, 64, 39767},
        {40, 41, 32, 48, 39767},  {50, 45, 32, 48, 39767},  {61, 30, 32, 48, 39767},  {62, 30, 32, 48, 40762},
        {100, 42, 32, 48, 39767}, {110, 43, 32, 48, 39767}, {120, 44, 32, 48, 39767}, {130, 33, 40, 60, 39767},
        {80, 34, 32, 60, 39767},  {90, 35, 40, 60, 39767},  {150, 0, 36, 50, 39767},
    }};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.id);
        ShortMessageObjectBase& f = Figure(c.id, 200.7f, 300.2f);
        f.subCounter = 20; // idle frame 1
        const std::vector<DrawCommand> drawn = Queued([&] { f.Draw(); });
        ASSERT_EQ(drawn.size(), 1u);
        const DrawCommand& d = drawn[0];
        EXPECT_EQ(d.sheet, SpriteSheetAt(c.slot));
        EXPECT_EQ(d.srcWidth, c.w);
        EXPECT_EQ(d.srcHeight, c.h);
        EXPECT_EQ(d.dstX, 200.0f - c.w);
        EXPECT_EQ(d.dstY, 300.0f - c.h);
        EXPECT_EQ(d.dstWidth, 2.0f * c.w);
        EXPECT_EQ(d.dstHeight, 2.0f * c.h);
        EXPECT_EQ(d.priority, c.priority);
        EXPECT_EQ(d.colour, 0xFF404040u);
        EXPECT_EQ(d.flip, 0);
        const bool walking = c.id >= 80 && c.id <= 99;
        const float frame = c.slot == 0 ? 0.0f : (walking ? 2.0f : 1.0f); // a walker's s / 10
        EXPECT_EQ(d.srcX, frame * c.w);
        f.removed = 1;
    }
    // The idle cycle 0, 1, 2, 1 and the start again at 60.
    ShortMessageObjectBase& girl = Figure(0);
    for (const auto& [s, frame] : {std::pair {0, 0}, {14, 0}, {15, 1}, {30, 2}, {45, 1}, {59, 1}, {60, 0}}) {
        girl.subCounter = s;
        const std::vector<DrawCommand> drawn = Queued([&] { girl.Draw(); });
        EXPECT_EQ(drawn[0].srcX, static_cast<float>(frame * 38)) << s;
    }
    EXPECT_EQ(girl.subCounter, 0);
    // Walkers: the row by the facing; another heading keeps the row; above 29 the step restarts.
    struct Facing
    {
        int id;
        std::int32_t angle;
        float row;
    };
    ShortMessageObjectBase& cat = Figure(80);
    ShortMessageObjectBase& dog = Figure(90);
    for (const Facing c : {Facing {80, 0x4000, 0}, Facing {80, 0x8000, 48}, Facing {80, 0, 96}, Facing {80, 0xC000, 144},
                           Facing {90, 0x8000, 60}, Facing {90, 0, 120}, Facing {90, 0xC000, 180}, Facing {90, 0x1234, 180}}) {
        ShortMessageObjectBase& walker = c.id == 80 ? cat : dog;
        walker.angle = c.angle;
        walker.subCounter = 35;
        const std::vector<DrawCommand> drawn = Queued([&] { walker.Draw(); });
        EXPECT_EQ(drawn[0].srcY, c.row) << c.id << " " << c.angle;
        EXPECT_EQ(drawn[0].srcX, 0.0f);
    }
}

TEST_F(ShortMessageObjectBaseTest, SignsAndStatues)
{
    ShortMessageObjectBase& sign = Figure(500, 100.5f, 200.0f);
    sign.extra4 = 1.0f;
    std::vector<DrawCommand> drawn = Queued([&] { sign.Draw(); });
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].sheet, SpriteSheetAt(21));
    EXPECT_EQ(std::make_tuple(drawn[0].srcX, drawn[0].srcY, drawn[0].srcWidth, drawn[0].srcHeight),
              std::make_tuple(357.0f, 84.0f, 30.0f, 33.0f));
    EXPECT_EQ(std::make_tuple(drawn[0].dstX, drawn[0].dstY, drawn[0].dstWidth, drawn[0].dstHeight),
              std::make_tuple(70.0f, 167.0f, 60.0f, 66.0f));
    EXPECT_EQ(drawn[0].colour, 0xFFFFFFFFu);
    EXPECT_EQ(drawn[0].flip, 1);

    // Statues: cell and offset by id; in front of the heroine once lower than her feet.
    struct Case
    {
        int id;
        int cell;
        float dx;
        float dy;
    };
    cPlayerObj.HitBox.bottom = 250.0f;
    for (const Case c : {Case {170, 0, 0, 0}, Case {172, 2, -40, -10}, Case {173, 2, -40, -10}, Case {174, 3, 32, -64}}) {
        SCOPED_TRACE(c.id);
        for (const float y : {240.0f, 260.0f}) {
            ShortMessageObjectBase& statue = Figure(c.id, 300.0f, y);
            drawn = Queued([&] { statue.Draw(); });
            ASSERT_EQ(drawn.size(), 1u);
            EXPECT_EQ(drawn[0].sheet, SpriteSheetAt(246));
            EXPECT_EQ(drawn[0].cell, c.cell);
            EXPECT_EQ(drawn[0].x, 300.0f + c.dx);
            EXPECT_EQ(drawn[0].y, y + c.dy);
            EXPECT_EQ(drawn[0].priority, y > 250.0f ? 39667 : 39767);
            // The balloon rises a further 50 over a statue.
            Open(statue);
            statue.talkPanelAlpha = 255;
            const std::vector<DrawCommand> pieces = OnSheet(Queued([&] { statue.Draw(); }), 272);
            ASSERT_EQ(pieces.size(), 4u);
            EXPECT_FLOAT_EQ(pieces[0].y, std::max(120.0f, y - 235.0f) + c.dy - 50.0f);
            statue.removed = 1;
        }
    }
}

TEST_F(ShortMessageObjectBaseTest, PlacementShiftAppliesOnce)
{
    ShortMessageObjectBase& f = Figure(0, 100.0f, 200.0f);
    f.extra0 = 5.0f;
    f.extra1 = 18.0f;
    f.Draw();
    EXPECT_EQ((std::pair<float, float>(f.x, f.y)), std::make_pair(105.0f, 218.0f));
    EXPECT_EQ(std::make_pair(f.nextX, f.nextY), std::make_pair(105.0f, 218.0f));
    f.Draw();
    EXPECT_EQ((std::pair<float, float>(f.x, f.y)), std::make_pair(105.0f, 218.0f));
}

// ---- The town stage by its recorded input --------------------------------------------------------

class TownStageTest : public TownTest
{
};

TEST_F(TownStageTest, DecoyBesideTheGirlRevealRecallCountAndTheSavedCounter)
{
    ASSERT_TRUE(Begin(3, 1));
    const int before = TalkCounter(1);
    ShortMessageObjectBase* girl = nullptr;
    for (const auto& o : g_CharacterManager.objects)
        if (auto* f = dynamic_cast<ShortMessageObjectBase*>(o.get()); f && f->param == 1)
            girl = f;
    ASSERT_NE(girl, nullptr);
    Frame();
    EXPECT_EQ(girl->y, 400.0f + 18.0f); // set on the street by its shift, once drawn

    // Dropped beside her: the balloon opens and spells out one unit per drawn frame.
    ASSERT_TRUE(RunUntil([&] { return girl->talkPanelOpen == 1; }, 40));
    EXPECT_EQ(cDecoiObj.active, 1);
    EXPECT_LE(CharacterManager::Distance(girl->x, girl->y, cDecoiObj.committedX, cDecoiObj.committedY), 120.0f);
    const std::u16string message = girl->messageText;
    ASSERT_FALSE(message.empty());
    for (std::size_t n = girl->shownText.size(); n < message.size(); ++n) {
        EXPECT_EQ(girl->shownText, message.substr(0, n));
        Frame();
    }
    EXPECT_EQ(girl->shownText, message);
    ASSERT_TRUE(RunUntil([&] { return girl->talkPanelAlpha == 255; }, 60));
    PictureFrame("town_stage_balloon.png");

    // Called back from well along the street: the balloon closes, the counter goes up once.
    ASSERT_TRUE(RunUntil([&] { return girl->talkPanelOpen == 0; }, 400));
    EXPECT_EQ(cDecoiObj.decoyMode, 4);
    EXPECT_EQ(TalkCounter(1), before + 1);
    EXPECT_EQ(girl->talkCounted, 1);

    // The moons along the street clear the stage, within the recorded input.
    ASSERT_TRUE(RunUntil([] { return g_StageScene.State == StageSceneState::Goal; }, 300));
    EXPECT_EQ(g_StageScene.MoonsCollected, 3);
    EXPECT_LE(ReplayData::FrameIndex, ScriptFrames());

    // The clear's sequence, once the result is confirmed, writes save.dat; read back, it holds
    // the counter.
    Frames(10);
    HoldChannel(testsupport::ChannelDecide, 3);
    ASSERT_TRUE(RunUntil([] { return g_StageScene.State == StageSceneState::LeaveToStageSelect; }, 600));
    const int saved = TalkCounter(1);
    TalkCounter(1) = 0;
    ASSERT_EQ(g_SaveData.Load(), eSaveLoadResult::Loaded);
    EXPECT_EQ(TalkCounter(1), saved);
    EXPECT_EQ(saved, before + 1);
}

} // namespace
