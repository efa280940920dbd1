// Builds one map object for a kind-table row: the class's creator (or a plain base object for a
// class not registered yet), then the row's size, hit points, flags, further defaults, contact
// harm, spring flag and display names. Places nothing and owns nothing: CharacterManager's
// CreateObject copies the placement and keeps the object.
#pragma once

#include "game/ObjectClassCreators.hpp"
#include "world/ObjectKindTable.hpp"

#include <memory>

class cEnemyObjectBase;

// The object of the row's class with the row's defaults applied; param feeds the classes whose
// phase starts at their parameter. Names follow the language (1 Japanese, else English).
std::unique_ptr<cEnemyObjectBase> BuildObjectForRow(const ObjectKindRow& row, int param, int language);

// The creator in use for a class: the registered one unless replaced (tests replace creators to
// place small objects of their own under real kind ids).
ObjectCreator CurrentObjectCreator(ObjectClass objectClass);
void SetObjectCreator(ObjectClass objectClass, ObjectCreator creator);
// Back to the registered creators (program start).
void ResetObjectCreators();
