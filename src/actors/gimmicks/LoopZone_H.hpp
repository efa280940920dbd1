// The horizontal loop zone (kind 119): a square on one side edge of the view that carries a body
// running out through it to the other side. It keeps to its edge as the view moves; it never
// moves a body that is not heading out of the screen.
#pragma once

#include "world/cEnemyObjectBase.hpp"

class cPlayer;

class LoopZone_H : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 21;
    static constexpr std::uint16_t kPriority = 40267;

    // The heroine, then the active mirrored body: one heading out through the zone is carried
    // across; then the zone keeps to its edge (angle 1 the right, 0 the left).
    void Update() override;
    void Draw() override;

private:
    void Wrap(cPlayer& body);
};

// A loop zone's wrap of a body: the loop sound, the body carried to (x, y) with its speeds kept,
// and a flash at both ends. Shared by the two loop zones.
void LoopWrapBody(const cEnemyObjectBase& zone, cPlayer& body, float x, float y);
