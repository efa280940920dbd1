// What the three rabbits share: the knocked-back run of `param` 10, the phase change that resets
// the animation counters, the attack phases of the two walking ones, and the two-by-two walk
// cycle of their drawing. Free functions over the base record; the rabbits' own decisions stay
// in their classes.
#pragma once

class cEnemyObjectBase;

namespace usagi {

inline constexpr int kKnockedBack = 10;

// One frame of the knocked-back run; after 240 frames the rabbit walks again from phase 0.
void KnockedBackStep(cEnemyObjectBase& o);
// `phase` takes the value and the counters start again.
void EnterPhase(cEnemyObjectBase& o, int phase);
// Phases 1 to 3 of the two walking rabbits: a cast at the heroine, a dash there and back, a
// rest, then phase 0 again. Other phases do nothing here.
void AttackPhases(cEnemyObjectBase& o);
// The walk cycle (cells 0-1 facing one way, 2-3 the other, five draws a cell) at scale 2, drawn
// from the sprite row.
void DrawWalk(cEnemyObjectBase& o, int sheet);

} // namespace usagi
