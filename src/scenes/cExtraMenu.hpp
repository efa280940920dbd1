// The extras menu, a title sub-state: a top menu leading to a gallery and a sound test, and a
// talk mode that steps a talk scene through the talk manager until it ends. One static object
// whose values outlast a visit. It has no drawing of its own and never opens itself; it leaves
// by writing the title's state.
#pragma once

#include <cstdint>

class cExtraMenu
{
public:
    // Modes.
    static constexpr std::int32_t kTopMenu = 0;
    static constexpr std::int32_t kSoundTest = 1;
    static constexpr std::int32_t kGallery = 2;
    static constexpr std::int32_t kTalk = 3;

    // One frame; the title calls it while its state is Extras.
    void Update();
    // Plays sound-test entry `id` (0..35; others play nothing).
    static void PlaySoundTestEntry(std::int32_t id);

    // ---- Record ----------------------------------------------------------------------------
    std::int32_t FrameCounter = 0;
    std::int32_t Mode = kTopMenu;
    std::int32_t TopCursor = 0;  // 0 gallery, 1 sound test
    std::int32_t TopMaximum = 0;
    std::int32_t RepeatCounter = 0; // sound test: frames of held up or down
    std::int32_t GalleryIndex = 0;
    std::int32_t GalleryMaximum = 0;
    std::int32_t SoundTestId = 0;
    std::int32_t SoundTestMaximum = 0;
    std::int32_t AnimationPhase = 0; // 0..2, a step every ninth frame
    float GalleryScroll = 0.0f;      // -1000..0
    std::int32_t GalleryAlpha = 0;   // 0..255
    std::uint8_t GalleryFullView = 0;

    // Program-start values.
    void Reset() { *this = cExtraMenu {}; }

private:
    void TopMenuFrame();
    void GalleryFrame();
    void SoundTestFrame();
    void TalkFrame();

public:
    bool operator==(const cExtraMenu&) const = default;
};

extern cExtraMenu& g_ExtraMenu; // part of the game's state (game/GameState.hpp)
