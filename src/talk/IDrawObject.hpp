// A retained talk draw object: base state, frame counter, lifetime and two effect lists,
// evaluated once per frame into the current state it is drawn with. Owners hold it by shared
// pointer; the delete flag only asks the owner of a draw list to drop it.
#pragma once

#include "talk/CADVPoint.hpp"
#include "talk/DrawEffect.hpp"
#include "talk/DrawState.hpp"

#include <cstdint>
#include <vector>

class IDrawPhysicalLayer;
class IFontPhysicalLayer;

class IDrawObject
{
public:
    IDrawObject() = default;
    IDrawObject(const IDrawObject&) = delete;
    IDrawObject& operator=(const IDrawObject&) = delete;
    virtual ~IDrawObject();

    // Current state := base state with every effect applied at frame n.
    virtual void Evaluate(std::int64_t n);
    virtual void Draw(IDrawPhysicalLayer& imageLayer, IFontPhysicalLayer& fontLayer, const DrawState& state,
                      int priority, std::uint32_t colour, double angle) = 0;
    virtual void ClearEffect();
    // Replaces both lists by the effect's (shared) and restarts the frame counter.
    virtual void SetDrawEffect(const DrawEffect& effect);
    // Appends the effect's entries to the object's lists (shared with their other holders), or
    // takes the effect's lists where the object has none; the frame counter keeps running.
    // False when an append was refused because the list would then repeat itself.
    virtual bool AddDrawEffect(const DrawEffect& effect);
    // One frame: finish (or the end frame) commits every timed effect into the base state.
    virtual void Step(bool finish);
    virtual void SetColorValue(std::uint32_t colour);
    virtual CADVPoint GetPosition() const { return {m_Base.x, m_Base.y}; }
    virtual void SetPosition(const CADVPoint& position);
    virtual double GetAngle() const { return m_Base.angle; }
    virtual void SetAngle(double angle) { m_Base.angle = angle; }
    virtual void OnStart() {}

    // Script methods.
    void SetFinal() { m_FinalFlag = 1; }
    // n > 0: delete after n more steps; otherwise at once.
    void SetDelete(int n);
    int GetCount() const { return m_FrameCounter; }
    std::uint8_t GetAlpha() const { return static_cast<std::uint8_t>(m_Base.colour >> 24); }
    void SetAlpha(std::uint8_t alpha);
    std::uint32_t GetColor() const { return m_Base.colour; }
    // The text read as an unsigned number in C notation (0x hexadecimal, leading 0 octal).
    void SetColor(const char* text);

    bool IsDeleteFlagged() const { return m_DeleteFlag != 0; }
    bool IsFinalFlagged() const { return m_FinalFlag != 0; }
    std::int64_t EndFrame() const { return m_EndFrame; }
    int Lifetime() const { return m_Lifetime; }
    const DrawState& Current() const { return m_Current; }
    const DrawState& Base() const { return m_Base; }
    const DrawEffectListPtr& TimedList() const { return m_Timed; }
    const DrawEffectListPtr& PersistentList() const { return m_Persistent; }

    // Lists that already received an AddDrawEffect's entries in this call: children of a group
    // that share one list get the entries once.
    using AppendedLists = std::vector<const DrawEffectList*>;
    virtual bool AddEffectLists(const DrawEffectListPtr& timed, const DrawEffectListPtr& persistent,
                                AppendedLists& appended);
    virtual void SetEffectLists(const DrawEffectListPtr& timed, const DrawEffectListPtr& persistent);

protected:
    // The steps of Step after the final flag: evaluate, count the frame, count down the lifetime.
    void AdvanceFrame();
    void CountDownLifetime();
    void SortTimedList();

    std::uint8_t m_DeleteFlag = 0;
    int m_FrameCounter = 0;
    std::int64_t m_EndFrame = 0;
    std::uint8_t m_FinalFlag = 0;
    int m_Lifetime = -1;
    DrawEffectListPtr m_Timed;
    DrawEffectListPtr m_Persistent;
    DrawState m_Current;
    DrawState m_Base;
};
