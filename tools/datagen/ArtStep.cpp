// Generator step: the pictures and sprite-sheet definition files of every slot in the slot
// manifest. Each definition record gets its own picture, a grid of its cells; each image-file
// slot gets a picture of the size its draws need. Cells differ in colour and shape and carry
// their number, so a screenshot shows which cell of which slot is drawn where.
#include "datagen/ArtCanvas.hpp"
#include "datagen/BlockArt.hpp"
#include "datagen/BodyArt.hpp"
#include "datagen/CollectibleArt.hpp"
#include "datagen/ContactGimmickArt.hpp"
#include "datagen/EffectArt.hpp"
#include "datagen/EnemyArt.hpp"
#include "datagen/Generator.hpp"
#include "datagen/MenuArt.hpp"
#include "datagen/StageHudArt.hpp"
#include "datagen/SubScreenArt.hpp"
#include "datagen/TitleArt.hpp"
#include "datagen/TownArt.hpp"
#include "datagen/ViewGimmickArt.hpp"

#include "brimel/font/FontFiles.hpp"
#include "brimel/sprite/SpriteSlotManifest.hpp"
#include "common/PngWriter.hpp"
#include "common/SpriteDefWriter.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace datagen {

bool WriteArt(Generator& g);

namespace {

constexpr int kMaxPictureWidth = 2048;

// Pictures the game start loads at once (sprite sheets 0 and 12): written with a palette, the
// same pixels decode in less than half the time.
constexpr std::array<const char*, 2> kStartUpPictures {"img/system/loading.png", "img/system/wipe.png"};

const char* FolderOf(SpriteDefFile file)
{
    switch (file) {
    case SpriteDefFile::Bg01: return "img/bg01";
    case SpriteDefFile::Dot: return "img/dot/sheet";
    case SpriteDefFile::System: return "img/system/sheet";
    case SpriteDefFile::Title: return "img/title";
    }
    return "img";
}

bool IsDigitSheet(int slot) { return slot == 327 || (slot >= 260 && slot <= 263); }

// Slot 75: cell 0 the speech balloon drawn above objects, the other cells the icons shown in it
// (1 an exclamation mark, 2 a question mark, then numbered marks).
void PaintBalloonCell(ArtCanvas& c, int x, int y, int w, int h, int cell)
{
    const std::uint32_t ink = 0xFF302830u;
    if (cell == 0) {
        c.Fill(x + 4, y + 2, w - 8, h - 10, ink);
        c.Fill(x + 5, y + 3, w - 10, h - 12, 0xFFFFFFFFu);
        for (int i = 0; i < 6; ++i) // the tail, pointing down at the object
            c.Fill(x + w / 2 - 5 + i, y + h - 8 + i, 10 - 2 * i, 1, i == 5 ? ink : 0xFFFFFFFFu);
        return;
    }
    const float cx = static_cast<float>(x) + static_cast<float>(w) / 2.0f;
    const int top = y + 6;
    if (cell == 1) {
        c.Fill(x + w / 2 - 2, top, 4, 12, 0xFFE03030u);
        c.Fill(x + w / 2 - 2, top + 15, 4, 4, 0xFFE03030u);
    } else if (cell == 2) {
        const std::uint32_t blue = 0xFF3060D0u;
        c.Fill(x + w / 2 - 5, top, 10, 3, blue);
        c.Fill(x + w / 2 + 3, top, 3, 8, blue);
        c.Fill(x + w / 2 - 1, top + 6, 6, 3, blue);
        c.Fill(x + w / 2 - 1, top + 8, 3, 5, blue);
        c.Fill(x + w / 2 - 1, top + 16, 3, 3, blue);
    } else {
        c.Diamond(cx, static_cast<float>(y + h / 2), static_cast<float>(h) / 2.0f - 5.0f, DistinctColour(cell + 40));
        const std::string label = std::to_string(cell);
        c.Text(x + (w - ArtCanvas::TextWidth(label, 1)) / 2 + 1, y + h / 2 - 2, label, 1, 0xFF000000u);
    }
}

// The map-chip sheet: 32 cells a row, chip id = row x 32 + column. The terrain chips (the plain
// tile most walls are built of, bricks, grass, earth, stone, and the thin platforms 288 to 319)
// have drawn surfaces; every other chip is a solid tile of its own colour with its id written on
// it, so a screenshot names every chip it shows. Cell 0 (no chip) stays clear; cell 32 is the
// stage's shimmer, not a chip.
void PaintMapChips(ArtCanvas& c)
{
    for (int id = 1; id <= 991; ++id) {
        const int x = (id % 32) * 32;
        const int y = (id / 32) * 32;
        if (PaintTerrainChip(c, id, x, y) || PaintContactGimmickChip(c, id, x, y))
            continue;
        const std::uint32_t colour = DistinctColour(id, 0.5f, 0.8f);
        c.Fill(x, y, 32, 32, colour);
        c.Outline(x, y, 32, 32, 2, Darker(colour));
        c.Text(x + 3, y + 3, std::to_string(id), 1, 0xFFFFFFFFu);
    }
}

// One cell of a definition picture.
void PaintCell(ArtCanvas& c, int x, int y, int w, int h, const SpriteSlotRow& row, int cell)
{
    if (PaintCollectibleCell(c, x, y, w, h, row.slot, cell))
        return;
    if (PaintEffectCell(c, x, y, w, h, row.slot, cell, row.cells))
        return;
    if (PaintViewGimmickCell(c, x, y, w, h, row.slot, cell))
        return;
    if (PaintEnemyCell(c, x, y, w, h, row.slot, cell))
        return;
    if (PaintBlockCell(c, x, y, w, h, row.slot, cell))
        return;
    if (PaintContactGimmickCell(c, x, y, w, h, row.slot, cell))
        return;
    if (PaintTownCell(c, x, y, w, h, row.slot, cell))
        return;
    const std::uint32_t colour = DistinctColour(row.slot * 7 + cell);
    const std::string label = std::to_string(cell);
    const int scale = std::max(1, std::min(w, h) / 16);
    const int border = std::max(1, std::min(w, h) / 16);
    if (IsDigitSheet(row.slot)) {
        // Digit cells show their digit (cells past 9 a bar), white on a dark edge.
        const int s = std::max(1, std::min(w / 4, h / 6));
        const std::string text = cell < 10 ? label : "-";
        c.Text(x + (w - 3 * s) / 2 + 1, y + (h - 5 * s) / 2 + 1, text, s, 0xFF202020u);
        c.Text(x + (w - 3 * s) / 2, y + (h - 5 * s) / 2, text, s, 0xFFFFFFFFu);
        return;
    }
    if (row.slot == 75) {
        PaintBalloonCell(c, x, y, w, h, cell);
        return;
    }
    switch (row.style) {
    case SpriteArtStyle::Opaque:
        c.Fill(x, y, w, h, colour);
        c.Outline(x, y, w, h, border, Darker(colour));
        break;
    case SpriteArtStyle::Frame:
        c.Fill(x, y, w, h, WithAlpha(colour, 70));
        c.Outline(x, y, w, h, std::max(2, border), colour);
        break;
    case SpriteArtStyle::Sprite: {
        const float cx = static_cast<float>(x) + static_cast<float>(w) / 2.0f;
        const float cy = static_cast<float>(y) + static_cast<float>(h) / 2.0f;
        const float r = static_cast<float>(std::min(w, h)) / 2.0f - 1.0f;
        switch (cell % 4) {
        case 0:
            c.Disc(cx, cy, r, colour);
            c.Ring(cx, cy, r, static_cast<float>(border), Darker(colour));
            break;
        case 1:
            c.Diamond(cx, cy, r, colour);
            break;
        case 2:
            c.Arrow(x + 1, y + 1, w - 2, h - 2, colour);
            break;
        default:
            c.Fill(x + w / 6, y + h / 6, w - w / 3, h - h / 3, colour);
            c.Outline(x + w / 6, y + h / 6, w - w / 3, h - h / 3, border, Darker(colour));
            break;
        }
        break;
    }
    }
    if (w >= 8 && h >= 8)
        c.Text(x + border + 1, y + border + 1, label, scale, 0xFFFFFFFFu);
}

// The cells of a record: a grid of equal cells, or the glyph sheets' own layout, shared with
// the step that paints the button pictures into them afterwards.
SpriteSheetDef RecordOf(const SpriteSlotRow& row, int& columns, std::string& picture)
{
    SpriteSheetDef def;
    def.name = "slot" + std::to_string(row.slot);
    picture = std::string(FolderOf(row.file)) + "/sheet_" + std::to_string(row.slot) + ".png";
    columns = std::max(1, std::min(row.cells, kMaxPictureWidth / std::max(1, row.cellWidth)));
    for (const Brimel::GlyphSheetLayout* layout : {&Brimel::kKeyGlyphSheet, &Brimel::kPadGlyphSheet})
        if (layout->slot == row.slot) {
            picture = layout->imagePath;
            columns = layout->columns;
        }
    def.imageFiles = {picture};
    def.note = u"generated";
    for (int i = 0; i < row.cells; ++i) {
        SpriteCell cell;
        cell.sourceX = static_cast<std::uint16_t>((i % columns) * row.cellWidth);
        cell.sourceY = static_cast<std::uint16_t>((i / columns) * row.cellHeight);
        const int w = row.cellSizes ? row.cellSizes[i].width : row.cellWidth;
        const int h = row.cellSizes ? row.cellSizes[i].height : row.cellHeight;
        cell.width = cell.fullWidth = static_cast<std::uint16_t>(w);
        cell.height = cell.fullHeight = static_cast<std::uint16_t>(h);
        def.cells.push_back(cell);
    }
    return def;
}

// Image-file slots without a drawing of their own: a grid of numbered shapes on a transparent
// ground, over the picture's top-left width x height.
void PaintGrid(ArtCanvas& c, const SpriteImageRow& row, int width, int height)
{
    SpriteSlotRow pseudo {row.slot, SpriteDefFile::Dot, 0, 0, row.grid, row.grid, SpriteArtStyle::Sprite, row.what};
    const int columns = width / row.grid;
    for (int y = 0; y + row.grid <= height; y += row.grid)
        for (int x = 0; x + row.grid <= width; x += row.grid)
            PaintCell(c, x, y, row.grid, row.grid, pseudo, (y / row.grid) * columns + x / row.grid);
}

bool WritePicture(const Generator& g, const std::string& relative, const ArtCanvas& canvas)
{
    const std::string path = g.StagingFolder() + "/" + relative;
    const bool startUp = std::find(kStartUpPictures.begin(), kStartUpPictures.end(), relative) != kStartUpPictures.end();
    if (startUp ? toolkit::WritePalettePngFile(path, canvas.Bitmap()) : toolkit::WritePngFile(path, canvas.Bitmap()))
        return true;
    std::fprintf(stderr, "datagen: cannot write %s\n", relative.c_str());
    return false;
}

} // namespace

bool WriteArt(Generator& g)
{
    bool ok = true;
    for (const SpriteDefFileInfo& info : kSpriteDefFiles) {
        std::vector<SpriteSheetDef> records(static_cast<std::size_t>(info.count));
        for (const SpriteSlotRow& row : kSpriteSlotManifest) {
            if (row.file != info.file)
                continue;
            int columns = 1;
            std::string picture;
            SpriteSheetDef def = RecordOf(row, columns, picture);
            if (IsStageHudSheet(row.slot)) {
                ok = WriteStageHudSheet(g, row.slot, picture, def) && ok;
                records[static_cast<std::size_t>(row.record)] = std::move(def);
                continue;
            }
            if (IsMenuSheet(row.slot)) {
                ok = WriteMenuSheet(g, row.slot, picture, def) && ok;
                records[static_cast<std::size_t>(row.record)] = std::move(def);
                continue;
            }
            if (IsTitleSheet(row.slot)) {
                ok = WriteTitleSheet(g, row.slot, picture, def) && ok;
                records[static_cast<std::size_t>(row.record)] = std::move(def);
                continue;
            }
            if (IsSubScreenSheet(row.slot)) {
                ok = WriteSubScreenSheet(g, row.slot, picture, def) && ok;
                records[static_cast<std::size_t>(row.record)] = std::move(def);
                continue;
            }
            const int rows = (row.cells + columns - 1) / columns;
            ArtCanvas canvas(columns * row.cellWidth, rows * row.cellHeight);
            for (int i = 0; i < row.cells; ++i)
                PaintCell(canvas, (i % columns) * row.cellWidth, (i / columns) * row.cellHeight,
                          row.cellSizes ? row.cellSizes[i].width : row.cellWidth,
                          row.cellSizes ? row.cellSizes[i].height : row.cellHeight, row, i);
            ok = WritePicture(g, picture, canvas) && ok;
            records[static_cast<std::size_t>(row.record)] = std::move(def);
        }
        if (!toolkit::WriteSpriteDefFile(g.StagingFolder() + "/" + info.path, records)) {
            std::fprintf(stderr, "datagen: cannot write %s\n", info.path);
            ok = false;
        }
    }

    std::vector<std::string> written;
    for (const SpriteImageRow& row : kSpriteImageManifest) {
        const std::string path = row.path;
        if (std::find(written.begin(), written.end(), path) != written.end())
            continue; // two slots share the wipe picture
        written.push_back(path);
        ArtCanvas canvas(row.width, row.height);
        if (path == "img/system/wipe.png") {
            PaintWipePicture(canvas);
        } else if (path == "img/dot/chara/chara_orsatier.png") {
            PaintBodies(canvas);
            PaintHeroineEffectStrips(canvas);
        } else if (path == "img/dot/commonenemy.png") {
            PaintGrid(canvas, row, 512, 512);
            PaintEnemyEffectStrip(canvas);
        } else if (path == "img/system/loading.png") {
            canvas.Fill(0, 0, row.width, row.height, 0xFF10204Au);
            for (int i = 0; i < 8; ++i)
                canvas.Fill(16 + i * 30, 24, 20, 16, DistinctColour(i));
        } else if (path == "img/dot/enemybullet.png") {
            // The flame frames at (457 + 78 k, 216) serve the enemies' flame shot and the
            // player's slash alike; the flame is what play fires.
            PaintEnemyBulletPicture(canvas);
        } else if (path == "img/dot/mapchip/00.png") {
            PaintMapChips(canvas);
        } else if (path == "img/dot/object/object.png") {
            PaintGrid(canvas, row, row.width, row.height);
            PaintBlockObjects(canvas);
            PaintCollectibleObjects(canvas);
            PaintLoopZoneSquare(canvas);
            PaintContactGimmickRects(canvas);
            PaintTownSign(canvas);
        } else if (IsTownFigurePicture(row.slot)) {
            PaintTownFigureSheet(canvas, row.slot);
        } else {
            PaintGrid(canvas, row, row.width, row.height);
        }
        ok = WritePicture(g, path, canvas) && ok;
    }
    return ok;
}

} // namespace datagen
