// The save-slot screen: choose the slot to play, erase a slot, or copy one slot onto another,
// with each slot's play time, save date, place and goal line. One static object, run and drawn by
// the title in its data-select sub-state and drawn by the stage for overlay modes no code
// stores. It changes saved data only through SaveData's slot operations, and never opens itself.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class cDataSelectMenu
{
public:
    static constexpr int kModeCount = 8;
    // Modes.
    static constexpr std::int32_t kTopRow = 0;
    static constexpr std::int32_t kToSlotChoice = 1;
    static constexpr std::int32_t kSlotChoice = 2;
    static constexpr std::int32_t kCopySource = 3;
    static constexpr std::int32_t kCopyDestination = 4;
    static constexpr std::int32_t kOverwriteQuestion = 5;
    static constexpr std::int32_t kEraseChoice = 6;
    static constexpr std::int32_t kEraseQuestion = 7;

    // Where the panels come to rest.
    static constexpr float kTopPanelRestX = 310.0f;
    static constexpr float kSlotPanelRestX = 690.0f;

    // A hop of an icon: a push away along the icon's direction that falls back to rest.
    struct Hop
    {
        bool active = false;
        float x = 0.0f;
        float y = 0.0f;
        float impulse = 0.0f;

        bool operator==(const Hop&) const = default;
    };
    struct IconState
    {
        std::int32_t frames = 0;
        std::int32_t alpha = 0;
        std::array<Hop, 2> hops {};

        bool operator==(const IconState&) const = default;
    };

    // One frame of input (the title calls it from its second frame in the sub-state on).
    void Update();
    // Queues the screen: panels, slot information, icons, the question box.
    void Draw();
    // Up and down on the current mode's row value, wrapping over the three slots.
    void ChangeRowValue();
    // Play time, save date, place and goal line of the three slots.
    void DrawSlotInfo() const;
    // One text of a slot's information: x from the slot panel's left, y on the screen.
    struct SlotText
    {
        std::u16string text;
        float x;
        int y;
    };
    // What DrawSlotInfo writes for slot 0..2, in drawing order.
    static std::vector<SlotText> SlotInfoTexts(int slot);
    // The top row's and the slot list's pointing icons.
    void DrawSlotIconA(float x, float y);
    void DrawSlotIconB(float x, float y);
    // The opening step: the top row, with both panels placed off their rest positions and given
    // the speeds that slide them in. Whoever opens the screen calls it once, before its first
    // frame; nothing in the game does yet.
    void Open();

    // The panels' slide: from position p with velocity v toward t (see the .cpp).
    static float Slide(float p, float v, float t);

    // ---- Record ----------------------------------------------------------------------------
    std::int32_t mode = kTopRow;
    // One row value per mode: [0] top row, [2] chosen slot, [3] copy source, [4] copy
    // destination, [5] overwrite answer, [6] slot to erase, [7] erase answer (0 yes, 1 no).
    std::array<std::int32_t, kModeCount> rowValues {};
    float topRowCursorY = 0.0f;   // drawn y of the top-row icon
    float topRowVelocity = 0.0f;
    float slotCursorY = 0.0f;     // drawn y of the slot icon
    float topPanelX = 110.0f;
    float topPanelY = 155.0f;
    float topPanelVelocity = 0.0f;
    std::int32_t topPanelAlpha = 0;
    float slotPanelX = 0.0f;
    float slotPanelY = 0.0f;
    float slotPanelVelocity = 0.0f;
    std::int32_t slotPanelAlpha = 0;
    IconState iconA;
    IconState iconB;

    // Program-start values.

private:
    void TopRowFrame();
    void SlotChoiceFrame();
    void CopySourceFrame();
    void CopyDestinationFrame();
    void OverwriteQuestionFrame();
    void EraseChoiceFrame();
    void EraseQuestionFrame();
    void DrawQuestion();
    void DrawIcon(IconState& icon, float x, float y, float dirX, float dirY, float partX, float partY);

public:
    bool operator==(const cDataSelectMenu&) const = default;
};

extern cDataSelectMenu& g_DataSelectMenu; // part of the game's state (game/GameState.hpp)
