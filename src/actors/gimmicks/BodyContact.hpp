// Small contact tests between a map object's box, the stage view and the playable bodies, shared
// by the gimmicks that act on the view (loop zones, rotation and scroll switches, scroll-lock
// blocks) and those that act by touch (springs, spikes, switches, belts, arrow panels). Pure
// tests: they change nothing.
#pragma once

#include "actors/bodies/cPlayer.hpp"
#include "world/cEnemyObjectBase.hpp"

// The object's box (its committed position and half size) overlaps the stage view, strictly.
bool BoxOverlapsView(const cEnemyObjectBase& o);
// The same against the view shrunk by `inset` px on every side.
bool BoxOverlapsViewInset(const cEnemyObjectBase& o, float inset);
// The object's hit box and the body's hit box overlap, strictly on both axes.
bool BoxOverlapsBody(const cEnemyObjectBase& o, const cPlayer& body);
// The two hit boxes overlap on one axis, strictly (the other axis is not tested).
bool OverlapsHorizontally(const cEnemyObjectBase& o, const cPlayer& body);
bool OverlapsVertically(const cEnemyObjectBase& o, const cPlayer& body);
// The body stands on the object: on the ground, overlapping it horizontally, its hit box bottom
// within `tolerance` of the object's box top.
bool StandsOnBox(const cEnemyObjectBase& o, const cPlayer& body, float tolerance);
