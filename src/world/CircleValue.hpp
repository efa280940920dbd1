// One value of a map object that the circle grid keeps a copy of: its centre's x or y and its
// radius, which the grid files it by, and what decides whether it pushes others apart (its id,
// mass, pushable and removed flags). It reads as the value it holds, and every write that changes
// it tells the object, so that the grid keeps its copy current. These values are written all over
// the objects' code (and the tests'); held this way, no write can forget to tell.
#pragma once

class cEnemyObjectBase;

template <typename T>
class CircleValue
{
public:
    CircleValue(cEnemyObjectBase& owner, T value) : m_Owner(owner), m_Value(value) {}
    // The value belongs to its object: a copy would tell the wrong one.
    CircleValue(const CircleValue&) = delete;
    CircleValue& operator=(const CircleValue& other) { return *this = other.m_Value; }

    operator T() const { return m_Value; }

    CircleValue& operator=(T value)
    {
        // Stored whatever it is (a zero's sign too); a write that leaves the value where it was
        // (NaN never does) tells nothing.
        const bool changed = !(value == m_Value);
        m_Value = value;
        if (changed)
            Tell();
        return *this;
    }
    // As the built-in compound assignments: the arithmetic in the wider of the two types, then
    // back to T.
    template <typename V>
    CircleValue& operator+=(const V& v)
    {
        return *this = static_cast<T>(m_Value + v);
    }
    template <typename V>
    CircleValue& operator-=(const V& v)
    {
        return *this = static_cast<T>(m_Value - v);
    }
    template <typename V>
    CircleValue& operator*=(const V& v)
    {
        return *this = static_cast<T>(m_Value * v);
    }
    template <typename V>
    CircleValue& operator/=(const V& v)
    {
        return *this = static_cast<T>(m_Value / v);
    }

private:
    void Tell();

    cEnemyObjectBase& m_Owner;
    T m_Value;
};
