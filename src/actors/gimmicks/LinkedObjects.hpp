// How linked gimmicks reach each other: by stored kind, never by reference. A scan visits the
// stage's map objects of the given kinds in list order and skips those flagged removed (a removed
// object stays listed until the world is cleared and is inert in every scan). The flash is the
// mark a switched object shows. Pure helpers; the callers decide what changes.
#pragma once

#include "world/CharacterManager.hpp"
#include "world/cEnemyObjectBase.hpp"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

// Calls f(object) for every live (not removed) map object whose stored kind is one of `kinds`.
template <typename F>
void ForEachLinked(std::initializer_list<std::int32_t> kinds, F&& f)
{
    CharacterManager& manager = g_CharacterManager;
    // By index: a callee never adds objects, but the vector is the world's, not ours.
    for (std::size_t i = 0; i < manager.objects.size(); ++i) {
        cEnemyObjectBase& o = *manager.objects[i];
        if (!o.removed && std::find(kinds.begin(), kinds.end(), o.kind) != kinds.end())
            f(o);
    }
}

// The short white flash at a switched object's committed position.
void FlashLinkedObject(const cEnemyObjectBase& o);
