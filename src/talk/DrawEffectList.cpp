#include "talk/DrawEffectList.hpp"

#include <algorithm>

// Recycled records are linked through their own next pointer (g_FreeEffectLists): a
// plain pointer needs no destruction at exit, so a list released during process end can still
// be filed.

DrawEffectListPtr DrawEffectList::Make()
{
    if (DrawEffectList* record = g_FreeEffectLists) {
        g_FreeEffectLists = record->m_NextFree;
        record->m_NextFree = nullptr;
        --g_FreeEffectListCount;
        return DrawEffectListPtr(record);
    }
    ADV_allocator<DrawEffectList> allocator;
    DrawEffectList* memory = allocator.allocate(1);
    return DrawEffectListPtr(new (memory) DrawEffectList());
}

void intrusive_ptr_release(DrawEffectList* list)
{
    if (--list->m_Holders > 0)
        return;
    // Clearing may release nested lists, which file themselves here too; none of them can hold
    // this record, which no one holds any more. The capacity stays for the next user.
    list->m_Effects.clear();
    list->m_NextFree = g_FreeEffectLists;
    g_FreeEffectLists = list;
    ++g_FreeEffectListCount;
}

bool DrawEffectList::Nests(const DrawEffectList* target) const
{
    // Lists form no cycles (Append refuses them), but they may share sublists: keep a visited
    // set so that a wide sharing pattern is walked once, and walk without recursion.
    std::vector<const DrawEffectList*> pending {this};
    std::vector<const DrawEffectList*> visited;
    while (!pending.empty()) {
        const DrawEffectList* list = pending.back();
        pending.pop_back();
        for (const Entry& effect : list->m_Effects) {
            const DrawEffectList* nested = effect ? effect->NestedList() : nullptr;
            if (!nested)
                continue;
            if (nested == target)
                return true;
            if (std::find(visited.begin(), visited.end(), nested) == visited.end()) {
                visited.push_back(nested);
                pending.push_back(nested);
            }
        }
    }
    return false;
}

bool DrawEffectList::Append(const DrawEffectList& other)
{
    if (other.Nests(this))
        return false;
    const Entries copy = other.m_Effects;
    m_Effects.insert(m_Effects.end(), copy.begin(), copy.end());
    return true;
}

void DrawEffectList::SortByEnd()
{
    // Sorted again whenever an effect is set or added, which for a revealed message is once per
    // character, almost always on a list of two that is already in order. std::stable_sort takes
    // a buffer from the heap each time; a short list is sorted in place by insertion instead,
    // which is as stable and gives the same order.
    constexpr std::size_t kSortedInPlace = 16;
    const auto earlier = [](const Entry& a, const Entry& b) { return a->end < b->end; };
    if (m_Effects.size() > kSortedInPlace) {
        std::stable_sort(m_Effects.begin(), m_Effects.end(), earlier);
        return;
    }
    for (auto it = m_Effects.begin(); it != m_Effects.end(); ++it)
        std::rotate(std::upper_bound(m_Effects.begin(), it, *it, earlier), it, it + 1);
}

std::int64_t DrawEffectList::LargestEnd() const
{
    std::int64_t largest = 0;
    for (const Entry& effect : m_Effects)
        largest = std::max(largest, effect->end);
    return largest;
}

std::size_t DrawEffectList::FreeRecordCount() { return g_FreeEffectListCount; }

void DrawEffectList::ReleaseFreeRecords()
{
    ADV_allocator<DrawEffectList> allocator;
    while (DrawEffectList* record = g_FreeEffectLists) {
        g_FreeEffectLists = record->m_NextFree;
        record->~DrawEffectList();
        allocator.deallocate(record, 1);
    }
    g_FreeEffectListCount = 0;
}
