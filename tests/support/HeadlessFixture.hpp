// A test fixture with a fresh headless backend and the engine's state rebuilt before and after the
// test, so each test starts from program-start state (fixtures of the layers above reset theirs
// through ResetApplicationState). Defined here, not in the support library, which the platform's
// tests link without the engine.
#pragma once

#include "brimel/EngineState.hpp"
#include "support/PlatformFixture.hpp"

namespace testsupport {

class HeadlessFixture : public PlatformFixture
{
protected:
    void SetUp() override
    {
        PlatformFixture::SetUp();
        ResetEngineState();
    }
    void TearDown() override
    {
        // With the backend still there, so that what the engine holds goes back to it.
        ResetEngineState();
        PlatformFixture::TearDown();
    }
};

} // namespace testsupport
