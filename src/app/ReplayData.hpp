// Replay playback: twelve channels of up to 7200 frames, of which the first eight are played
// back into (or recorded from) the input channels of cInputFunc, one frame per main-loop pass.
// Reading and writing replay files belongs to the save code; this owns only the record and the
// per-frame step, which never touches a frame outside the arrays.
#pragma once

#include <array>
#include <cstdint>

class cInputFunc;

class ReplayData
{
public:
    static constexpr int kFrameCount = 7200;
    static constexpr int kChannelCount = 12;
    static constexpr int kPlayedChannelCount = 8;

    using ChannelTable = std::array<std::array<std::int32_t, kFrameCount>, kChannelCount>;

    // Parts of the application's state (AppState.hpp).
    static int& FrameIndex;
    static std::uint8_t& Recording;
    static std::uint8_t& Playback;
    // Channels 0..7 follow cInputFunc::Channel; 8..11 are carried by the replay files only.
    static ChannelTable& Channels;

    // The replay step of a main-loop pass, after cInputFunc::Update. Recording wins over playback.
    // At the end of the arrays recording or playback stops; a stopped playback leaves the eight
    // channels at 0 for that frame.
    static void Step(cInputFunc& input);

    // Program-start state: flags and index 0, every channel zero (a demo about to be read).
    static void Reset();
};

// What ReplayData's names refer to.
struct ReplayRecord
{
    int frameIndex = 0;
    std::uint8_t recording = 0;
    std::uint8_t playback = 0;
    ReplayData::ChannelTable channels {};

    bool operator==(const ReplayRecord&) const = default;
};
