// The records screen, a title sub-state with two pages: the grid of the 36 achievement cells with
// the title and description of the selected one, and the list of every item the player has
// recorded, with its scroll bar. One static record whose values outlast a visit. It reads the
// global save and the text tables and writes nothing but its record and the title's state.
#pragma once

#include <cstdint>

struct RecordScreenRecord
{
    std::int32_t Page = 0;         // 0 achievements, 1 items
    std::int32_t FrameCounter = 0; // +1 per update
    std::int32_t Column = 0;       // grid cursor, 0..5
    std::int32_t Row = 0;
    float CursorX = 0.0f;          // drawn grid cursor, eased toward its cell
    float CursorY = 0.0f;
    std::int32_t Page0Alpha = 0;   // restart at 0 when the page changes
    std::int32_t Page1Alpha = 0;
    std::int32_t FrameAlpha = 0;
    float OriginX = 0.0f;          // set every draw
    float OriginY = 0.0f;
    std::int32_t Scroll = 0;       // first listed item shown
    std::int32_t LargestScroll = 0;
    std::int32_t LastScroll = 0;
    std::int32_t ItemCount = 0;    // counted by the draw of the item page
    float ThumbLength = 0.0f;      // scroll-bar thumb
    float ThumbStep = 0.0f;
    float ThumbPosition = 0.0f;

    bool operator==(const RecordScreenRecord&) const = default;
};

extern RecordScreenRecord& g_RecordScreen; // part of the game's state (game/GameState.hpp)

// One frame of input; the title calls it while its state is Records.
void UpdateRecordScreen();
// Queues the screen (the title calls it while its state is Records).
void DrawRecordScreen();
