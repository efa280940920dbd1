// Fixture for the application core: a fresh headless backend, every application global back at
// its program-start value, and no hooks set.
#pragma once

#include "AppSession.hpp"

#include "support/HeadlessSession.hpp"

#include <gtest/gtest.h>

class AppFixture : public ::testing::Test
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

private:
    testsupport::HeadlessSession m_Headless;
    AppSession m_App;
};
