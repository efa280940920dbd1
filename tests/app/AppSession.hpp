// Every application global at its program-start value and no hooks set, over a test's headless
// backend: set up after the backend, and torn down (the engine shut down, the state reset again)
// before it.
#pragma once

#include "app/Application.hpp"
#include "app/GameHooks.hpp"
#include "platform/QuitSignal.hpp"

class AppSession
{
public:
    void SetUp()
    {
        ResetApplicationState();
        platform::ClearQuitSignal();
        g_GameHooks = GameHooks {};
    }

    void TearDown()
    {
        ShutdownEngine();
        g_GameHooks = GameHooks {};
        ResetApplicationState();
    }
};
