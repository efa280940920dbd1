#include "world/CircleValue.hpp"

#include "world/cEnemyObjectBase.hpp"

void CircleValue::Tell() { m_Owner.CircleMoved(); }
