// A test fixture with a fresh headless backend and nothing else: the platform's own tests, which
// must not reach into the layers above. The executable folder points into a temporary folder, so
// saves and logs never touch the build tree.
#pragma once

#include "common/HeadlessSandbox.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

#include <optional>

namespace testsupport {

class PlatformFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    platform::headless::HeadlessBackend& Backend() { return m_Sandbox->Backend(); }
    platform::headless::HeadlessSystem& System() { return Backend().HeadlessSystemPart(); }
    platform::headless::HeadlessGraphics& Graphics() { return Backend().HeadlessGraphicsPart(); }
    const TempFolder& Folder() const { return m_Sandbox->Folder(); }

private:
    std::optional<toolkit::HeadlessSandbox> m_Sandbox;
};

} // namespace testsupport
