/*
 * Tells the owning object of each value change, and builds the float, int32 and byte versions.
 */
#include "world/CircleValue.hpp"

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

template <typename T>
void CircleValue<T>::Tell()
{
    m_Owner.CircleMoved();
}

template class CircleValue<float>;
template class CircleValue<std::int32_t>;
template class CircleValue<std::uint8_t>;
