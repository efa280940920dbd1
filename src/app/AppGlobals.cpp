/*
 * Defines the application-wide values with their starting states, and ResetAppGlobals gives every
 * non-constant one of them its starting state again: numbers 0, flags false, strings empty, 50
 * achievement titles holding the placeholder, 50 empty texts and sub-texts, and three item tables
 * of 200 empty texts each.
 */
#include "app/AppGlobals.hpp"

int g_Language = 0;
int g_GameScene = 0;
bool g_GameRunning = false;
bool g_QuitRequested = false;
std::string g_WindowTitle;
std::string g_SaveFolder;
int g_FpsDisplayMode = 0;
bool g_LogRequested = false;
bool g_LogEnabled = false;
bool g_IsFirstRun = false;
bool g_LoadersLeftRunning = false;
EndingState g_Ending;

// The titles start as the placeholder rather than empty, so an achievement screen has something to
// show before they are filled.
std::vector<std::u16string> g_AchievementTitles(50, u"？？？");
std::vector<std::u16string> g_AchievementTexts(50);
std::vector<std::u16string> g_AchievementSubTexts(50);
std::vector<std::u16string> g_ItemTexts[3] = {std::vector<std::u16string>(200), std::vector<std::u16string>(200),
                                              std::vector<std::u16string>(200)};
int AchievementFileEnabled = 0;

const std::u16string g_PunctuationSetOne = u"\u3002\uFF1F\uFF01\u266A\u2026";
const std::u16string g_PunctuationSetTwo = u"\u3001\u3002\uFF1F\uFF01\u266A\u2026";

void ResetAppGlobals()
{
    g_Language = 0;
    g_GameScene = 0;
    g_GameRunning = false;
    g_QuitRequested = false;
    g_WindowTitle.clear();
    g_SaveFolder.clear();
    g_FpsDisplayMode = 0;
    g_LogRequested = false;
    g_LogEnabled = false;
    g_IsFirstRun = false;
    g_LoadersLeftRunning = false;
    g_Ending = EndingState {};
    g_AchievementTitles.assign(50, u"？？？");
    g_AchievementTexts.assign(50, {});
    g_AchievementSubTexts.assign(50, {});
    for (auto& table : g_ItemTexts)
        table.assign(200, {});
    AchievementFileEnabled = 0;
}
