// One test's headless backend with the engine's state rebuilt around it: program-start state
// once the backend is up, and the engine's hold on the backend given back before it goes down.
// Fixtures hold one and call SetUp first and TearDown last, so every layer above starts after
// it and is gone before it. Header-only: the platform's tests link the support library without
// the engine.
#pragma once

#include "brimel/EngineState.hpp"
#include "common/HeadlessSandbox.hpp"
#include "support/TempFolder.hpp"

#include <optional>

namespace testsupport {

class HeadlessSession
{
public:
    void SetUp()
    {
        m_Sandbox.emplace();
        ResetEngineState();
    }
    void TearDown()
    {
        // With the backend still there, so that what the engine holds goes back to it.
        ResetEngineState();
        m_Sandbox.reset();
    }

    platform::headless::HeadlessBackend& Backend() { return m_Sandbox->Backend(); }
    platform::headless::HeadlessSystem& System() { return Backend().HeadlessSystemPart(); }
    platform::headless::HeadlessGraphics& Graphics() { return Backend().HeadlessGraphicsPart(); }
    const TempFolder& Folder() const { return m_Sandbox->Folder(); }

private:
    std::optional<toolkit::HeadlessSandbox> m_Sandbox;
};

} // namespace testsupport
