// Program-start state around a talk test, over its headless backend: the application state
// reset and the talk hooks installed as the game installs them, the platform started at a given
// size with the engine's font slots and sprite table made, and talk fonts loaded into slots.
// Set up after the backend; torn down (engine shut down, state reset) before it.
#pragma once

#include "TalkTestFont.hpp"

#include "app/Application.hpp"
#include "app/GameHooks.hpp"
#include "brimel/font/FontTable.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "game/GameLayer.hpp"
#include "support/HeadlessSession.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace talktest {

class TalkSession
{
public:
    explicit TalkSession(testsupport::HeadlessSession& headless) : m_Headless(headless) {}

    void SetUp()
    {
        ResetApplicationState();
        g_GameHooks = GameHooks {};
        WireGameHooks();
    }

    void TearDown()
    {
        ShutdownEngine();
        // The talk reset runs through the hook, so it goes before the hooks are cleared.
        ResetApplicationState();
        g_GameHooks = GameHooks {};
    }

    // A started platform of this size with an unscaled logical screen, font slots and sprites.
    void StartScreen(int width = 640, int height = 480, std::uint32_t background = 0xFF000000u)
    {
        platform::WindowSettings window;
        window.width = width;
        window.height = height;
        window.backgroundColor = background;
        ASSERT_TRUE(m_Headless.System().Start(window));
        Brimel::CreateFontSlots();
        SetSpriteSheetCount(450);
        m_Headless.Graphics().ClearScreen();
    }

    void LoadTalkFont(int slot, const toolkit::JqvFont& font = TalkFont())
    {
        const std::string path = WriteTalkFont(m_Headless.Folder(), "talkfont" + std::to_string(slot), font);
        ASSERT_TRUE(Brimel::LoadFontIntoSlot(slot, path, ".tga"));
    }

private:
    testsupport::HeadlessSession& m_Headless;
};

} // namespace talktest
