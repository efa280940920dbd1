// Soft shapes for the generator's pictures (gradients, glows, rounded boxes and frames, rimmed
// text, starfields) and the writer of a sheet whose cells are laid out on shelves, each cell
// sized for where the game draws it. Shared by the title's pictures and its sub-screens'.
#pragma once

#include "datagen/ArtCanvas.hpp"
#include "datagen/ArtText.hpp"

#include "brimel/sprite/SpriteSheetDef.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace datagen {

class Generator;

struct CellBox
{
    int x, y, w, h;
};

// Per channel (alpha included) from a at t = 0 to b at t = 1.
std::uint32_t Mix(std::uint32_t a, std::uint32_t b, float t);

// A small deterministic generator: the pictures never depend on the library's distributions.
struct Lcg
{
    std::uint32_t state;
    std::uint32_t Next()
    {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }
};

void VerticalGradient(ArtCanvas& c, const CellBox& b, std::uint32_t top, std::uint32_t bottom);
// `count` stars in the top `maxY` rows of the box, a few with a twinkle.
void Stars(ArtCanvas& c, const CellBox& b, int count, std::uint32_t seed, int maxY);
// A soft round glow: coverage falls from `alpha` at the centre to 0 at `radius`.
void Glow(ArtCanvas& c, float cx, float cy, float radius, std::uint32_t colour, float alpha);
// An anti-aliased filled disc blended over the canvas.
void SoftDisc(ArtCanvas& c, float cx, float cy, float radius, std::uint32_t colour);
// A box with rounded corners of radius r, blended (translucent colours stay translucent).
void RoundedBox(ArtCanvas& c, const CellBox& b, int r, std::uint32_t colour);
// A rounded outline `thickness` pixels wide.
void RoundedFrame(ArtCanvas& c, const CellBox& b, int r, int thickness, std::uint32_t colour);
// Text with a rim all round, legible on any ground.
void RimmedText(TextSetter& text, ArtCanvas& c, int x, int y, const std::string& utf8, int size, std::uint32_t ink,
                std::uint32_t rim, int width);

// Paints cell `cell` into its box.
using CellPainter = std::function<void(ArtCanvas&, TextSetter&, const CellBox&, int cell)>;

// Lays out cells of the given sizes (width, height, in cell order) on shelves left to right,
// one pixel apart so that filtered drawing never pulls in a neighbour, paints each (cut to its
// box), fills
// def's cells and writes the picture to the staging folder under `picture`. False when the
// face or the picture could not be made.
bool WriteShelfSheet(const Generator& g, const std::string& picture, const std::vector<std::array<int, 2>>& cells,
                     const CellPainter& paint, SpriteSheetDef& def);

} // namespace datagen
