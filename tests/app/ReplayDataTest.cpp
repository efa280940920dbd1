#include "app/ReplayData.hpp"
#include "app/cInputFunc.hpp"
#include "brimel/input/InputDevices.hpp"
#include "brimel/input/KeyCode.hpp"

#include "InputChannelFixture.hpp"

namespace {

namespace In = Brimel::Input;
using ReplayDataTest = InputChannelFixture;

TEST_F(ReplayDataTest, ReplayOverwritesTheEightChannelsAndLeavesTheRestLive)
{
    In::InitInput();
    In::KeyboardKeyMap[0][8] = In::KeyV; // look
    for (int k = 0; k < ReplayData::kPlayedChannelCount; ++k)
        for (int f = 0; f < 3; ++f)
            ReplayData::Channels[static_cast<std::size_t>(k)][static_cast<std::size_t>(f)] = 100 * k + f + 1;
    ReplayData::Playback = 1;
    // Live input presses decide and holds look; decide must not leak through the replay.
    const std::vector<int> live {In::KeyZ, In::KeyV};
    for (int f = 0; f < 3; ++f) {
        KeyFrame(live);
        for (int k = 0; k < ReplayData::kPlayedChannelCount; ++k)
            EXPECT_EQ(g_InputFunc.Channel(k), 100 * k + f + 1) << "frame " << f << " channel " << k;
        EXPECT_EQ(g_InputFunc.HoldLook, f);
    }
    EXPECT_EQ(ReplayData::FrameIndex, 3);
}

TEST_F(ReplayDataTest, RecordingWinsOverPlayback)
{
    In::InitInput();
    ReplayData::Channels[4][0] = 77;
    ReplayData::Channels[4][1] = 77;
    ReplayData::Recording = 1;
    ReplayData::Playback = 1;
    KeyFrame({In::KeyZ});
    KeyFrame({In::KeyZ});
    EXPECT_EQ(g_InputFunc.HoldDecide, 1);
    EXPECT_EQ(ReplayData::Channels[4][0], 0);
    EXPECT_EQ(ReplayData::Channels[4][1], 1);
    EXPECT_EQ(ReplayData::FrameIndex, 2);
}

TEST_F(ReplayDataTest, ReplayStaysInsideItsFrames)
{
    In::InitInput();
    for (auto& channel : ReplayData::Channels)
        channel.back() = 5;
    ReplayData::Playback = 1;
    ReplayData::FrameIndex = ReplayData::kFrameCount - 1;
    KeyFrame({In::KeyZ});
    EXPECT_EQ(g_InputFunc.HoldDecide, 5);
    EXPECT_EQ(ReplayData::FrameIndex, ReplayData::kFrameCount);
    // Frame 7200 does not exist: the channels read 0 and playback stops.
    KeyFrame({In::KeyZ});
    EXPECT_EQ(g_InputFunc.HoldDecide, 0);
    EXPECT_EQ(g_InputFunc.HoldUp, 0);
    EXPECT_EQ(ReplayData::Playback, 0);
    // Live input again from the next frame.
    KeyFrame({In::KeyZ});
    EXPECT_EQ(g_InputFunc.HoldDecide, 1);

    // A negative index (a corrupt caller) is treated the same.
    ReplayData::Playback = 1;
    ReplayData::FrameIndex = -1;
    KeyFrame({In::KeyZ});
    EXPECT_EQ(g_InputFunc.HoldDecide, 0);
    EXPECT_EQ(ReplayData::Playback, 0);

    // Recording stops when the arrays are full and writes nothing beyond them.
    ReplayData::Recording = 1;
    ReplayData::FrameIndex = ReplayData::kFrameCount - 1;
    KeyFrame({In::KeyZ});
    EXPECT_EQ(ReplayData::Channels[4].back(), g_InputFunc.HoldDecide);
    KeyFrame({In::KeyZ});
    EXPECT_EQ(ReplayData::Recording, 0);
    EXPECT_EQ(ReplayData::FrameIndex, ReplayData::kFrameCount);
}

} // namespace
