// The hidden block (kind 104): not solid and barely visible until a body jumping up hits it
// from below; then it shows and stays a solid block, and the heroine is set just under it.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class cPlayer;

class KakusiBlock : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 21;
    static constexpr std::uint16_t kPriority = 40267;
    // phase: hidden, revealed.
    static constexpr std::int32_t kHidden = 0;
    static constexpr std::int32_t kRevealed = 1;

    // The width setup on its first update, then, while hidden, the reveal by a rising body.
    void Update() override;
    void Draw() override;

    // The width setup has run. Its own flag rather than the first activation frame: activation
    // counts on through a hit-stop, when updates are skipped.
    std::uint8_t widthSet = 0;

private:
    bool HitFromBelow(const cPlayer& body) const;
};
