// The talk figure: breathing through its four-step idle on the talk figure's sheet at twice its
// size, unseen (but still solid) from param 20 on, and the icon balloon over it either way.
#include "TownTestFixture.hpp"

#include "actors/town/ADVTalkObj.hpp"

namespace {

using towntest::TownTest;

class ADVTalkObjTest : public TownTest
{
protected:
    void SetUp() override
    {
        TownTest::SetUp();
        ASSERT_TRUE(OpenQuietStage(3, 1));
    }
};

TEST_F(ADVTalkObjTest, IdleFiguresAtTwiceTheirSizeAndTheUnseenOne)
{
    for (const int kind : {203, 204, 270}) {
        ADVTalkObj& f = Make<ADVTalkObj>(kind, 200.6f, 300.0f, 5);
        EXPECT_EQ(f.kind, 203);
        EXPECT_EQ(f.blockKind, 2);
        EXPECT_EQ(std::make_pair(f.halfSizeX, f.halfSizeY), std::make_pair(23.0f, 36.0f));
        f.removed = 1;
    }
    ADVTalkObj& f = Make<ADVTalkObj>(203, 200.6f, 300.0f, 5);
    for (const auto& [s, frame] : {std::pair {0, 0}, {15, 1}, {30, 2}, {45, 1}, {60, 0}}) {
        f.subCounter = s;
        const std::vector<DrawCommand> drawn = OnSheet(Queued([&] { f.Draw(); }), ADVTalkObj::kSheet);
        ASSERT_EQ(drawn.size(), 1u);
        const DrawCommand& d = drawn[0];
        EXPECT_EQ(std::make_tuple(d.srcX, d.srcY, d.srcWidth, d.srcHeight),
                  std::make_tuple(32.0f * static_cast<float>(frame), 0.0f, 32.0f, 53.0f));
        EXPECT_EQ(std::make_tuple(d.dstX, d.dstY, d.dstWidth, d.dstHeight), std::make_tuple(168.0f, 252.0f, 64.0f, 106.0f));
        EXPECT_EQ(d.priority, 39767);
        EXPECT_EQ(d.colour, 0xFF404040u);
    }
    EXPECT_EQ(f.subCounter, 0);

    // From param 20 on nothing of the figure is drawn; the icon balloon still is.
    for (const int param : {20, 25}) {
        ADVTalkObj& unseen = Make<ADVTalkObj>(203, 100.0f, 300.0f, param);
        unseen.ShowBalloon(1);
        const std::vector<DrawCommand> drawn = Queued([&] { unseen.Draw(); });
        EXPECT_TRUE(OnSheet(drawn, ADVTalkObj::kSheet).empty());
        EXPECT_EQ(OnSheet(drawn, 75).size(), 2u);
    }
    f.ShowBalloon(2);
    EXPECT_EQ(OnSheet(Queued([&] { f.Draw(); }), 75).size(), 2u);
}

} // namespace
