// The deferred draw queue: draw calls append commands, the scene flushes once per drawn frame.
// The flush sorts stably by priority (larger further back) and turns each command into a
// platform quad in window pixels. Main thread only.
#pragma once

#include "brimel/sprite/DrawCommand.hpp"

#include <array>
#include <cstdint>
#include <vector>

// Part of the engine's state (EngineState.hpp).
extern std::vector<DrawCommand>& g_DrawQueue;

// Engine blend mode (the sheet's) -> platform blend mode (platform::BlendMode), row i for engine
// mode i. Engine modes outside the table leave the platform's blend state as it was.
struct BlendTableRow
{
    int engineMode;
    int platformMode;
};

inline constexpr std::array<BlendTableRow, 12> kBlendTable {{
    {0, 0},   // none
    {1, 1},   // alpha
    {2, 2},   // add
    {3, 3},   // subtract
    {4, 11},  // multiply
    {5, 10},  // inverse
    {6, 12},  // alpha, brightness x4
    {7, 13},  // add, brightness x4
    {8, 8},
    {9, 9},
    {10, 14},
    {11, 15},
}};

// Makes room for count commands (the engine start reserves 1000).
void ReserveDrawQueue(std::size_t count);
void ClearDrawQueue();
// Sorts the queue by priority, larger first, keeping queue order among equals, and draws every
// command. Does not empty the queue.
void FlushDrawQueue();

// The corner points a command is drawn with, in window pixels (top-left, top-right,
// bottom-right, bottom-left of the unmirrored picture), and its source rectangle in the image
// it is cut from. False when the command draws nothing. Exposed for tests of the geometry.
struct DrawQuadGeometry
{
    float x[4] {};
    float y[4] {};
    int image = -1;
    int srcX = 0;
    int srcY = 0;
    int srcWidth = 0;
    int srcHeight = 0;
};
bool ComputeDrawQuad(const DrawCommand& command, DrawQuadGeometry& out);
