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

    // A call that plays the landing sound does more than it leaves on the object: not kept.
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

    // What a call with this block on this state left, if one was kept.
    const State* Find(const Block& block, const State& before) const
    {
        // Newest first: a box pushed to and fro repeats the call before last.
        for (std::size_t n = 1; n <= m_Count; ++n) {
            const Entry& e = m_Entries[(m_Next + m_Entries.size() - n) % m_Entries.size()];
            if (Same(e.block, block) && Same(e.before, before))
                return &e.after;
        }
        return nullptr;
    }

    // Beyond the room, the oldest goes.
    void Keep(const Block& block, const State& before, const State& after)
    {
        m_Entries[m_Next] = {block, before, after};
        m_Next = (m_Next + 1) % m_Entries.size();
        if (m_Count < m_Entries.size())
            ++m_Count;
    }

    // After a call that may have changed another object.
    void Forget()
    {
        m_Count = 0;
        m_Next = 0;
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

    struct Entry
    {
        Block block;
        State before;
        State after;
    };
    std::array<Entry, 4> m_Entries {};
    std::size_t m_Count = 0;
    std::size_t m_Next = 0;
};
