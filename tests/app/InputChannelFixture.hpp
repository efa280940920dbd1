// Fixture for the input channels: the application fixture plus the input devices, the channels,
// the replay record and the global save back at program start, and one-frame helpers that run
// the devices, the channels and the replay step as the main loop does.
#pragma once

#include "app/GlobalSaveData.hpp"
#include "app/ReplayData.hpp"
#include "app/cInputFunc.hpp"
#include "brimel/input/InputDevices.hpp"

#include "AppSession.hpp"

#include "support/HeadlessSession.hpp"

#include <gtest/gtest.h>

#include <vector>

class InputChannelFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Headless.SetUp();
        m_App.SetUp();
    }

    void TearDown() override
    {
        m_App.TearDown();
        m_Headless.TearDown();
    }

    platform::headless::HeadlessBackend& Backend() { return m_Headless.Backend(); }
    platform::headless::HeadlessSystem& System() { return m_Headless.System(); }
    platform::headless::HeadlessGraphics& Graphics() { return m_Headless.Graphics(); }
    const testsupport::TempFolder& Folder() const { return m_Headless.Folder(); }

    platform::headless::HeadlessInput& Input() { return Backend().HeadlessInputPart(); }

    // One frame as the main loop runs it: devices, channels, replay step.
    void Frame(const platform::headless::InputFrame& frame)
    {
        Input().QueueFrame(frame);
        Brimel::Input::UpdateInput();
        g_InputFunc.Update();
        ReplayData::Step(g_InputFunc);
    }
    void KeyFrame(std::vector<int> keys) { Frame(platform::headless::InputFrame {.keys = std::move(keys)}); }

    // Runs one frame per entry of keys and returns the counter after each.
    std::vector<int> Run(const std::vector<std::vector<int>>& frames, const int& counter)
    {
        std::vector<int> values;
        for (const auto& keys : frames) {
            KeyFrame(keys);
            values.push_back(counter);
        }
        return values;
    }

private:
    testsupport::HeadlessSession m_Headless;
    AppSession m_App;
};
