/*
 * Constructor sets the stored kind, half sizes of 32 and radius 10.
 */
#include "actors/EnemyBullet.hpp"

EnemyBullet::EnemyBullet()
{
    kind = kStoredKind;
    halfSizeX = 32.0f;
    halfSizeY = 32.0f;
    radius = 10.0f;
}
