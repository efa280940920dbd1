// A test fixture with a fresh headless backend and every global of the application core reset,
// so each test starts from program-start state. The executable folder points into a temporary
// folder, so saves and logs never touch the build tree.
#pragma once

#include "platform/headless/HeadlessBackend.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>

namespace testsupport {

class HeadlessFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    platform::headless::HeadlessBackend& Backend() { return *m_Backend; }
    platform::headless::HeadlessSystem& System() { return m_Backend->HeadlessSystemPart(); }
    platform::headless::HeadlessGraphics& Graphics() { return m_Backend->HeadlessGraphicsPart(); }
    const TempFolder& Folder() const { return m_Folder; }

private:
    TempFolder m_Folder;
    platform::headless::HeadlessBackend* m_Backend = nullptr;
};

} // namespace testsupport
