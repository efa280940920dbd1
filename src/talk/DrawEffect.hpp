// A script's list of effects for a draw object: a timed list (effects that run in their frame
// window and then hold their end state) and a persistent list (effects that never end), each
// made on first use and shared with every draw object and loop it is given to.
#pragma once

#include "talk/DrawEffectList.hpp"

#include <cstdint>

class DrawEffect
{
public:
    // Room kept for a list given a size by a script; a larger hint only wastes memory.
    static constexpr std::uint32_t kMaxReservedEffects = 64;

    DrawEffect() = default;
    // A timed list with room for n effects (n is a hint, held to kMaxReservedEffects).
    explicit DrawEffect(std::uint32_t n);
    virtual ~DrawEffect();

    DrawEffect(const DrawEffect&) = default;
    DrawEffect& operator=(const DrawEffect&) = default;

    // Script methods. The trailing integer is accepted and not used.
    void move(std::uint32_t start, std::uint32_t frames, int dx, int dy, int unused = 0);
    void movePersistent(std::uint32_t start, std::uint32_t frames, int dx, int dy, int unused = 0);
    void rotate(std::uint32_t start, std::uint32_t frames, double angle, int unused = 0);
    void rotatePersistent(std::uint32_t start, std::uint32_t frames, double angle, int unused = 0);
    void alpha(std::uint32_t start, std::uint32_t frames, int delta, int unused = 0);
    void alphaPersistent(std::uint32_t start, std::uint32_t frames, int delta, int unused = 0);
    void color(std::uint32_t start, std::uint32_t frames, int delta, int unused = 0);
    void colorPersistent(std::uint32_t start, std::uint32_t frames, int delta, int unused = 0);
    // Loops over inner's timed list (shared). False, and nothing added, when the loop would
    // end up inside the list it repeats (e:loop(0, 2, e)); the script binding reports it.
    [[nodiscard]] bool loop(std::uint32_t start, std::uint32_t count, DrawEffect& inner);
    [[nodiscard]] bool loopPersistent(std::uint32_t start, DrawEffect& inner);

    const DrawEffectListPtr& Timed() const { return m_Timed; }
    const DrawEffectListPtr& Persistent() const { return m_Persistent; }

private:
    DrawEffectList& TimedList();
    DrawEffectList& PersistentList();

    // Declared in this order so that destruction releases the persistent list first.
    DrawEffectListPtr m_Timed;
    DrawEffectListPtr m_Persistent;
};
