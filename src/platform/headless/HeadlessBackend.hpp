// The headless backend: everything a test needs to run real frames without a window or device.
#pragma once

#include "platform/Platform.hpp"
#include "platform/headless/HeadlessAudio.hpp"
#include "platform/headless/HeadlessGraphics.hpp"
#include "platform/headless/HeadlessInput.hpp"
#include "platform/headless/HeadlessSystem.hpp"

namespace platform::headless {

class HeadlessBackend final : public Backend
{
public:
    HeadlessBackend();

    ISystem& System() override { return m_System; }
    IGraphics& Graphics() override { return m_Graphics; }
    IAudio& Audio() override { return m_Audio; }
    IInput& Input() override { return m_Input; }

    HeadlessSystem& HeadlessSystemPart() { return m_System; }
    HeadlessGraphics& HeadlessGraphicsPart() { return m_Graphics; }
    HeadlessAudio& HeadlessAudioPart() { return m_Audio; }
    HeadlessInput& HeadlessInputPart() { return m_Input; }

private:
    HeadlessSystem m_System;
    HeadlessGraphics m_Graphics;
    HeadlessAudio m_Audio;
    HeadlessInput m_Input;
};

// Installs a fresh headless backend and returns it.
HeadlessBackend& InstallHeadless();

} // namespace platform::headless
