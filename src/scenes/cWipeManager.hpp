// The full-screen transition drawn over every scene: fades, sliding panels, growing columns,
// the tile pattern and the cloud layers. One static object holds the pattern and its frame
// counter; scenes start a pattern with WipeSet (or by storing the fields) and call Draw once
// per drawn frame, just before the draw queue is flushed. It draws (three patterns also start
// effects) and never reads input.
#pragma once

#include <array>
#include <cstdint>

// The pattern values. Named ones are those the talk scripts see under these spellings; the
// others (8, 9, 11 to 18) have numbers only. Scoped by name, stored as a plain int.
struct WipePaternNum
{
    enum Value : std::int32_t
    {
        None = 0,
        NoneWhite = 1,
        Normal = 2,
        LeftSide = 3,
        Check = 4,
        LeftFeed = 5,
        LeftBlind = 6,
        LeftFeed_white = 7,
        LeftBlind_White = 10,
        Blank = 19,
    };
};

// The names the script binding registers for the pattern values, in value order.
struct WipePatternName
{
    const char* name;
    std::int32_t value;
};

inline constexpr std::array<WipePatternName, 10> kWipePatternNames {{
    {"None", WipePaternNum::None},
    {"NoneWhite", WipePaternNum::NoneWhite},
    {"Normal", WipePaternNum::Normal},
    {"LeftSide", WipePaternNum::LeftSide},
    {"Check", WipePaternNum::Check},
    {"LeftFeed", WipePaternNum::LeftFeed},
    {"LeftBlind", WipePaternNum::LeftBlind},
    {"LeftFeed_white", WipePaternNum::LeftFeed_white},
    {"LeftBlind_White", WipePaternNum::LeftBlind_White},
    {"Blank", WipePaternNum::Blank},
}};

class cWipeManager
{
public:
    std::int32_t Counter = 0; // frames since the pattern started, +1 after every Draw
    std::int32_t Pattern = WipePaternNum::Blank;
    float WipeX = 0.0f;
    float WipeY = 0.0f;
    std::int32_t ColumnStep = 0; // growth period of the column patterns
    float PanelX = 0.0f;         // scratch: the sliding panel's left edge (pattern 18)
    std::int32_t Alpha = 0; // 0..255

    // Starts a pattern from its first frame, fully opaque.
    void WipeSet(std::int32_t pattern);
    // Uncovers the screen: continues a white-out in white, anything else in black.
    void FadeIn();
    // Queues this frame's wipe drawing, then advances the counter.
    void Draw();

    // Where the patterns draw from: sheet 12's rectangles, sheet 257's cells.
    static constexpr int kWipeSheet = 12;
    static constexpr int kCloudSheet = 257;
    static constexpr std::uint16_t kPriority = 0x7FFF;
    static constexpr std::uint16_t kTilePriority = 0x7FFE;

    bool operator==(const cWipeManager&) const = default;
};

// The one wipe; the talk scripts see it as the global "cWipeManagerObj" of class "cWipeManager".
extern cWipeManager& g_WipeManager; // part of the game's state (game/GameState.hpp)
inline constexpr const char* kWipeManagerScriptName = "cWipeManagerObj";
