// One scene that shows every way a sprite can be drawn: turned, mirrored, scaled, tinted, cut,
// and in each blend mode over a striped backdrop. Built identically for the headless and the
// SDL backend, so the two screenshots can be laid side by side.
#pragma once

#include "SpriteFixture.hpp"

#include "brimel/resource/AsyncLoadResourceList.hpp"

#include <cmath>
#include <string>

namespace spritetest {

// Writes the scene's two pictures under folder/data/img/ (folder is the game folder).
inline void WriteGridScenePictures(const std::string& dataFolder)
{
    platform::Bitmap cells;
    cells.width = 256;
    cells.height = 32;
    cells.pixels.assign(256 * 32, 0);
    auto set = [&](int x, int y, std::uint32_t c) { cells.pixels[static_cast<std::size_t>(y) * 256 + x] = c; };
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            // 0: an orange arrow pointing right (shaft, then head), a dark mark on the upper edge of its
            // tail so that a top-bottom mirror shows.
            const bool shaft = x < 16 && y >= 12 && y < 20;
            const bool head = x >= 16 && std::abs(y - 16) <= (31 - x);
            if (shaft || head)
                set(x, y, (x < 8 && y >= 12 && y < 15) ? 0xFF202060u : 0xFFFF8C1Au);
            // 1: a disc whose alpha fades towards its edge.
            const float dx = static_cast<float>(x) - 15.5f;
            const float dy = static_cast<float>(y) - 15.5f;
            const float d = std::sqrt(dx * dx + dy * dy);
            if (d < 15.5f)
                set(32 + x, y, (static_cast<std::uint32_t>(255.0f * (1.0f - d / 15.5f)) << 24) | 0x00FFFFFFu);
            // 2: a colour ramp, opaque.
            set(64 + x, y, 0xFF000000u | (static_cast<std::uint32_t>(x * 8) << 16) | (static_cast<std::uint32_t>(y * 8) << 8)
                               | 0x60u);
            // 3: a ring.
            if (d < 15.5f && d > 10.0f)
                set(96 + x, y, 0xFF30D0F0u);
            // 4: white. 5: half-transparent blue. 6: an L in green. 7: a checker.
            set(128 + x, y, 0xFFFFFFFFu);
            set(160 + x, y, 0x802060FFu);
            if (x < 8 || y >= 24)
                set(192 + x, y, 0xFF30C040u);
            set(224 + x, y, ((x / 8 + y / 8) % 2) ? 0xFFFFFFFFu : 0xFF000000u);
        }
    toolkit::WritePngFile(dataFolder + "/img/cells.png", cells);

    platform::Bitmap back;
    back.width = 64;
    back.height = 48;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const std::uint32_t band[4] = {0xFF303848u, 0xFF506070u, 0xFF6A3A3Au, 0xFF3A6A44u};
            back.pixels.push_back(band[(x / 16 + y / 12) % 4]);
        }
    toolkit::WritePngFile(dataFolder + "/img/backdrop.png", back);
}

inline SpriteSheetDef GridSceneDefinition()
{
    SpriteSheetDef def;
    def.name = "grid";
    def.imageFiles = {"img/cells.png"};
    for (int i = 0; i < 8; ++i)
        def.cells.push_back(Cell(i * 32, 0, 32, 32, 0, 0, 32, 32));
    return def;
}

// Loads the scene's sheets (slot 1 the backdrop, 2 the cells with alpha blending, 20..31 the
// cells in engine blend modes 0..11) and queues the whole picture. The load list must outlive
// the flush.
inline void QueueGridScene(Brimel::Resource::AsyncLoadResourceList& list, const SpriteSheetDef& def)
{
    LoadSpriteSheet("img/backdrop.png", SpriteSheetTable[1], false);
    SpriteSheetTable[1].blendMode = 0;
    AsyncLoadSpriteSheetFromDef(list, def, SpriteSheetTable[2], false, 1);
    for (int mode = 0; mode < 12; ++mode)
        AsyncLoadSpriteSheetFromDef(list, def, SpriteSheetTable[static_cast<std::size_t>(20 + mode)], true, mode);
    platform::WaitForLoadingThread();
    while (!list.IsAllLoaded())
        platform::WaitForLoadingThread();

    ClearDrawQueue();
    DrawRect({.slot = 1, .srcWidth = 64, .srcHeight = 48, .dstWidth = 640, .dstHeight = 480, .priority = 65000});
    const CSpriteSheet& cells = SpriteSheetTable[2];
    const std::int32_t turns[] = {0, 0x2000, 0x4000, 0x6000, 0x8000, 0xC000};
    for (int i = 0; i < 6; ++i) // row 1: the arrow turned clockwise in eighths
        cells.DrawCell({.x = 50.0f + 90.0f * static_cast<float>(i), .y = 50, .priority = 100, .angle = turns[i],
                        .centreX = 0, .centreY = 0, .scaleX = 1.5f, .scaleY = 1.5f});
    for (int flip = 0; flip < 4; ++flip) // row 2: mirrored none, left-right, top-bottom, both
        cells.DrawCell({.x = 50.0f + 90.0f * static_cast<float>(flip), .y = 130, .priority = 100, .flip = flip,
                        .centreX = 0, .centreY = 0, .scaleX = 1.5f, .scaleY = 1.5f});
    cells.DrawCell({.x = 410, .y = 130, .priority = 100, .centreX = 0, .centreY = 0, .scaleX = 0.75f, .scaleY = 0.75f});
    cells.DrawCell({.x = 500, .y = 130, .priority = 100, .centreX = 0, .centreY = 0, .scaleX = 2.5f});
    cells.DrawCell({.x = 590, .y = 130, .priority = 100, .angle = 0x1000, .flip = 1, .centreX = 0, .centreY = 0,
                    .scaleY = 2.0f});
    const std::uint32_t tints[] = {0xFFFF4040, 0xFF40FF40, 0xFF4040FF, 0xFF808080, 0x80FFFFFF, 0x40FFFF00};
    for (int i = 0; i < 6; ++i) // row 3: the white cell tinted and faded; then cut in half two ways
        cells.DrawCell({.cell = 4, .x = 30.0f + 80.0f * static_cast<float>(i), .y = 190, .priority = 100,
                        .centreX = 0, .centreY = 0, .scaleX = 1.5f, .scaleY = 1.5f, .colour = tints[i],
                        .centred = false});
    cells.DrawCell({.cell = 7, .x = 510, .y = 190, .priority = 100, .centreX = 0, .centreY = 0, .scaleX = 1.5f,
                    .scaleY = 1.5f, .centred = false, .endX = 0.5f});
    cells.DrawCell({.cell = 7, .x = 575, .y = 190, .priority = 100, .centreX = 0, .centreY = 0, .scaleX = 1.5f,
                    .scaleY = 1.5f, .centred = false, .startY = 0.5f});
    for (int mode = 0; mode < 12; ++mode) { // rows 4 and 5: the ramp and the soft disc in every blend mode
        const CSpriteSheet& sheet = SpriteSheetTable[static_cast<std::size_t>(20 + mode)];
        const std::uint32_t colour = (mode == 6 || mode == 7) ? 0xFF808080u : 0xC0FFFFFFu; // x4 modes: twice as bright
        const float x = 10.0f + 52.0f * static_cast<float>(mode);
        sheet.DrawCell({.cell = 2, .x = x, .y = 280, .priority = 90, .centreX = 0, .centreY = 0, .scaleX = 1.5f,
                        .scaleY = 1.5f, .colour = colour, .centred = false});
        sheet.DrawCell({.cell = 1, .x = x, .y = 350, .priority = 90, .centreX = 0, .centreY = 0, .scaleX = 1.5f,
                        .scaleY = 1.5f, .colour = colour, .centred = false});
        sheet.DrawCell({.cell = 3, .x = x, .y = 410, .priority = 90, .centreX = 0, .centreY = 0, .scaleX = 1.5f,
                        .scaleY = 1.5f, .colour = colour, .centred = false});
    }
}

} // namespace spritetest
