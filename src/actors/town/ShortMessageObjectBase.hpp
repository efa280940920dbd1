// A town figure (kinds 19 and 215): townsfolk, cats and dogs, statues and signs, whose speech
// balloon opens when the decoy comes near and reveals the figure's message one unit per drawn
// frame; closing it the first time in a stage visit advances the group's talk counter in the
// save slot. It never answers to the heroine herself, only to the decoy.
#pragma once

#include "world/DrawPriority.hpp"
#include "world/SheetSlot.hpp"
#include "world/cEnemyObjectBase.hpp"

#include <cstdint>
#include <string>

class ShortMessageObjectBase : public cEnemyObjectBase
{
public:
    static constexpr std::uint16_t kFigurePriority = DrawPriority::kBody;
    static constexpr std::uint16_t kHermitPriority = DrawPriority::kBackScenery; // id 62 stands behind the others
    static constexpr std::uint16_t kStatueFrontPriority = 39667;
    static constexpr std::uint16_t kBalloonPriority = 33277;
    static constexpr int kBalloonSheet = 272;
    static constexpr int kStatueSheet = 246;
    static constexpr int kSignSheet = SheetSlot::kObjects;
    static constexpr int kTalkFont = 0;
    // The stage view the balloon must stay in, from the screen's left edge: the HUD panel
    // stands right of it.
    static constexpr float kViewWidth = 480.0f;
    static constexpr float kBalloonTop = 120.0f;
    // The pieces of a balloon or panel of sheet 272, from the left end's centre: the middle
    // cell stretched 460 times at +231, the right end at +476.
    static constexpr float kPanelMiddleOffset = 231.0f;
    static constexpr float kPanelMiddleStretch = 460.0f;
    static constexpr float kPanelRightOffset = 476.0f;

    // Cats and dogs wander while the decoy is not close; ids 60-69 stay hidden until the slot
    // has come far enough.
    void Action() override;
    // Opens and closes the balloon by the decoy's distance, counts the talk, collides.
    void Update() override;
    // The placement shift, the fade, the reveal, the figure, the message and the balloon.
    void Draw() override;

    // The distance at which the balloon opens: 140 for ids 12-19, else 120.
    float OpeningDistance() const;
    // The left edge of a panel of sheet 272 whose left-end cell is centred at `left`, moved
    // as little as needed so that every piece (left end, middle at +231 stretched 460 times,
    // right end at +476, and the tail at +55 when drawn) lies in the stage view; a panel wider
    // than the view keeps its right edge in it.
    static float ClampPanelLeft(float left, float scaleX, bool withTail);
    // The idle frame by the draw counter: 0, 1, 2, 1 for 15 draws each, starting over at 60.
    static int IdleFrame(std::int32_t& counter);

    // What it reads of its stage row: a pixel shift of its place, taken on its first draw, comes
    // as p4 (x) and p5 (y); p8 of 1 (which also has the factory start it active) marks its other
    // look: a sign faces the other way, figures 60-69 stand hidden and without a block, and the
    // balloon opens higher up.
    float& ShiftX() { return extra0; }
    float& ShiftY() { return extra1; }
    bool OtherLook() const { return extra4 == 1.0f; }

    std::uint8_t talkPanelOpen = 0;
    std::int32_t talkPanelAlpha = 0;
    std::int32_t talkCounted = 0;
    std::u16string messageText; // at most kTownMessageCapacity units
    std::int32_t revealLimit = 400;
    std::int32_t revealIndex = 0;
    std::u16string shownText;
    std::int32_t messageCount = 0;
    std::int32_t frameSourceX = 0;
    std::int32_t frameSourceY = 0;
    std::int32_t talkAnimCounter = 0;
    std::int32_t talkAnimCell = 0;

protected:
    // The fade of the balloon or panel: in while open, out while closed; never above 60 while
    // the settings or key configuration lie over the stage.
    void FadeTalkPanel();
    // The puff shown where a balloon or panel opens.
    void OpeningPuff();

private:
    void DrawFigure(float& dx, float& dy);
    void ChooseMessage();
    void DrawBalloonAndText(float dx, float dy);
    void CountTalk();
};
