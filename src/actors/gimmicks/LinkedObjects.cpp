/*
 * Raises the flash effect at a linked object's committed x and y.
 */
#include "actors/gimmicks/LinkedObjects.hpp"

void FlashLinkedObject(const cEnemyObjectBase& o)
{
    g_CharacterManager.CreateEffect(o.x, o.y, 1, 0.0f, 0, 5, 255, 0.0f, 1.0f, 0.2f, 10, 0);
}
