// What the last few calls of one object's collision with a block it does not feel (no ram, no
// touch tag to take) did to the object, kept through that object's pass over the others. Such a
// call acts through the block's box, kind and fall alone, writes only the fields kept here and
// reads of the object only those and what the pass never writes; the world it looks at (the chips
// and the other blocks' boxes) stays as it was while no felt call is made. So a call with the same
// block inputs on the same state leaves the same state: an object pushed to and fro between two
// stacks of blocks, or held in one, repeats a few calls many times over. It never decides
// anything itself: it hands back what a call did.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

class BlockCallMemo
{
public:
    // The block as the call sees it, by the bits: box top, bottom, left, right, fall speed, kind.
    using Block = std::array<std::uint32_t, 6>;
    // Every field of the object the call writes, by the bits: nextX, nextY, fallSpeed, speed, the
    // knock-back's speed, the box; then landedThisTest, embedded, onGround and contact, a byte
    // each, and sideContact.
    using State = std::array<std::uint32_t, 11>;

    static Block BlockOf(const cEnemyObjectBase& block)
    {
        return {Bits(block.boxTop), Bits(block.boxBottom), Bits(block.boxLeft), Bits(block.boxRight),
                Bits(block.fallSpeed), static_cast<std::uint32_t>(block.blockKind)};
    }

    static State StateOf(const cEnemyObjectBase& o)
    {
        return {Bits(o.nextX),
                Bits(o.nextY),
                Bits(o.fallSpeed),
                Bits(o.speed),
                Bits(o.knockback.speed),
                Bits(o.boxTop),
                Bits(o.boxBottom),
                Bits(o.boxLeft),
                Bits(o.boxRight),
                static_cast<std::uint32_t>(o.landedThisTest) | static_cast<std::uint32_t>(o.embedded) << 8
                    | static_cast<std::uint32_t>(o.onGround) << 16 | static_cast<std::uint32_t>(o.contact) << 24,
                o.sideContact};
    }

    // A call on an object falling fast enough for the landing sound may do more than it leaves on
    // the object: not kept.
    static bool Keepable(const State& before) { return !(std::bit_cast<float>(before[2]) >= 6.0f); }

    // Leaves the object as the kept call left it, box and all; the object grid is not told of
    // the box (see cEnemyObjectBase::SetHitBox): that is for the caller, once a run of them ends.
    static void Restore(cEnemyObjectBase& o, const State& after)
    {
        o.nextX = std::bit_cast<float>(after[0]);
        o.nextY = std::bit_cast<float>(after[1]);
        o.fallSpeed = std::bit_cast<float>(after[2]);
        o.speed = std::bit_cast<float>(after[3]);
        o.knockback.speed = std::bit_cast<float>(after[4]);
        o.boxTop = std::bit_cast<float>(after[5]);
        o.boxBottom = std::bit_cast<float>(after[6]);
        o.boxLeft = std::bit_cast<float>(after[7]);
        o.boxRight = std::bit_cast<float>(after[8]);
        o.landedThisTest = static_cast<std::uint8_t>(after[9]);
        o.embedded = static_cast<std::uint8_t>(after[9] >> 8);
        o.onGround = static_cast<std::uint8_t>(after[9] >> 16);
        o.contact = static_cast<std::uint8_t>(after[9] >> 24);
        o.sideContact = static_cast<std::uint8_t>(after[10]);
    }

    // What a call with this block did to the object as it is now, if one was kept; the object is
    // then taken to be as that call left it. The object's state is worked out only when not known
    // already from the last call kept or found.
    const State* Find(const Block& block, const cEnemyObjectBase& o)
    {
        if (m_Now < 0)
            m_Now = Intern(StateOf(o));
        // Newest first: a box pushed to and fro repeats the call before last.
        for (std::size_t n = 1; n <= m_Count; ++n) {
            const Entry& e = m_Entries[(m_Next + m_Entries.size() - n) % m_Entries.size()];
            if (e.before == m_Now && Same(e.block, block)) {
                m_Now = e.after;
                return &m_States[static_cast<std::size_t>(e.after)];
            }
        }
        return nullptr;
    }

    // After a call that Find found nothing for: keeps what it did to the object (beyond the room,
    // the oldest goes).
    void Keep(const Block& block, const cEnemyObjectBase& o)
    {
        const std::int32_t before = m_Now;
        m_Now = -1;
        if (before < 0 || !Keepable(m_States[static_cast<std::size_t>(before)]))
            return;
        const std::size_t states = m_StateCount;
        const std::int32_t after = Intern(StateOf(o));
        if (m_StateCount < states) // the states were full and forgotten, and with them the calls
            return;
        m_Entries[m_Next] = {block, before, after};
        m_Next = (m_Next + 1) % m_Entries.size();
        if (m_Count < m_Entries.size())
            ++m_Count;
        m_Now = after;
    }

    // After a call that may have changed another object, or this one unseen.
    void Forget()
    {
        m_Count = 0;
        m_Next = 0;
        m_StateCount = 0;
        m_Now = -1;
    }

private:
    static std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }
    // Every word at once, without a branch a word.
    template <std::size_t N>
    static bool Same(const std::array<std::uint32_t, N>& a, const std::array<std::uint32_t, N>& b)
    {
        std::uint32_t differs = 0;
        for (std::size_t i = 0; i < N; ++i)
            differs |= a[i] ^ b[i];
        return differs == 0;
    }

    // The number of a state among those kept, kept anew if need be (when full, everything kept
    // is forgotten first).
    std::int32_t Intern(const State& state)
    {
        for (std::size_t i = 0; i < m_StateCount; ++i)
            if (Same(m_States[i], state))
                return static_cast<std::int32_t>(i);
        if (m_StateCount == m_States.size())
            Forget();
        m_States[m_StateCount] = state;
        return static_cast<std::int32_t>(m_StateCount++);
    }

    struct Entry
    {
        Block block;
        std::int32_t before; // numbers of states in m_States
        std::int32_t after;
    };
    std::array<Entry, 4> m_Entries;
    std::size_t m_Count = 0;
    std::size_t m_Next = 0;
    std::array<State, 8> m_States;
    std::size_t m_StateCount = 0;
    std::int32_t m_Now = -1; // the number of the state the object is in, when known
};
