// The last few answers of the block-cover test (which faces of a block rectangle other solid
// blocks cover), kept for the next tests of the same rectangles: an object in a crowd meets
// stacks of blocks with one box, often two stacks in turn. It keeps answers only while the world
// pass of one object has it open (the chips stay put through the pass), so an answer never
// outlives the pass that found it, and the object grid's stamp says when a solid object may have
// moved, come or gone within it. It never decides anything itself.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

// Which faces of a block rectangle another solid block covers.
struct BlockCover
{
    bool above = false;
    bool below = false;
    bool left = false;
    bool right = false;

    bool operator==(const BlockCover&) const = default;
};

class BlockCoverMemo
{
public:
    // Around one object's world pass; a pass inside another closes the outer one's too.
    void Open()
    {
        Forget();
        m_Open = true;
    }
    void Close()
    {
        Forget();
        m_Open = false;
    }

    // The answer kept for this rectangle under this stamp, if any.
    bool Find(float top, float bottom, float left, float right, std::uint64_t stamp, BlockCover& cover) const
    {
        if (!m_Open || m_Stamp != stamp)
            return false;
        const EdgeBits edges = Edges(top, bottom, left, right);
        for (std::size_t i = 0; i < m_Count; ++i)
            if (m_Entries[i].edges == edges) {
                cover = m_Entries[i].cover;
                return true;
            }
        return false;
    }

    // Answers kept under an older stamp are forgotten; beyond the room, the oldest goes.
    void Keep(float top, float bottom, float left, float right, std::uint64_t stamp, const BlockCover& cover)
    {
        if (!m_Open)
            return;
        if (m_Stamp != stamp) {
            m_Stamp = stamp;
            m_Count = 0;
            m_Next = 0;
        }
        m_Entries[m_Next] = {Edges(top, bottom, left, right), cover};
        m_Next = (m_Next + 1) % m_Entries.size();
        m_Count = std::max(m_Count, m_Next == 0 ? m_Entries.size() : m_Next);
    }

    // Alike when they would give the same answers: a closed memo gives none, whatever it held.
    bool operator==(const BlockCoverMemo& other) const
    {
        if (m_Open != other.m_Open)
            return false;
        if (!m_Open)
            return true;
        return m_Stamp == other.m_Stamp && m_Count == other.m_Count
            && std::equal(m_Entries.begin(), m_Entries.begin() + static_cast<std::ptrdiff_t>(m_Count),
                          other.m_Entries.begin());
    }

private:
    void Forget()
    {
        m_Count = 0;
        m_Next = 0;
    }

    struct EdgeBits
    {
        std::uint32_t top, bottom, left, right;
        bool operator==(const EdgeBits&) const = default;
    };
    // Compared by their bits: the faces are found by exact equality of edges.
    static EdgeBits Edges(float top, float bottom, float left, float right)
    {
        return {std::bit_cast<std::uint32_t>(top), std::bit_cast<std::uint32_t>(bottom),
                std::bit_cast<std::uint32_t>(left), std::bit_cast<std::uint32_t>(right)};
    }

    struct Entry
    {
        EdgeBits edges;
        BlockCover cover;
        bool operator==(const Entry&) const = default;
    };
    std::array<Entry, 8> m_Entries {};
    std::size_t m_Count = 0;
    std::size_t m_Next = 0;
    std::uint64_t m_Stamp = 0;
    bool m_Open = false;
};
