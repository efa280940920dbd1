// Builds one map object for a kind-table row: the class's creator (or one a test put in its
// place), then the row's size, hit points, flags, further defaults and display names. Places
// nothing and owns nothing: CharacterManager's CreateObject copies the placement and keeps the
// object.
#pragma once

#include "world/ObjectKindTable.hpp"

#include <memory>
#include <string_view>
#include <vector>

class cEnemyObjectBase;

// The creators tests put in place of a class's own, to place small objects of their own under
// real kind ids (part of the game's state, game/GameState.hpp). A null creator makes a plain
// base object with the row's defaults.
struct ObjectCreatorTable
{
    struct Replaced
    {
        const ObjectKindRow* row = nullptr;
        ObjectCreator create = nullptr;

        bool operator==(const Replaced&) const = default;
    };
    std::vector<Replaced> replaced;

    bool operator==(const ObjectCreatorTable&) const = default;
};

extern ObjectCreatorTable& g_ObjectCreators; // part of the game's state (game/GameState.hpp)

// The object of the row's class with the row's defaults applied; param feeds the classes whose
// phase starts at their parameter. Names follow the language (1 Japanese, else English).
std::unique_ptr<cEnemyObjectBase> BuildObjectForRow(const ObjectKindRow& row, int param, int language);

// The creator in use for the class of that name: its row's unless replaced; null for a name no
// row has.
ObjectCreator CurrentObjectCreator(std::string_view className);
// Puts creator in place of the class's own; false (and nothing done) for a name no row has.
bool SetObjectCreator(std::string_view className, ObjectCreator creator);
// Back to every class's own creator (program start).
void ResetObjectCreators();
