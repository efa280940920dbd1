// Small contact tests between a map object's box, the stage view and the playable bodies, shared
// by the gimmicks that act on the view (loop zones, rotation and scroll switches, scroll-lock
// blocks). Pure tests: they change nothing.
#pragma once

#include "actors/cPlayer.hpp"
#include "world/cEnemyObjectBase.hpp"

// The object's box (its committed position and half size) overlaps the stage view, strictly.
bool BoxOverlapsView(const cEnemyObjectBase& o);
// The object's hit box and the body's hit box overlap, strictly on both axes.
bool BoxOverlapsBody(const cEnemyObjectBase& o, const cPlayer& body);
// The body stands on the object: on the ground, overlapping it horizontally, its hit box bottom
// within `tolerance` of the object's box top.
bool StandsOnBox(const cEnemyObjectBase& o, const cPlayer& body, float tolerance);
