#include "actors/gimmicks/LinkedObjects.hpp"

void FlashLinkedObject(const cEnemyObjectBase& o)
{
    g_CharacterManager.CreateEffect({.x = o.x, .y = o.y, .kind = EffectKind::kParticle, .cell = 5, .scaleStep = 0.2f,
                                     .life = 10});
}
