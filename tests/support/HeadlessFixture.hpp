// A test fixture with a fresh headless backend and the engine's state rebuilt before and after the
// test, so each test starts from program-start state (fixtures of the layers above reset theirs
// through ResetApplicationState). Defined here, not in the support library, which the platform's
// tests link without the engine.
#pragma once

#include "support/HeadlessSession.hpp"

#include <gtest/gtest.h>

namespace testsupport {

class HeadlessFixture : public ::testing::Test
{
protected:
    void SetUp() override { m_Headless.SetUp(); }
    void TearDown() override { m_Headless.TearDown(); }

    platform::headless::HeadlessBackend& Backend() { return m_Headless.Backend(); }
    platform::headless::HeadlessSystem& System() { return m_Headless.System(); }
    platform::headless::HeadlessGraphics& Graphics() { return m_Headless.Graphics(); }
    const TempFolder& Folder() const { return m_Headless.Folder(); }

private:
    HeadlessSession m_Headless;
};

} // namespace testsupport
