// Achievements: unlocking one (its state in the global save, its title, the stage scene's pop-up
// and sound), the titles of the unlocked ones in the text language, and Achievement.bin, a list
// of this run's unlocks written only while AchievementFileEnabled is set. The states themselves
// live in GlobalSaveData and reach globalsave.dat with its next save; nothing here writes that.
#pragma once

#include <set>
#include <string>

inline constexpr int kAchievementCount = 50;
inline constexpr const char* kAchievementFileName = "Achievement.bin";

// The ids unlocked in this run while the file was enabled, ascending: what Achievement.bin holds.
extern std::set<int>& g_UnlockedAchievementIds; // part of the game's state (game/GameState.hpp)

// Unlocks achievement `index` (0..49): stored in the global save, its title refreshed, the stage
// scene's pop-up raised and "SE/1UP.wav" played, and the unlock recorded; nothing of that when it
// was unlocked already. Unlocking more than 34 unlocks achievement 0 as well.
void UnlockAchievement(int index);

// Writes the title of every unlocked achievement into g_AchievementTitles in the text language;
// locked titles are left as they are.
void RefreshAchievementTitles();

// Adds an unlock to the set and rewrites Achievement.bin (only while the file is enabled, and
// only for an id not in the set yet).
void RecordAchievementUnlock(int id);

// Writes save folder + "Achievement.bin" from the set while the file is enabled. False only when
// it could not be written (logged; the previous file stays).
bool SaveAchievementFile();

// The file image of a set of ids: one msgpack array of them, each in its smallest unsigned form.
std::string EncodeAchievementFile(const std::set<int>& ids);

