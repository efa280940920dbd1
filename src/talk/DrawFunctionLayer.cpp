/*
 * Keeps a talk layer's draw list in a Boost multi-index container with two indexes: one ordered by
 * (depth, insertion order) and one hashed by object pointer. Drawing walks the depth order, while
 * Put, Remove and DepthOf find an object by hash. Each frame, StepObjects drops flagged objects
 * and steps the rest. DrawObjects then draws a copy of the list and skips hidden depths.
 */
#include "talk/DrawFunctionLayer.hpp"

#include "talk/IFontPhysicalLayer.hpp"

#include <boost/tuple/tuple.hpp>

DrawFunctionLayer::DrawFunctionLayer(std::shared_ptr<IDrawPhysicalLayer> imageLayer,
                                     std::shared_ptr<IFontPhysicalLayer> fontLayer)
    : m_ImageLayer(std::move(imageLayer)), m_FontLayer(std::move(fontLayer)), m_HiddenDepths(8)
{
    // With eight buckets and a load factor of 1, the hidden-depth set only rehashes once more than
    // eight depths are hidden.
    m_HiddenDepths.max_load_factor(1.0f);
}

void DrawFunctionLayer::Put(int depth, const std::shared_ptr<IDrawObject>& object)
{
    if (!object)
        return;
    auto& byObject = m_List.get<ByObject>();
    const auto found = byObject.find(object.get());
    // An object already at the requested depth keeps its place. At any other depth it is erased
    // and reinserted with a fresh order number, which puts it behind the objects already there.
    if (found != byObject.end()) {
        if (found->depth == depth)
            return;
        byObject.erase(found);
    }
    // m_NextOrder only grows, so every (depth, order) key stays unique in the ordered_unique
    // index.
    m_List.insert(Entry {depth, m_NextOrder++, object});
}

bool DrawFunctionLayer::Remove(const IDrawObject* object)
{
    return m_List.get<ByObject>().erase(object) != 0;
}

void DrawFunctionLayer::RemoveDepth(int depth)
{
    auto& byDepth = m_List.get<ByDepth>();
    // In the composite key, a one-element tuple matches every order at that depth, so this range
    // covers the whole depth.
    byDepth.erase(byDepth.lower_bound(boost::make_tuple(depth)), byDepth.upper_bound(boost::make_tuple(depth)));
}

void DrawFunctionLayer::Clear() { m_List.clear(); }

std::size_t DrawFunctionLayer::Count() const { return m_List.size(); }

std::size_t DrawFunctionLayer::CountAtDepth(int depth) const
{
    return m_List.get<ByDepth>().count(boost::make_tuple(depth));
}

std::optional<int> DrawFunctionLayer::DepthOf(const IDrawObject* object) const
{
    const auto& byObject = m_List.get<ByObject>();
    const auto found = byObject.find(object);
    if (found == byObject.end())
        return std::nullopt;
    return found->depth;
}

std::vector<DrawFunctionLayer::Entry> DrawFunctionLayer::Entries() const
{
    const auto& byDepth = m_List.get<ByDepth>();
    return std::vector<Entry>(byDepth.begin(), byDepth.end());
}

void DrawFunctionLayer::StepObjects(bool finish)
{
    auto& byDepth = m_List.get<ByDepth>();
    for (auto it = byDepth.begin(); it != byDepth.end();) {
        if (it->object->IsDeleteFlagged()) {
            // erase returns the next entry in depth order, so the walk goes on without skipping an
            // entry.
            it = byDepth.erase(it);
            continue;
        }
        // Stepping touches only the object, never the list, so the iterator stays valid.
        it->object->Step(finish);
        ++it;
    }
}

void DrawFunctionLayer::DrawObjects()
{
    // A copy: an image's start callback may change the list while it is drawn.
    for (const Entry& entry : Entries()) {
        if (entry.object->IsDeleteFlagged() || IsHidden(entry.depth))
            continue;
        const DrawState& state = entry.object->Current();
        // Every drawn object gets its own BeginObject, EndObject and FinishObject calls on the
        // font layer, in that order, around its Draw.
        m_FontLayer->BeginObject();
        // The depth is passed as the draw priority, and the object's current state supplies the
        // colour and angle.
        entry.object->Draw(*m_ImageLayer, *m_FontLayer, state, entry.depth, state.colour, state.angle);
        m_FontLayer->EndObject();
        m_FontLayer->FinishObject();
    }
}
