// Driving the whole game in a real SDL window (under Xvfb in the test run): keys arrive as SDL key
// events, frames are paced on the real clock, and a picture is the frame's draw queue rendered
// once more by the GPU renderer and read back before anything else is drawn. Test drivers hold
// one of these and say which of their key codes stand for which SDL keys.
#pragma once

#include "app/FrameStep.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "common/PngWriter.hpp"
#include "platform/Platform.hpp"
#include "platform/sdl/SdlGraphics.hpp"
#include "support/StageSceneFixture.hpp"

#include <SDL.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

namespace testsupport {

class SdlWindowKeys
{
public:
    explicit SdlWindowKeys(std::map<int, SDL_Scancode> scancodes)
        : m_Scancodes(std::move(scancodes))
    {
    }

    // One frame with exactly these keys held: presses and releases go in as SDL events first.
    void Frame(const std::set<int>& keys = {})
    {
        for (const auto& [code, scancode] : m_Scancodes) {
            const bool want = keys.contains(code);
            if (want == m_Down.contains(code))
                continue;
            SDL_Event e {};
            e.type = want ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.scancode = scancode;
            e.key.state = want ? SDL_PRESSED : SDL_RELEASED;
            SDL_PushEvent(&e);
            if (want)
                m_Down.insert(code);
            else
                m_Down.erase(code);
        }
        if (StepFrame())
            RunMainLoopPass();
    }

    // One more frame with no key held, its picture read back from the window and written to
    // window_<name> among the screenshots.
    platform::Bitmap Picture(const std::string& name)
    {
        Frame();
        platform::Bitmap out;
        platform::Graphics().ClearScreen();
        FlushDrawQueue();
        EXPECT_TRUE(dynamic_cast<platform::sdl::SdlGraphics&>(platform::Graphics()).ReadBackBuffer(out));
        EXPECT_TRUE(toolkit::WritePngFile(ScreenshotFile("window_" + name), out));
        return out;
    }

private:
    std::map<int, SDL_Scancode> m_Scancodes;
    std::set<int> m_Down;
};

} // namespace testsupport
