// The pass-through block (kind 114): open until a body or a push block has passed into it, then
// it closes, solid, once what went in has left (or, for push blocks, once any push block stands
// outside it). Latches mark who went in; they are never cleared. It changes only itself.
#pragma once

#include "world/DrawPriority.hpp"
#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class ThroughAppearBlock : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 243;
    static constexpr std::uint16_t kPriority = DrawPriority::kBlock;
    // phase: open, closed.
    static constexpr std::int32_t kOpen = 0;
    static constexpr std::int32_t kClosed = 1;

    // The width setup on the first frame, the entry tests, then the closing rules.
    void Update() override;
    // Faint while open, solid once closed.
    void Draw() override;

    std::uint8_t heroineLatch = 0;
    std::uint8_t decoyLatch = 0;
    std::uint8_t mirroredLatch = 0;
    std::uint8_t pushBlockLatch = 0;

private:
    // The second entry rule (decoy, mirrored body, push blocks) on a box.
    bool Holds(float top, float left, float right, float bottom) const;
    void LetIn(std::uint8_t& latch);
    void Close();
};
