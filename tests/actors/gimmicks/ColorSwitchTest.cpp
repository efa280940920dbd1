// The colour switch and colour blocks: standing on a switch flips every switch and block of its
// colour once per stay, however many bodies stand on it, and again only after it was left for a
// frame; a removed block is not flipped; colour 2 draws cell 4, then 5.
#include "ContactGimmickTestFixture.hpp"

#include "actors/gimmicks/ColorBlock.hpp"
#include "actors/gimmicks/ColorSwitch.hpp"

namespace {

using contacttest::ContactGimmickTest;

constexpr float kX = 300.0f;
constexpr float kY = 300.0f;

class ColorSwitchTest : public ContactGimmickTest
{
protected:
    void SetUp() override
    {
        ContactGimmickTest::SetUp();
        ParkBodies();
    }

    // Colour from the angle argument, state from the parameter, as a stage file gives them.
    ColorSwitch& Switch(int colour, int state, float x = kX) { return Make<ColorSwitch>(131, x, kY, state, colour); }
    ColorBlock& Block(int colour, int state, float x) { return Make<ColorBlock>(151, x, 100.0f, state, colour); }
};

TEST_F(ColorSwitchTest, AStayFlipsItsColourOnceAndALeftFrameLetsItFlipAgain)
{
    ColorSwitch& sw = Switch(1, 0);
    ColorBlock& same = Block(1, 0, 100.0f);
    ColorBlock& other = Block(2, 0, 140.0f);
    Ready(cPlayerObj, kX, kY - 28.0f);
    for (int i = 0; i < 3; ++i)
        sw.Update();
    EXPECT_EQ(sw.phase, 1);
    EXPECT_EQ(same.phase, 1);
    EXPECT_EQ(other.phase, 0);
    same.Update();
    EXPECT_EQ(same.blockKind, 2);

    // Off for a frame, on again: back.
    ParkBodies();
    sw.Update();
    EXPECT_EQ(sw.latched, 0);
    Ready(cPlayerObj, kX, kY - 28.0f);
    sw.Update();
    EXPECT_EQ(sw.phase, 0);
    EXPECT_EQ(same.phase, 0);
    same.Update();
    EXPECT_EQ(same.blockKind, 0);
}

TEST_F(ColorSwitchTest, ThreeBodiesOnItTogetherFlipItOnce)
{
    ColorSwitch& sw = Switch(0, 0);
    Ready(cPlayerObj, kX - 8.0f, kY - 28.0f);
    Ready(cDecoiObj, kX, kY - 28.0f);
    Ready(cBinarySlimeObj, kX + 8.0f, kY - 28.0f);
    sw.Update();
    sw.Update();
    EXPECT_EQ(sw.phase, 1);
    EXPECT_EQ(sw.touched, 1);
    // The heroine steps off; the others still stand: no flip.
    Ready(cPlayerObj, 48.0f, 436.0f);
    sw.Update();
    EXPECT_EQ(sw.phase, 1);
}

TEST_F(ColorSwitchTest, TwoSwitchesOfAColourShareTheStateAndARemovedBlockIsLeftAlone)
{
    ColorSwitch& first = Switch(2, 0);
    ColorSwitch& second = Switch(2, 0, 400.0f);
    ColorBlock& gone = Block(2, 0, 100.0f);
    gone.removed = 1;
    Ready(cPlayerObj, kX, kY - 28.0f);
    first.Update();
    EXPECT_EQ(second.phase, 1);
    EXPECT_EQ(gone.phase, 0);
}

TEST_F(ColorSwitchTest, ColourTwoDrawsCellFourThenFive)
{
    LoadSheetCells(ColorSwitch::kSheet, 8, 32, 32);
    LoadSheetCells(ColorBlock::kSheet, 8, 32, 32);
    ColorSwitch& sw = Switch(2, 0);
    ColorBlock& block = Block(2, 0, 100.0f);
    const auto cells = [&] {
        ClearDrawQueue();
        sw.Draw();
        block.Draw();
        const std::vector<DrawCommand> s = Commands(ColorSwitch::kSheet);
        const std::vector<DrawCommand> b = Commands(ColorBlock::kSheet);
        EXPECT_EQ(s.size(), 1u);
        EXPECT_EQ(b.size(), 1u);
        return std::pair {s.empty() ? -1 : s[0].cell, b.empty() ? -1 : b[0].cell};
    };
    EXPECT_EQ(cells(), std::pair(4, 4));
    EXPECT_EQ(block.alpha, ColorBlock::kOpenAlpha);
    Ready(cPlayerObj, kX, kY - 28.0f);
    sw.Update();
    EXPECT_EQ(cells(), std::pair(5, 5));
    EXPECT_EQ(block.alpha, 255);
}

} // namespace
