// How the factory constructs each class of the kind table: one creator per class, registered in
// ObjectClassCreators.cpp. A class without a creator is made as a plain base object with its
// row's defaults, so a stage plays before every class exists.
#pragma once

#include "world/ObjectKindTable.hpp"

#include <memory>

class cEnemyObjectBase;

using ObjectCreator = std::unique_ptr<cEnemyObjectBase> (*)();

// The creator registered for a class in ObjectClassCreators.cpp, or null.
ObjectCreator DefaultObjectCreator(ObjectClass objectClass);
