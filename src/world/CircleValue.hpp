// One number of a map object's circle: its centre's x or y, or its radius. It reads as a float,
// and every write tells the object, so that the circle grid files it anew. These numbers are
// written all over the objects' code; held this way, no write can forget to tell.
#pragma once

class cEnemyObjectBase;

class CircleValue
{
public:
    CircleValue(cEnemyObjectBase& owner, float value) : m_Owner(owner), m_Value(value) {}
    // The number belongs to its object: a copy would tell the wrong one.
    CircleValue(const CircleValue&) = delete;
    CircleValue& operator=(const CircleValue& other) { return *this = other.m_Value; }

    operator float() const { return m_Value; }

    CircleValue& operator=(float value)
    {
        // Stored whatever it is (a zero's sign too); a write that leaves the number where it was
        // (NaN never does) moves nothing.
        const bool moved = !(value == m_Value);
        m_Value = value;
        if (moved)
            Tell();
        return *this;
    }
    // As the built-in compound assignments: the arithmetic in the wider of the two types, then
    // back to float.
    template <typename T>
    CircleValue& operator+=(const T& v)
    {
        return *this = static_cast<float>(m_Value + v);
    }
    template <typename T>
    CircleValue& operator-=(const T& v)
    {
        return *this = static_cast<float>(m_Value - v);
    }
    template <typename T>
    CircleValue& operator*=(const T& v)
    {
        return *this = static_cast<float>(m_Value * v);
    }
    template <typename T>
    CircleValue& operator/=(const T& v)
    {
        return *this = static_cast<float>(m_Value / v);
    }

private:
    void Tell();

    cEnemyObjectBase& m_Owner;
    float m_Value;
};
