// Sound effects by id (0 to 108): each id plays one global sound-effect player, or one of three
// picked at random, and then blocks itself for a number of stage frames. Owns the global
// sound-effect players, which the title and stage asset sets fill; menus play them directly.
#pragma once

#include "brimel/sound/CSoundPlayer.hpp"

#include <array>
#include <cstdint>

namespace Brimel::Resource {
class AsyncLoadResourceList;
}

// Ids of cSEManager::Play.
using SoundEffectId = int;
inline constexpr int kSoundEffectCount = 109;

// The global sound-effect players, one slot each; files named in kSePlayerFiles.
enum class eSePlayer : int
{
    // Filled by the title set.
    BlockChakuchi, Decoi, DecoiHidden, ScrollUp, ScrollUp2, Loop, PlayerDamage, Switch, SwitchTimeEnd,
    LiftOn, PauseOpen, MenuOpen, MenuFocus, TitleFocus, TitleDecide, StageStart, StageOnFocus, MenuCancel,
    ItemPage, PlayerShotS, Jump, Puni, Freeze, Biribiri, HeadHit, Ball, CrystalBreak, Bubble, BubbleBrake,
    Houki, EnemyHitBullet, EnemyBulletHitS, SwitchCountOn, Door, GetKey, Caution, EnemyAttackHit, Charge,
    WeaponAxe, ListFocus, MenuFocus02, EnemyCreate,
    // Filled by the stage's common set only.
    MenuDecide, ItemShortcutSet, ScrollKaiten, BossBrake, StageClear, Change, Goal, JemS, JemM, JemL,
    Kaifuku, OneUp, ItemBuy, Bane, BlockOpen, SecretMoon, FloorBrake, BrakeBlock, FloorBrakeFirst, ShotS,
    EnemyBulletHitM, Stump, MagicFire, AquaGroundPunch, MoveAttackPrepare, MoveAttack, Staff, MpKaihukuChip,
    EnemyAttackHit02, EnemyHitBullet02, ThroughAppearBlockHit, DecoiWarp, PlayerShotS02, PlayerShotS03,
    // A speech balloon's own sound: no set creates it, so it stays silent.
    Balloon,
    Count,
    None = -1, // silence
};
inline constexpr int kSePlayerCount = static_cast<int>(eSePlayer::Count);

// Each slot's file ("" for a slot that no set fills). Also read by the demo-data generator.
inline constexpr std::array<const char*, kSePlayerCount> kSePlayerFiles {
    "SE/blockchakuchi.wav", "SE/decoi.wav", "SE/decoi_hidden.wav", "SE/scroll_up.wav", "SE/scroll_up.wav",
    "SE/loop.wav", "SE/playerdamage.wav", "SE/switch.wav", "SE/switchtimeend.wav", "SE/lift_on.wav",
    "SE/menuopen.wav", "SE/menuopen.wav", "SE/menufocus.wav", "SE/titlefocus.wav", "SE/titledecide.wav",
    "SE/stagestart.wav", "SE/stageonfocus.wav", "SE/menucancel.wav", "SE/itempage.wav", "SE/playershot_s.wav",
    "SE/jump.wav", "SE/puni.wav", "SE/freeze.wav", "SE/biribiri.wav", "SE/headhit.wav", "SE/ball.wav",
    "SE/crystalbreak.wav", "SE/bubble.wav", "SE/bubblebrake.wav", "SE/houki.wav", "SE/enemyhitbullet.wav",
    "SE/enemybullethit_s.wav", "SE/switch_counton.wav", "SE/door.wav", "SE/getkey.wav", "SE/caution.wav",
    "SE/enemyattackhit.wav", "SE/charge.wav", "SE/weapon_axe.wav", "SE/menufocus.wav", "SE/menufocus02.wav",
    "SE/enemycreate.wav",
    "SE/menudecide.wav", "SE/item_shortcutset.wav", "SE/scroll_kaiten.wav", "SE/bossbrake.wav",
    "SE/stageclear.wav", "SE/change.wav", "SE/goal.wav", "SE/jem_s.wav", "SE/jem_m.wav", "SE/jem_l.wav",
    "SE/kaifuku.wav", "SE/1UP.wav", "SE/itembuy.wav", "SE/bane.wav", "SE/blockopen.wav", "SE/secretmoon.wav",
    "SE/floorbrake.wav", "SE/brakeblock.wav", "SE/floorbrake_first.wav", "SE/shot_s.wav",
    "SE/enemybullethit_m.wav", "SE/stump.wav", "SE/magic_fire.wav", "SE/aqua_groundpunch.wav",
    "SE/moveattackprepare.wav", "SE/moveattack.wav", "SE/staff.wav", "SE/mpkaihukuchip.wav",
    "SE/enemyattackhit02.wav", "SE/enemyhitbullet02.wav", "SE/throughappearblock_hit.wav", "SE/decoiwarp.wav",
    "SE/playershot_s02.wav", "SE/playershot_s03.wav",
    "",
};

// One row of the sound-effect table: the cool-down it adds, and the players it picks from
// (0 variants: the id has no case, plays nothing and adds no cool-down; 1: always that player;
// 3: one of them by the random rule). eSePlayer::None is silence.
struct SoundEffectRow
{
    SoundEffectId id;
    int coolDown;
    int variantCount;
    std::array<eSePlayer, 3> variants;
};
extern const std::array<SoundEffectRow, kSoundEffectCount> kSoundEffectTable;

class cSEManager
{
public:
    using PlayerTable = std::array<SoundPlayer::SoundPtr<SoundPlayer::CSoundPlayer>, kSePlayerCount>;

    // Parts of the application's state (AppState.hpp).
    static std::array<int, kSoundEffectCount>& CoolDown;
    // Null until a set fills the slot.
    static PlayerTable& Players;

    // Plays an id unless it is cooling down (see the table).
    static void Play(SoundEffectId id);
    // Lowers every positive cool-down by one (once per stage frame).
    static void LowerCoolDowns();

    // The player of a slot, or a shared null player when the slot is empty: callers never test.
    static SoundPlayer::ISoundPlayer& Player(eSePlayer slot);
    // Queues the title's 42 players on its sound list and the stage's common players on the
    // stage's; a slot that already holds its file keeps its player, so queueing a set again
    // (every stage entry, every attract demo) creates nothing new.
    static void QueueTitleSet(Brimel::Resource::AsyncLoadResourceList& list);
    static void QueueStageCommonSet(Brimel::Resource::AsyncLoadResourceList& list);
    // Releases every global player (shutdown).
    static void ReleasePlayers();
};
