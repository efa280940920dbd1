// Which definition record or image file fills each sprite-sheet slot the game draws from. The
// game loads slots by these rows; the data generator writes the definition files and pictures
// from the same rows, so a slot and its data can never drift apart. Cell counts and sizes are
// what the generator draws; the game reads the real ones from the definition files.
#pragma once

#include "brimel/sprite/SpriteSheetDefinitions.hpp"

#include <array>

// How the generator paints a cell: Opaque fills it (backdrops), Sprite draws a shape on a
// transparent ground, Frame draws an outline with a faint fill (overlays that must not hide
// what is behind them).
enum class SpriteArtStyle : int
{
    Sprite = 0,
    Opaque = 1,
    Frame = 2,
};

// The size of one cell, for the rows whose cells differ in size.
struct SpriteCellSize
{
    int width;
    int height;
};

// Sheet 257: a white pixel that its users stretch over the screen, a cloud band that tiles at
// scale 4 (1280 wide), a sparkle.
inline constexpr std::array<SpriteCellSize, 3> kBlankCloudSparkleCells {{{1, 1}, {320, 80}, {64, 64}}};

// Sheet 248: the moon piece (drawn centred) and the coin (drawn by its top-left corner 4 px up
// and left of the coin's position, so 8 x 8).
inline constexpr std::array<SpriteCellSize, 2> kMoonAndCoinCells {{{32, 32}, {8, 8}}};

// Sheet 246: cell 0 the 32-px scroll-lock block, cell 1 the laser's emitter, cell 2 a 32-px
// length of its beam (stretched to the beam's reach), cell 3 a statue, on a 64-px pitch.
inline constexpr std::array<SpriteCellSize, 4> kLockBlockStatueCells {{{32, 32}, {32, 32}, {32, 24}, {64, 64}}};

// Sheet 323: the board for worlds 1-9, the cursor, the open mark, the cleared mark, the board for
// worlds 10-19.
// Sheet 272: the talk balloon's left end, its middle (a column stretched across), its right end,
// and the tail pointing down at the speaker. The ends are drawn centred on their own positions,
// so only the half of each end away from the middle is painted.
inline constexpr std::array<SpriteCellSize, 4> kTalkPanelCells {{{30, 240}, {1, 240}, {30, 240}, {32, 80}}};

// A box on the 640 x 480 logical screen: its top-left corner and size.
struct ScreenBox
{
    int x;
    int y;
    int width;
    int height;
};

// The minimap's window on the stage HUD's right panel (sheet 274, cell 2, drawn at x 480): the
// generator frames it, the stage scene cuts the minimap to it.
inline constexpr ScreenBox kMinimapWindow {484, 292, 148, 150};

inline constexpr std::array<SpriteCellSize, 5> kStageSelectBoardCells {{{640, 540}, {58, 58}, {30, 30}, {34, 34}, {640, 540}}};

struct SpriteSlotRow
{
    int slot;
    SpriteDefFile file;
    int record;        // index of the record in its definition file
    int cells;         // cells in the record
    int cellWidth;     // full size of each cell
    int cellHeight;
    SpriteArtStyle style;
    const char* what;
    // Per-cell sizes (cells entries) where they differ; cellWidth x cellHeight is then the
    // grid pitch the generator lays them out on. Null: every cell is cellWidth x cellHeight.
    const SpriteCellSize* cellSizes = nullptr;
};

// One row per definition record, 90 in all, in file order.
inline constexpr std::array<SpriteSlotRow, 90> kSpriteSlotManifest {{
    // img/bg01.bin
    {274, SpriteDefFile::Bg01, 0, 10, 480, 480, SpriteArtStyle::Frame, "stage frame, panel, backgrounds"},
    {257, SpriteDefFile::Bg01, 1, 3, 320, 80, SpriteArtStyle::Opaque, "blank, cloud, sparkle", kBlankCloudSparkleCells.data()},
    // img/dot.bin
    {23, SpriteDefFile::Dot, 0, 8, 32, 32, SpriteArtStyle::Sprite, "shot sparks"},
    {27, SpriteDefFile::Dot, 1, 50, 24, 24, SpriteArtStyle::Sprite, "bullets"},
    {46, SpriteDefFile::Dot, 2, 8, 32, 32, SpriteArtStyle::Sprite, "effect 46"},
    {47, SpriteDefFile::Dot, 3, 5, 32, 32, SpriteArtStyle::Sprite, "shards"},
    {48, SpriteDefFile::Dot, 4, 6, 48, 48, SpriteArtStyle::Sprite, "rings"},
    {49, SpriteDefFile::Dot, 5, 2, 32, 32, SpriteArtStyle::Sprite, "orb"},
    {50, SpriteDefFile::Dot, 6, 2, 32, 32, SpriteArtStyle::Sprite, "pulse"},
    {51, SpriteDefFile::Dot, 7, 5, 32, 32, SpriteArtStyle::Sprite, "bursts"},
    {52, SpriteDefFile::Dot, 8, 4, 32, 32, SpriteArtStyle::Sprite, "small bursts"},
    {54, SpriteDefFile::Dot, 9, 8, 32, 32, SpriteArtStyle::Sprite, "spinners"},
    {55, SpriteDefFile::Dot, 10, 4, 32, 32, SpriteArtStyle::Sprite, "grey chips"},
    {56, SpriteDefFile::Dot, 11, 4, 32, 32, SpriteArtStyle::Sprite, "swirls and splash"},
    {63, SpriteDefFile::Dot, 12, 8, 32, 32, SpriteArtStyle::Sprite, "coins and moons"},
    {66, SpriteDefFile::Dot, 13, 8, 120, 120, SpriteArtStyle::Opaque, "full-view tints"},
    {68, SpriteDefFile::Dot, 14, 5, 32, 32, SpriteArtStyle::Sprite, "bomb"},
    {69, SpriteDefFile::Dot, 15, 4, 32, 32, SpriteArtStyle::Sprite, "effect 69"},
    {70, SpriteDefFile::Dot, 16, 4, 32, 32, SpriteArtStyle::Sprite, "effect 70"},
    {71, SpriteDefFile::Dot, 17, 4, 32, 32, SpriteArtStyle::Sprite, "blast"},
    {72, SpriteDefFile::Dot, 18, 5, 32, 32, SpriteArtStyle::Sprite, "dust"},
    {73, SpriteDefFile::Dot, 19, 10, 32, 32, SpriteArtStyle::Sprite, "dust B"},
    {74, SpriteDefFile::Dot, 20, 16, 32, 32, SpriteArtStyle::Sprite, "screen sparkles"},
    {75, SpriteDefFile::Dot, 21, 16, 48, 32, SpriteArtStyle::Sprite, "balloons"},
    {76, SpriteDefFile::Dot, 22, 4, 32, 32, SpriteArtStyle::Sprite, "effect 76"},
    {77, SpriteDefFile::Dot, 23, 4, 32, 32, SpriteArtStyle::Sprite, "effect 77"},
    {78, SpriteDefFile::Dot, 24, 2, 32, 32, SpriteArtStyle::Sprite, "spinning star"},
    {80, SpriteDefFile::Dot, 25, 5, 32, 32, SpriteArtStyle::Sprite, "flip-book 17 and 19"},
    {81, SpriteDefFile::Dot, 26, 4, 32, 32, SpriteArtStyle::Sprite, "effect 81"},
    {82, SpriteDefFile::Dot, 27, 6, 32, 32, SpriteArtStyle::Sprite, "flip-book 15 and 16"},
    {84, SpriteDefFile::Dot, 28, 9, 32, 32, SpriteArtStyle::Sprite, "flip-book 18"},
    {86, SpriteDefFile::Dot, 29, 4, 32, 32, SpriteArtStyle::Sprite, "effect 86"},
    {87, SpriteDefFile::Dot, 30, 4, 32, 32, SpriteArtStyle::Sprite, "effect 87"},
    {88, SpriteDefFile::Dot, 31, 4, 32, 32, SpriteArtStyle::Sprite, "effect 88"},
    {89, SpriteDefFile::Dot, 32, 4, 32, 32, SpriteArtStyle::Sprite, "effect 89"},
    {90, SpriteDefFile::Dot, 33, 4, 32, 32, SpriteArtStyle::Sprite, "effect 90"},
    {95, SpriteDefFile::Dot, 34, 4, 32, 32, SpriteArtStyle::Sprite, "glow and shadow"},
    {232, SpriteDefFile::Dot, 35, 8, 32, 32, SpriteArtStyle::Sprite, "rabbits (drawn as 107-109)"},
    {299, SpriteDefFile::Dot, 36, 2, 256, 128, SpriteArtStyle::Sprite, "tutorial board and its glass"},
    {235, SpriteDefFile::Dot, 37, 10, 32, 32, SpriteArtStyle::Sprite, "bomb"},
    {236, SpriteDefFile::Dot, 38, 8, 32, 32, SpriteArtStyle::Sprite, "object 236"},
    {237, SpriteDefFile::Dot, 39, 8, 32, 32, SpriteArtStyle::Sprite, "object 237"},
    {238, SpriteDefFile::Dot, 40, 10, 32, 32, SpriteArtStyle::Sprite, "crumbling block"},
    {240, SpriteDefFile::Dot, 41, 8, 32, 32, SpriteArtStyle::Sprite, "object 240"},
    {241, SpriteDefFile::Dot, 42, 8, 32, 32, SpriteArtStyle::Sprite, "object 241"},
    {242, SpriteDefFile::Dot, 43, 8, 32, 32, SpriteArtStyle::Sprite, "object 242"},
    {243, SpriteDefFile::Dot, 44, 8, 32, 32, SpriteArtStyle::Sprite, "object 243"},
    {244, SpriteDefFile::Dot, 45, 8, 48, 48, SpriteArtStyle::Sprite, "turrets"},
    {245, SpriteDefFile::Dot, 46, 10, 32, 32, SpriteArtStyle::Sprite, "deployment house, two looks"},
    {246, SpriteDefFile::Dot, 47, 4, 64, 64, SpriteArtStyle::Sprite, "scroll-lock block, laser emitter and beam, statue", kLockBlockStatueCells.data()},
    {247, SpriteDefFile::Dot, 48, 8, 32, 32, SpriteArtStyle::Sprite, "object 247"},
    {248, SpriteDefFile::Dot, 49, 2, 32, 32, SpriteArtStyle::Sprite, "moon piece, coin", kMoonAndCoinCells.data()},
    {251, SpriteDefFile::Dot, 50, 8, 32, 32, SpriteArtStyle::Sprite, "rabbit apprentice (drawn as 152)"},
    {252, SpriteDefFile::Dot, 51, 8, 32, 32, SpriteArtStyle::Sprite, "object 252"},
    {254, SpriteDefFile::Dot, 52, 8, 32, 32, SpriteArtStyle::Sprite, "spike balls"},
    {256, SpriteDefFile::Dot, 53, 5, 48, 64, SpriteArtStyle::Sprite, "chronicle keeper"},
    {64, SpriteDefFile::Dot, 54, 8, 32, 32, SpriteArtStyle::Sprite, "effect 64"},
    {65, SpriteDefFile::Dot, 55, 8, 32, 32, SpriteArtStyle::Sprite, "effect 65"},
    {60, SpriteDefFile::Dot, 56, 8, 32, 32, SpriteArtStyle::Sprite, "effect 60"},
    {61, SpriteDefFile::Dot, 57, 22, 16, 16, SpriteArtStyle::Sprite, "particles"},
    {62, SpriteDefFile::Dot, 58, 20, 16, 16, SpriteArtStyle::Sprite, "particles B"},
    {57, SpriteDefFile::Dot, 59, 8, 32, 32, SpriteArtStyle::Sprite, "effect 57"},
    {58, SpriteDefFile::Dot, 60, 8, 32, 32, SpriteArtStyle::Sprite, "effect 58"},
    {53, SpriteDefFile::Dot, 61, 6, 32, 32, SpriteArtStyle::Sprite, "flames"},
    {272, SpriteDefFile::Dot, 62, 4, 32, 240, SpriteArtStyle::Frame, "talk panel pieces", kTalkPanelCells.data()},
    {266, SpriteDefFile::Dot, 63, 8, 160, 48, SpriteArtStyle::Frame, "slot-screen rows"},
    {267, SpriteDefFile::Dot, 64, 16, 240, 80, SpriteArtStyle::Frame, "slot-screen frames"},
    // img/system.bin
    {268, SpriteDefFile::System, 0, 11, 320, 80, SpriteArtStyle::Frame, "slot-screen question box"},
    {258, SpriteDefFile::System, 1, 4, 128, 128, SpriteArtStyle::Sprite, "darkening"},
    {334, SpriteDefFile::System, 2, 12, 64, 64, SpriteArtStyle::Sprite, "staff-roll stand and figures"},
    {265, SpriteDefFile::System, 3, 13, 200, 60, SpriteArtStyle::Frame, "settings panels"},
    {275, SpriteDefFile::System, 4, 12, 200, 60, SpriteArtStyle::Frame, "key-config panels"},
    {332, SpriteDefFile::System, 5, 1, 280, 48, SpriteArtStyle::Frame, "title menu cursor"},
    {324, SpriteDefFile::System, 6, 62, 32, 32, SpriteArtStyle::Sprite, "key glyphs"},
    {325, SpriteDefFile::System, 7, 14, 32, 32, SpriteArtStyle::Sprite, "pad glyphs"},
    {302, SpriteDefFile::System, 8, 9, 320, 160, SpriteArtStyle::Frame, "restore question"},
    {270, SpriteDefFile::System, 9, 8, 4, 4, SpriteArtStyle::Opaque, "minimap marks"},
    {260, SpriteDefFile::System, 10, 14, 16, 24, SpriteArtStyle::Sprite, "digits"},
    {261, SpriteDefFile::System, 11, 14, 16, 24, SpriteArtStyle::Sprite, "digits B"},
    {262, SpriteDefFile::System, 12, 14, 16, 24, SpriteArtStyle::Sprite, "digits C"},
    {263, SpriteDefFile::System, 13, 14, 16, 24, SpriteArtStyle::Sprite, "digits D"},
    {303, SpriteDefFile::System, 14, 2, 240, 300, SpriteArtStyle::Frame, "pause list and cursor"},
    {311, SpriteDefFile::System, 15, 4, 64, 64, SpriteArtStyle::Sprite, "system 311"},
    {326, SpriteDefFile::System, 16, 19, 320, 80, SpriteArtStyle::Frame, "records screen"},
    {317, SpriteDefFile::System, 17, 2, 200, 40, SpriteArtStyle::Frame, "result banner"},
    {327, SpriteDefFile::System, 18, 10, 16, 24, SpriteArtStyle::Sprite, "HUD digits"},
    {271, SpriteDefFile::System, 19, 4, 270, 88, SpriteArtStyle::Frame, "pop-up: panel, the notices' words"},
    {264, SpriteDefFile::System, 20, 4, 320, 64, SpriteArtStyle::Frame, "slot-screen top"},
    // img/title.bin
    {331, SpriteDefFile::Title, 0, 1, 640, 480, SpriteArtStyle::Opaque, "title picture with the menu labels"},
    {323, SpriteDefFile::Title, 1, 5, 640, 540, SpriteArtStyle::Opaque, "stage-select board, cursor, marks", kStageSelectBoardCells.data()},
}};

// Slots that draw from another slot's record: the same use, so the same cells. They keep the
// definition files at their fixed record counts.
struct SpriteSharedSlotRow
{
    int slot;
    int ownerSlot;
    const char* what;
};

inline constexpr std::array<SpriteSharedSlotRow, 12> kSpriteSharedSlots {{
    {59, 58, "smoke ring, on the rings' record"},
    {83, 80, "flip-book 19, on flip-book 17's record"},
    {85, 82, "flip-book 16, on flip-book 15's record"},
    {91, 95, "dark clouds, on the glows' record"},
    {92, 95, "background glow, on the glows' record"},
    // Loaded (by the title and the stage) but drawn by nothing: any record of their shape does.
    {306, 334, "system 306, on system 334's record"},
    {316, 311, "system 316, on system 311's record"},
    {233, 299, "object 233, on the tutorial board's record"},
    {107, 232, "walking rabbit, on the rabbits' record"},
    {108, 232, "dashing rabbit, on the rabbits' record"},
    {109, 232, "chasing rabbit, on the rabbits' record"},
    {152, 251, "rabbit apprentice, on its record"},
}};

// Slots filled from one image file rather than a definition.
struct SpriteImageRow
{
    int slot;
    const char* path;
    int width;   // the picture the generator draws
    int height;
    int grid;    // size of the coloured squares it is painted in
    const char* what;
};

inline constexpr std::array<SpriteImageRow, 22> kSpriteImageManifest {{
    {0, "img/system/loading.png", 256, 64, 32, "loading picture"},
    {12, "img/system/wipe.png", 800, 900, 50, "wipe panels"},
    {94, "img/system/wipe.png", 800, 900, 50, "wipe panels (stage)"},
    {8, "img/dot/mapchip/00.png", 1024, 1024, 32, "map chips"},
    {16, "img/dot/chara/chara_orsatier.png", 1520, 2960, 32, "heroine, her effect strips"},
    {18, "img/dot/commonenemy.png", 1664, 512, 32, "common enemies, an effect strip"},
    {21, "img/dot/object/object.png", 1024, 768, 32, "objects"},
    {22, "img/dot/enemybullet.png", 960, 448, 32, "enemy bullets"},
    {29, "img/dot/chara/town.png", 128, 64, 32, "talk figure"},
    // The town figures: three frames side by side; the cats' and dogs' sheets hold four facing
    // rows (down, left, right, up).
    {30, "img/dot/chara/town_30.png", 96, 48, 32, "hermit"},
    {32, "img/dot/chara/town_32.png", 96, 48, 32, "stallholder"},
    {33, "img/dot/chara/town_33.png", 120, 60, 30, "innkeeper"},
    {34, "img/dot/chara/town_34.png", 96, 204, 32, "cat"},
    {35, "img/dot/chara/town_35.png", 120, 240, 30, "dog"},
    {36, "img/dot/chara/town_36.png", 114, 48, 38, "girl"},
    {38, "img/dot/chara/town_38.png", 120, 64, 32, "guard"},
    {39, "img/dot/chara/town_39.png", 96, 42, 32, "child"},
    {41, "img/dot/chara/town_41.png", 96, 48, 32, "axe fighter"},
    {42, "img/dot/chara/town_42.png", 96, 48, 32, "farmer"},
    {43, "img/dot/chara/town_43.png", 96, 48, 32, "fisher"},
    {44, "img/dot/chara/town_44.png", 96, 48, 32, "historian"},
    {45, "img/dot/chara/town_45.png", 96, 48, 32, "mage"},
}};

// The manifest row of a definition slot (for a shared slot, its owner's row), or null.
const SpriteSlotRow* FindSpriteSlotRow(int slot);
// The definition that fills slot, or null when the slot is not filled from a definition.
SpriteSheetDef* SpriteSheetDefForSlot(int slot);
// The image file that fills slot, or null.
const char* SpriteImagePathForSlot(int slot);
