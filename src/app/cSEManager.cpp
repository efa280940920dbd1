/*
 * Plays sound effects by id through a fixed table: each id has no case, one player slot, or three
 * slots drawn at random, and a cool-down that blocks it until LowerCoolDowns counts it back to 0.
 * Slot players are created asynchronously in two sets, the title set and the stage's common set,
 * through a caller's load list. Play reaches a slot only through Player, which gives a shared
 * silent player for a slot that is out of range or empty, so an id whose slot was never queued, or
 * was released, makes no sound.
 */
#include "app/cSEManager.hpp"

#include "app/AppState.hpp"

#include "brimel/math/Random.hpp"
#include "brimel/sound/SoundPlayerFactory.hpp"

#include <cstring>

namespace {

using P = eSePlayer;

// The title set in its loading order (42 players).
constexpr std::array<eSePlayer, 42> kTitleSet {
    P::BlockChakuchi, P::Decoi, P::DecoiHidden, P::ScrollUp, P::ScrollUp2, P::Loop, P::PlayerDamage, P::Switch,
    P::SwitchTimeEnd, P::LiftOn, P::PauseOpen, P::MenuOpen, P::MenuFocus, P::TitleFocus, P::TitleDecide,
    P::StageStart, P::StageOnFocus, P::MenuCancel, P::ItemPage, P::PlayerShotS, P::Jump, P::Puni, P::Freeze,
    P::Biribiri, P::HeadHit, P::Ball, P::CrystalBreak, P::Bubble, P::BubbleBrake, P::Houki, P::EnemyHitBullet,
    P::EnemyBulletHitS, P::SwitchCountOn, P::Door, P::GetKey, P::Caution, P::EnemyAttackHit, P::Charge,
    P::WeaponAxe, P::ListFocus, P::MenuFocus02, P::EnemyCreate,
};

// The stage's common set in its loading order. Its list also loads "SE/kaifuku.wav" into the
// player that "SE/enemyattackhit02.wav" then replaces; only the second is ever heard, so the
// slot is loaded with it directly.
constexpr std::array<eSePlayer, 42> kStageCommonSet {
    P::MenuDecide, P::ListFocus, P::ItemShortcutSet, P::ScrollUp, P::ScrollKaiten, P::BossBrake, P::StageClear,
    P::Puni, P::Change, P::Goal, P::JemS, P::JemM, P::JemL, P::Kaifuku, P::OneUp, P::ItemBuy, P::Bane,
    P::BlockOpen, P::SecretMoon, P::FloorBrake, P::BrakeBlock, P::FloorBrakeFirst, P::LiftOn, P::Charge,
    P::CrystalBreak, P::ShotS, P::EnemyBulletHitS, P::EnemyBulletHitM, P::PlayerShotS, P::Stump, P::MagicFire,
    P::AquaGroundPunch, P::MoveAttackPrepare, P::MoveAttack, P::Staff, P::MpKaihukuChip, P::EnemyAttackHit02,
    P::EnemyHitBullet02, P::ThroughAppearBlockHit, P::DecoiWarp, P::PlayerShotS02, P::PlayerShotS03,
};

// A row that Play drops at once, with no draw and no cool-down, so the id may be sent on every
// call at no cost.
constexpr SoundEffectRow NoCase(SoundEffectId id) { return {id, 0, 0, {P::None, P::None, P::None}}; }
// With a variantCount of 1, Play always uses the first slot.
constexpr SoundEffectRow One(SoundEffectId id, P p, int coolDown) { return {id, coolDown, 1, {p, P::None, P::None}}; }
// Unlike NoCase, the id still takes its cool-down and still goes through Player with slot None.
constexpr SoundEffectRow Silence(SoundEffectId id, int coolDown) { return One(id, P::None, coolDown); }
// With a variantCount of 3, Play picks one of the three with RandInt(0, 2); a None entry is drawn
// as often as the others.
constexpr SoundEffectRow OneOf(SoundEffectId id, P a, P b, P c, int coolDown) { return {id, coolDown, 3, {a, b, c}}; }

// Creates a player through the list for each slot in [begin, end), keeping any slot that still
// holds a live player.
void QueueSet(Brimel::Resource::AsyncLoadResourceList& list, const eSePlayer* begin, const eSePlayer* end)
{
    for (const eSePlayer* it = begin; it != end; ++it) {
        // The enum value is the index into both Players and kSePlayerFiles.
        const auto slot = static_cast<std::size_t>(*it);
        SoundPlayer::SoundPtr<SoundPlayer::CSoundPlayer>& player = cSEManager::Players[slot];
        // A slot always holds the same file, so a live player there is already the right one.
        if (player && !player->IsNull() && player->CheckLoading() != -1)
            continue;
        // The old player goes before the new one is made, as the platform's handles are handed out.
        player.reset();
        player = SoundPlayer::AsyncCreateOwnedSoundPlayer(list, kSePlayerFiles[slot]);
    }
}

} // namespace

// Rows are in id order, 0 to 108, so kSoundEffectTable[id] is the row of id; a row moved out of
// place would give another id its sound. For example, id 29 plays MagicFire, ThroughAppearBlockHit
// or DecoiWarp, then ignores calls for 3 calls of LowerCoolDowns.
const std::array<SoundEffectRow, kSoundEffectCount> kSoundEffectTable {
    OneOf(0, P::ShotS, P::PlayerShotS02, P::PlayerShotS03, 5),
    Silence(1, 5),
    Silence(2, 5),
    Silence(3, 3),
    OneOf(4, P::EnemyBulletHitS, P::EnemyHitBullet02, P::None, 3),
    One(5, P::EnemyBulletHitM, 3),
    One(6, P::PlayerShotS, 5),
    NoCase(7),
    Silence(8, 3),
    Silence(9, 3),
    NoCase(10),
    Silence(11, 5),
    OneOf(12, P::EnemyHitBullet, P::EnemyHitBullet02, P::None, 2),
    One(13, P::EnemyBulletHitS, 2),
    One(14, P::JemS, 3),
    One(15, P::JemM, 3),
    One(16, P::JemL, 3),
    One(17, P::Kaifuku, 3),
    One(18, P::OneUp, 3),
    One(19, P::Jump, 5),
    One(20, P::Stump, 3),
    One(21, P::Bane, 3),
    One(22, P::Freeze, 8),
    One(23, P::BlockOpen, 3),
    NoCase(24),
    One(25, P::EnemyCreate, 6),
    Silence(26, 5),
    One(27, P::Biribiri, 6),
    One(28, P::BubbleBrake, 7),
    OneOf(29, P::MagicFire, P::ThroughAppearBlockHit, P::DecoiWarp, 3),
    One(30, P::Bubble, 7),
    One(31, P::ScrollUp, 8),
    Silence(32, 45),
    Silence(33, 4),
    One(34, P::Houki, 15),
    OneOf(35, P::None, P::None, P::None, 8),
    OneOf(36, P::None, P::None, P::None, 8),
    One(37, P::AquaGroundPunch, 15),
    NoCase(38),
    NoCase(39),
    OneOf(40, P::PlayerShotS, P::PlayerShotS02, P::PlayerShotS03, 3),
    NoCase(41),
    NoCase(42),
    NoCase(43),
    NoCase(44),
    Silence(45, 6),
    Silence(46, 6),
    Silence(47, 6),
    Silence(48, 6),
    One(49, P::SwitchCountOn, 6),
    Silence(50, 6),
    Silence(51, 6),
    Silence(52, 6),
    Silence(53, 6),
    One(54, P::CrystalBreak, 6),
    One(55, P::FloorBrake, 6),
    One(56, P::FloorBrakeFirst, 6),
    One(57, P::BrakeBlock, 6),
    Silence(58, 14),
    One(59, P::Bubble, 6),
    One(60, P::BossBrake, 10),
    One(61, P::BlockChakuchi, 10),
    One(62, P::Ball, 8),
    NoCase(63),
    One(64, P::Decoi, 15),
    One(65, P::DecoiHidden, 15),
    One(66, P::ScrollUp, 15),
    One(67, P::ScrollUp2, 15),
    One(68, P::Loop, 15),
    NoCase(69),
    One(70, P::MoveAttackPrepare, 10),
    One(71, P::MoveAttack, 10),
    One(72, P::Caution, 10),
    One(73, P::Caution, 10),
    Silence(74, 30),
    OneOf(75, P::EnemyAttackHit, P::EnemyAttackHit02, P::None, 3),
    Silence(76, 4),
    Silence(77, 4),
    One(78, P::Charge, 12),
    One(79, P::WeaponAxe, 8),
    Silence(80, 5),
    NoCase(81),
    One(82, P::Staff, 8),
    Silence(83, 5),
    Silence(84, 5),
    Silence(85, 5),
    One(86, P::MpKaihukuChip, 2),
    Silence(87, 3),
    Silence(88, 3),
    Silence(89, 3),
    Silence(90, 3),
    Silence(91, 3),
    Silence(92, 3),
    Silence(93, 3),
    Silence(94, 3),
    NoCase(95),
    NoCase(96),
    One(97, P::GetKey, 3),
    Silence(98, 3),
    Silence(99, 3),
    One(100, P::Switch, 3),
    Silence(101, 3),
    Silence(102, 3),
    Silence(103, 3),
    One(104, P::MenuDecide, 3),
    One(105, P::ItemShortcutSet, 3),
    Silence(106, 3),
    One(107, P::MenuFocus, 3),
    One(108, P::MenuFocus02, 3),
};


void cSEManager::Play(SoundEffectId id)
{
    // Ids outside the table are ignored.
    if (id < 0 || id >= kSoundEffectCount)
        return;
    const auto index = static_cast<std::size_t>(id);
    // A call during the cool-down is dropped, not deferred.
    if (CoolDown[index] > 0)
        return;
    const SoundEffectRow& row = kSoundEffectTable[index];
    if (row.variantCount == 0)
        return;
    // The draw happens for every three-way id, silent variants included: replays depend on it.
    const eSePlayer slot = row.variantCount == 3 ? row.variants[static_cast<std::size_t>(Brimel::RandInt(0, 2))]
                                                 : row.variants[0];
    // Player always returns a player, the silent one for an empty slot, so no check is needed
    // here.
    Player(slot).Play();
    // CoolDown is 0 here, so this sets it: id 32 then stays quiet until 45 calls of LowerCoolDowns
    // bring it back to 0.
    CoolDown[index] += row.coolDown;
}

// One step of every running cool-down, stopping at 0; how often the caller calls this sets how
// long a cool-down lasts.
void cSEManager::LowerCoolDowns()
{
    for (int& c : CoolDown)
        if (c > 0)
            --c;
}

SoundPlayer::ISoundPlayer& cSEManager::Player(eSePlayer slot)
{
    const int i = static_cast<int>(slot);
    // Covers slots outside Players and slots never created or already released.
    if (i < 0 || i >= kSePlayerCount || !Players[static_cast<std::size_t>(i)]) {
        // Made on first use and kept with the players: nothing plays through it.
        SoundPlayer::SoundPtr<SoundPlayer::CSoundPlayer>& silent = g_AppState.silentSePlayer;
        if (!silent)
            silent.reset(new SoundPlayer::CSoundPlayer(nullptr, -1));
        return *silent;
    }
    return *Players[static_cast<std::size_t>(i)];
}

// Only slots that are empty, hold a null player or report -1 from CheckLoading are created anew.
void cSEManager::QueueTitleSet(Brimel::Resource::AsyncLoadResourceList& list)
{
    QueueSet(list, kTitleSet.data(), kTitleSet.data() + kTitleSet.size());
}

// Live slots are kept, so queuing this set after the title set reuses shared slots such as
// ScrollUp, Puni and Charge instead of loading them twice.
void cSEManager::QueueStageCommonSet(Brimel::Resource::AsyncLoadResourceList& list)
{
    QueueSet(list, kStageCommonSet.data(), kStageCommonSet.data() + kStageCommonSet.size());
}

// Every slot becomes empty, so Player returns the silent player until a set is queued again; the
// silent player itself stays in the application state.
void cSEManager::ReleasePlayers()
{
    for (auto& player : Players)
        player.reset();
}
