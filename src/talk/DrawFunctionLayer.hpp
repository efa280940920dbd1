// A talk layer's drawing context: its image and font layers, the draw list (each object once,
// ordered by depth, equal depths in the order they were put in) and the set of hidden depths.
// It walks the list to step and draw it; it makes no objects of its own.
#pragma once

#include "talk/ADV_allocator.hpp"
#include "talk/IDrawObject.hpp"

#include <boost/multi_index/composite_key.hpp>
#include <boost/multi_index/hashed_index.hpp>
#include <boost/multi_index/mem_fun.hpp>
#include <boost/multi_index/member.hpp>
#include <boost/multi_index/ordered_index.hpp>
#include <boost/multi_index_container.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

class IDrawPhysicalLayer;
class IFontPhysicalLayer;

class DrawFunctionLayer
{
public:
    struct Entry
    {
        int depth = 0;
        std::uint64_t order = 0; // when it joined its depth: keeps equal depths in insertion order
        std::shared_ptr<IDrawObject> object;

        const IDrawObject* Key() const { return object.get(); }
    };

    DrawFunctionLayer(std::shared_ptr<IDrawPhysicalLayer> imageLayer, std::shared_ptr<IFontPhysicalLayer> fontLayer);

    IDrawPhysicalLayer& ImageLayer() const { return *m_ImageLayer; }
    IFontPhysicalLayer& FontLayer() const { return *m_FontLayer; }
    const std::shared_ptr<IDrawPhysicalLayer>& ImageLayerPtr() const { return m_ImageLayer; }
    const std::shared_ptr<IFontPhysicalLayer>& FontLayerPtr() const { return m_FontLayer; }

    // Puts an object at a depth. An object already in the list only changes its depth; moved to
    // another depth, it goes behind the objects already there in drawing order.
    void Put(int depth, const std::shared_ptr<IDrawObject>& object);
    bool Remove(const IDrawObject* object);
    void RemoveDepth(int depth);
    void Clear();
    std::size_t Count() const;
    std::size_t CountAtDepth(int depth) const;
    std::optional<int> DepthOf(const IDrawObject* object) const;
    // The list in drawing order (a copy, so the caller may change the list while walking it).
    std::vector<Entry> Entries() const;

    void HideDepth(int depth) { m_HiddenDepths.insert(depth); }
    void ShowDepth(int depth) { m_HiddenDepths.erase(depth); }
    bool IsHidden(int depth) const { return m_HiddenDepths.count(depth) != 0; }

    // The per-frame walks of the talk layer: drop the objects flagged for deletion and step the
    // others; draw every unflagged object of a shown depth, in depth order, with its depth as
    // its priority, between the font layer's object hooks.
    void StepObjects(bool finish);
    void DrawObjects();

private:
    struct ByDepth
    {
    };
    struct ByObject
    {
    };
    using DrawList = boost::multi_index_container<
        Entry,
        boost::multi_index::indexed_by<
            boost::multi_index::ordered_unique<
                boost::multi_index::tag<ByDepth>,
                boost::multi_index::composite_key<Entry, boost::multi_index::member<Entry, int, &Entry::depth>,
                                                  boost::multi_index::member<Entry, std::uint64_t, &Entry::order>>>,
            boost::multi_index::hashed_unique<
                boost::multi_index::tag<ByObject>,
                boost::multi_index::const_mem_fun<Entry, const IDrawObject*, &Entry::Key>>>,
        ADV_allocator<Entry>>;

    std::shared_ptr<IDrawPhysicalLayer> m_ImageLayer;
    std::shared_ptr<IFontPhysicalLayer> m_FontLayer;
    DrawList m_List;
    std::uint64_t m_NextOrder = 0;
    std::unordered_set<int> m_HiddenDepths;
};
