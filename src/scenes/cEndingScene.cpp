/*
 * Steps the ending scroll each frame and, once it has passed -6400 after at least 360 counted
 * frames, starts the wipe, then returns to the title 120 counted frames later.
 */
#include "scenes/cEndingScene.hpp"

#include "app/AppGlobals.hpp"
#include "app/GameHooks.hpp"
#include "app/cInputFunc.hpp"

void cEndingScene::Update()
{
    cEndingScene& e = *this;
    ++e.EndingCounter;
    if (e.EndingCounter % 2 == 0)
        e.EndingScroll -= 1.0f;
    // Decide or cancel held speeds the scroll up (read from the input channels).
    if (g_InputFunc.HoldDecide >= 1 || g_InputFunc.HoldCancel >= 1) {
        e.EndingScroll -= 2.0f;
        // Holding also advances the counter five per frame instead of one, so the 360- and
        // 120-frame waits shorten too.
        e.EndingCounter += 4;
    }
    if (e.EndingCounter >= 360 && e.EndingPhase <= 0 && e.EndingScroll <= -6400.0f) {
        e.EndingPhase = 1;
        RunHook(g_GameHooks.startEndingWipe);
        e.EndingCounter = 0;
    } else if (e.EndingPhase == 1 && e.EndingCounter >= 120) {
        g_GameScene = eGameScene::Title;
        RunHook(g_GameHooks.returnToTitle);
    }
}
