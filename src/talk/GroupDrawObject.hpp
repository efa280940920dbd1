// A draw object made of child objects (laid-out text, the parts of a chara picture): effects,
// colour and moves given to the group go to every child; each child keeps its own state and is
// drawn with it. The group's own effect lists stay untouched.
#pragma once

#include "talk/IDrawObject.hpp"

#include <memory>
#include <vector>

class GroupDrawObject : public IDrawObject
{
public:
    using Children = std::vector<std::shared_ptr<IDrawObject>>;

    void Evaluate(std::int64_t n) override;
    void Draw(IDrawPhysicalLayer& imageLayer, IFontPhysicalLayer& fontLayer, const DrawState& state, int priority,
              std::uint32_t colour, double angle) override;
    void ClearEffect() override;
    void SetDrawEffect(const DrawEffect& effect) override;
    bool AddEffectLists(const DrawEffectListPtr& timed, const DrawEffectListPtr& persistent,
                        AppendedLists& appended) override;
    void SetEffectLists(const DrawEffectListPtr& timed, const DrawEffectListPtr& persistent) override;
    void SetColorValue(std::uint32_t colour) override;
    // Moves every child by the same delta, keeping their offsets.
    void SetPosition(const CADVPoint& position) override;

    void AddChild(std::shared_ptr<IDrawObject> child) { m_Children.push_back(std::move(child)); }
    // Room for n more children at once: laid-out text adds one per character, and growing the
    // list a doubling at a time moved every earlier child again.
    void ReserveChildren(std::size_t n) { m_Children.reserve(m_Children.size() + n); }
    const Children& GetChildren() const { return m_Children; }

protected:
    Children m_Children;
};
