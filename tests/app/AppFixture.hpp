// Fixture for the application core: a fresh headless backend, every application global back at
// its program-start value, and no hooks set.
#pragma once

#include "app/Application.hpp"
#include "app/GameHooks.hpp"
#include "platform/QuitSignal.hpp"
#include "support/HeadlessFixture.hpp"

class AppFixture : public testsupport::HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        ResetApplicationState();
        platform::ClearQuitSignal();
        g_GameHooks = GameHooks {};
    }

    void TearDown() override
    {
        ShutdownEngine();
        g_GameHooks = GameHooks {};
        ResetApplicationState();
        HeadlessFixture::TearDown();
    }
};
