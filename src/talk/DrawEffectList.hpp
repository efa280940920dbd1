// The shared, reference-counted list of effects behind a DrawEffect, the draw objects it was
// given to and the loops that nest it. Records come from the talk pool; a record whose last
// holder lets go drops its effects and waits on a free list for reuse. It never makes a list
// that nests itself.
#pragma once

#include "talk/ADV_allocator.hpp"
#include "talk/IDrawEffectObject.hpp"

#include <boost/intrusive_ptr.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class DrawEffectList;
using DrawEffectListPtr = boost::intrusive_ptr<DrawEffectList>;

class DrawEffectList
{
public:
    using Entry = std::shared_ptr<IDrawEffectObject>;
    using Entries = std::vector<Entry, ADV_allocator<Entry>>;

    // A record from the free list, or a new one from the pool; empty.
    static DrawEffectListPtr Make();

    Entries& Effects() { return m_Effects; }
    const Entries& Effects() const { return m_Effects; }

    // Whether a loop among these effects repeats `target`, directly or through further loops.
    bool Nests(const DrawEffectList* target) const;
    // Appends the effects of `other` (which may be this list: its entries are copied first).
    // Refused (false, nothing appended) when the result would nest itself.
    bool Append(const DrawEffectList& other);
    // Orders the effects by end frame, keeping equal ends in their order: a reveal made of two
    // zero-frame fades must apply its -255 before its +255.
    void SortByEnd();
    // The largest end frame (0 for an empty list): a loop's period.
    std::int64_t LargestEnd() const;

    int Holders() const { return m_Holders; }

    // Records waiting for reuse, and giving them back to the pool (program reset).
    static std::size_t FreeRecordCount();
    static void ReleaseFreeRecords();

    friend void intrusive_ptr_add_ref(DrawEffectList* list) { ++list->m_Holders; }
    friend void intrusive_ptr_release(DrawEffectList* list);

private:
    DrawEffectList() = default;

    Entries m_Effects;
    int m_Holders = 0;
    DrawEffectList* m_NextFree = nullptr;
};

// The recycled records, linked through their own next pointer, and their count (part of the
// game's state, game/GameState.hpp).
extern DrawEffectList*& g_FreeEffectLists;
extern std::size_t& g_FreeEffectListCount;
