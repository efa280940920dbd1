// One pooled visual effect: a plain record with a kind number and generic fields, started by
// CharacterManager::CreateEffect and run once per drawn frame by the world's effect pass. The
// record lives in a pool for the whole run; "free" means inactive. Gameplay never draws one.
#pragma once

#include <cstdint>
#include <string>

class cEffect
{
public:
    // One frame of the effect: moves it, changes its colour, alpha and scale, queues its
    // sprite and ends it, by its kind. Called only while active. Random draws happen in a fixed
    // order (some of them while drawing), so replays see the same effects.
    void UpdateAndDraw();
    // alpha += delta, kept within 0..255.
    void AddAlpha(std::int32_t delta);
    // Frees the slot for the ring: inactive, not kept, no kind.
    void Deactivate();

    std::string name; // never read
    std::int32_t type = 0; // effect kind; 0 none
    std::int32_t subtype = 0;
    std::uint8_t active = 0;
    std::uint8_t keep = 0; // never culled by the world pass, which keeps it active
    std::int32_t age = 0;  // frames run, counted by UpdateAndDraw
    std::int32_t tick = 0; // counted by the world's effect pass before each call
    float moveAngle = 0.0f; // 16-bit angle units
    std::int32_t drawAngle = 0;
    std::int32_t alpha = 0;
    std::int32_t alphaStep = 0;
    std::int32_t red = 0;
    std::int32_t green = 0;
    std::int32_t blue = 0;
    std::int32_t width = 0; // size used by the world pass's view test
    std::int32_t height = 0;
    float scale = 1.0f;
    float scaleStep = 0.0f;
    std::uint16_t cell = 0;
    float speed = 0.0f;
    float velY = 0.0f;
    float aux = 0.0f;
    float param = 0.0f; // the creation's cell argument as a float
    float extra = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    std::int32_t life = 0; // 0: the kind's default lifetime
};
