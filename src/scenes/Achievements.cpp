/*
 * Unlocks achievements in the global save data, shows their titles in the chosen text language and
 * keeps a separate achievement file of unlocked ids. UnlockAchievement turns a locked state into
 * kUnlocked, refreshes the titles, raises a popup, plays a sound and hands the id to
 * RecordAchievementUnlock. That adds the id to g_UnlockedAchievementIds and rewrites the file
 * through SaveAchievementFile, which stores the whole set as a msgpack array.
 */
#include "scenes/Achievements.hpp"

#include "app/AppGlobals.hpp"
#include "app/GlobalSaveData.hpp"
#include "app/cSEManager.hpp"
#include "platform/Log.hpp"
#include "platform/SafeFileWriter.hpp"
#include "scenes/cStageScene.hpp"

#include <msgpack.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Two locked values, both treated as locked by IsLocked; only kUnlocked counts towards achievement
// 0 and gets a title shown.
constexpr int kLocked0 = 0;
constexpr int kLocked1 = 1;
constexpr int kUnlocked = 2;
// Unlocking more than this many (achievement 0 included) unlocks achievement 0, "all of them".
constexpr int kUnlocksForAchievementZero = 34;
constexpr int kAllAchievementsId = 0;

// The id indexes both g_GlobalSaveData.AchievementState and g_AchievementTitles.
struct AchievementTitle
{
    int id;
    std::u16string_view japanese;
    std::u16string_view english;
};

// The titles of achievements 0 to 35; the others have none and keep the placeholder.
// Several Japanese titles end in a full-width exclamation mark and a space: the space belongs to
// the title.
constexpr std::array<AchievementTitle, 36> kAchievementTitles {{
    {0, u"全能の精霊使い", u"All - Powerful Spirit User"},
    {1, u"準備はバッチリ！ ", u"Prepped and Ready To Go!"},
    {2, u"はじめの一歩", u"The First Step"},
    {3, u"強敵撃破！ ", u"Take That, Boss!"},
    {4, u"道具屋さんの救世主！ ", u"Savior of the Item Shop!"},
    {5, u"迷宮を超えて", u"Surpassing the Labyrinth"},
    {6, u"買い物上手", u"Excellent Buyer"},
    {7, u"選択上手", u"Great Decision - Maker"},
    {8, u"竜を撃破せし者", u"Slayer of Dragons"},
    {9, u"精霊を救いし者", u"Savior of Spirits"},
    {10, u"商人の隠れ屋敷制覇！ ", u"Conquered the Merchant's Hidden Mansion!"},
    {11, u"運命の岐路制覇！ ", u"Conquered the Crossroads of Fate!"},
    {12, u"怪盗オルサ参上！？", u"Orsa Becomes a Thief?!"},
    {13, u"すっかり熟練冒険者", u"Experienced Adventurer"},
    {14, u"スピードスター", u"Speed Star"},
    {15, u"神速の翼", u"Wings of Divine Speed"},
    {16, u"はやい！ やすい！ 上手い！ ", u"Fast! Cheap! Tasty!"},
    {17, u"神速の黄金", u"Gold of Divine Speed"},
    {18, u"最適解", u"The Optimal Solution"},
    {19, u"神速の枝葉", u"Leaves of Divine Speed"},
    {20, u"ウェポンマスター", u"Weapon Master"},
    {21, u"マジックマスター", u"Magic Master"},
    {22, u"ポーションマスター", u"Potion Master"},
    {23, u"カードマスター", u"Card Master"},
    {24, u"スタッフマスター", u"Staff Master"},
    {25, u"リングマスター", u"Ring Master"},
    {26, u"勝利の星々", u"The Stars of Victory"},
    {27, u"大富豪！ ", u"Millionaire!"},
    {28, u"紅銀の錬金術師", u"Redsilver Alchemist"},
    {29, u"精錬の魔術師", u"Refining Sorcerer"},
    {30, u"深淵を望む", u"Confronting the Abyss"},
    {31, u"望みの塔の果て", u"The Tower's End"},
    {32, u"黄金の道", u"The Golden Path"},
    {33, u"商人の隠れ屋敷の果て", u"The Mansion's End"},
    {34, u"運命の手繰り手", u"At the Reins of Fate"},
    {35, u"運命の岐路の果て", u"The Crossroads' End"},
}};

bool IsLocked(int state) { return state == kLocked0 || state == kLocked1; }

// Guards every index into the kAchievementCount-long state array.
bool InRange(int id) { return id >= 0 && id < kAchievementCount; }

} // namespace

void UnlockAchievement(int index)
{
    if (!InRange(index)) {
        platform::Log::Printf("achievement %d does not exist; nothing unlocked", index);
        return;
    }
    std::array<int, kAchievementCount>& states = g_GlobalSaveData.AchievementState;
    // An index that is already unlocked gets no popup, sound or record, but still reaches the
    // count below.
    if (IsLocked(states[static_cast<std::size_t>(index)])) {
        states[static_cast<std::size_t>(index)] = kUnlocked;
        RefreshAchievementTitles();
        g_StageScene.RaisePopup(index);
        cSEManager::Player(eSePlayer::OneUp).Play();
        RecordAchievementUnlock(index);
    }
    // Counted on every call, so an unlock that was stored some other way still leads to
    // achievement 0.
    const auto unlocked = std::count(states.begin(), states.end(), kUnlocked);
    // Example: 35 states at kUnlocked gives 35 > 34; if achievement 0 is still locked, the
    // recursive call unlocks it with its popup and sound, and inside that call state 0 is already
    // unlocked, so it does not recurse again.
    if (unlocked > kUnlocksForAchievementZero) {
        if (IsLocked(states[kAllAchievementsId]))
            UnlockAchievement(kAllAchievementsId);
        states[kAllAchievementsId] = kUnlocked;
    }
}

void RefreshAchievementTitles()
{
    const bool japanese = g_GlobalSaveData.TextLanguage == eLanguage::Japanese;
    for (const AchievementTitle& title : kAchievementTitles) {
        const auto id = static_cast<std::size_t>(title.id);
        // Locked ids keep whatever text g_AchievementTitles already holds; the size check keeps an
        // id past the end of that array from being written.
        if (g_GlobalSaveData.AchievementState[id] != kUnlocked || id >= g_AchievementTitles.size())
            continue;
        g_AchievementTitles[id] = japanese ? title.japanese : title.english;
    }
}

void RecordAchievementUnlock(int id)
{
    // A disabled file, an id out of range or an id already recorded returns without writing, so
    // the file is rewritten only when the set grows.
    if (!AchievementFileEnabled || !InRange(id) || g_UnlockedAchievementIds.contains(id))
        return;
    platform::Log::Printf("Unlock Achievement: %d", id);
    g_UnlockedAchievementIds.insert(id);
    SaveAchievementFile();
}

// std::set iterates in ascending order, so the array lists ids sorted and without duplicates; an
// empty set gives an empty array.
std::string EncodeAchievementFile(const std::set<int>& ids)
{
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> packer(buffer);
    packer.pack_array(static_cast<std::uint32_t>(ids.size()));
    for (const int id : ids)
        packer.pack_unsigned_int(static_cast<std::uint32_t>(id));
    return std::string(buffer.data(), buffer.size());
}

bool SaveAchievementFile()
{
    // A disabled file counts as saved, so callers see no failure.
    if (!AchievementFileEnabled)
        return true;
    // The whole set is written again on each call, not appended.
    return platform::SafeFileWriter::Write(g_SaveFolder + kAchievementFileName,
                                           EncodeAchievementFile(g_UnlockedAchievementIds));
}

