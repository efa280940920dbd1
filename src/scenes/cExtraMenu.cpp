#include "scenes/cExtraMenu.hpp"

#include "app/GlobalSaveData.hpp"
#include "app/cBgmManager.hpp"
#include "app/cInputFunc.hpp"
#include "app/cSEManager.hpp"
#include "brimel/input/InputDevices.hpp"
#include "brimel/sound/SoundPlayerFactory.hpp"
#include "scenes/SoundTestTable.hpp"
#include "scenes/cTitleScene.hpp"
#include "scenes/cWipeManager.hpp"
#include "talk/ADVManager.hpp"

namespace {

constexpr std::int32_t kFrameCounterWrap = 100'000;
constexpr std::int32_t kAnimationStepFrames = 9;
constexpr std::int32_t kAnimationPhases = 3;
constexpr std::int32_t kFirstInputFrame = 2;

constexpr std::int32_t kTopMaximum = 1;

constexpr std::int32_t kGalleryMaximum = 16;
constexpr std::int32_t kGalleryRowStep = 9;
constexpr float kGalleryScrollStep = 5.0f;
constexpr float kGalleryScrollBottom = -1000.0f;
constexpr std::int32_t kGalleryAlphaStep = 7;

constexpr std::int32_t kSoundTestMaximum = 34;
constexpr std::int32_t kSoundTestPageStep = 10;
constexpr std::int32_t kSoundTestPageWrap = 40;
constexpr std::int32_t kSoundTestLastId = 35; // reached by left and right only
// Held up or down repeats once the repeat counter has passed 15, every sixth frame.
constexpr std::int32_t kRepeatAfter = 15;
constexpr std::int32_t kRepeatEvery = 6;

constexpr float kLayerFadeSeconds = 0.005f;
constexpr BgmKind kMusicAfterTalk = 1;

// Logical buttons of the engine's per-player masks.
constexpr std::uint32_t kUpBit = 1u << 0;
constexpr std::uint32_t kDownBit = 1u << 1;

void PlayPlayer(eSePlayer player) { cSEManager::Player(player).Play(); }

bool Pressed(int counter) { return counter == 1; }

float MusicVolume() { return static_cast<float>(g_GlobalSaveData.BgmVolume) / 100.0f; }

bool MusicStillPlays(BgmKind kind)
{
    // The manager's own rule for a kind that is already current: a silent or layered kind (no
    // single player) is left alone, as is a single track that is playing or paused.
    if (cBgmManager::CurrentKind != kind)
        return false;
    if (!g_BgmPlayer || g_BgmPlayer->GetState() != 0)
        return true;
    for (const auto& layer : cBgmManager::layers)
        if (layer->GetState() == 1)
            return true;
    return false;
}

// A file entry (one track or the two layers) started as the sound test starts it: not through
// the music table, so a file is heard as the table of the test names it.
void PlayFileEntry(const SoundTestRow& row)
{
    if (MusicStillPlays(row.kind))
        return;
    cBgmManager::StopAndRelease();
    if (row.source == SoundTestSource::File) {
        g_BgmPlayer = SoundPlayer::CreateSoundPlayer(row.file);
    } else if (row.source == SoundTestSource::Layers) {
        cBgmManager::AddLayer(SoundPlayer::CreateSoundPlayer(row.file));
        cBgmManager::AddLayer(SoundPlayer::CreateSoundPlayer(row.layer1));
    }
    if (g_BgmPlayer)
        g_BgmPlayer->SetVolume(MusicVolume());
    cBgmManager::SetVolume(MusicVolume());
    cBgmManager::SwitchLayer(kLayerFadeSeconds, 0.0f, cBgmManager::RequestedLayer);
    if (g_BgmPlayer)
        g_BgmPlayer->PlayLoop();
    for (const auto& layer : cBgmManager::layers)
        layer->PlayLoop();
    // A silent entry names the silent kind too, so that choosing the entry it replaced plays
    // that music again rather than finding its kind current with nothing left to play.
    cBgmManager::CurrentKind = row.kind;
}

void ApplyEntryLayer(const SoundTestRow& row)
{
    if (row.layer == kSoundTestKeepLayer)
        return;
    if (static_cast<int>(cBgmManager::layers.size()) > row.layer)
        cBgmManager::SwitchLayer(kLayerFadeSeconds, 0.0f, row.layer);
    cBgmManager::CurrentLayer = row.layer;
    cBgmManager::RequestedLayer = row.layer;
}

} // namespace

void cExtraMenu::PlaySoundTestEntry(std::int32_t id)
{
    if (id < 0 || id >= static_cast<std::int32_t>(kSoundTestTable.size()))
        return;
    const SoundTestRow& row = kSoundTestTable[static_cast<std::size_t>(id)];
    if (row.source == SoundTestSource::Manager)
        cBgmManager::Play(row.kind);
    else
        PlayFileEntry(row);
    ApplyEntryLayer(row);
}

void cExtraMenu::Update()
{
    if (FrameCounter >= kFrameCounterWrap)
        FrameCounter -= kFrameCounterWrap;
    else
        ++FrameCounter;
    if (FrameCounter % kAnimationStepFrames == 0 && ++AnimationPhase >= kAnimationPhases)
        AnimationPhase = 0;
    TopMaximum = kTopMaximum;

    switch (Mode) {
    case kTopMenu:
        if (FrameCounter >= kFirstInputFrame)
            TopMenuFrame();
        break;
    case kSoundTest:
        SoundTestFrame();
        break;
    case kGallery:
        GalleryFrame();
        break;
    case kTalk:
        TalkFrame();
        break;
    default:
        break;
    }
}

void cExtraMenu::TopMenuFrame()
{
    const cInputFunc& input = g_InputFunc;
    if (Pressed(input.HoldRight)) {
        ++TopCursor;
        PlayPlayer(eSePlayer::MenuOpen);
    }
    if (Pressed(input.HoldLeft)) {
        --TopCursor;
        PlayPlayer(eSePlayer::MenuOpen);
    }
    if (TopCursor > TopMaximum)
        TopCursor = 0;
    else if (TopCursor < 0)
        TopCursor = TopMaximum;

    if (Pressed(input.HoldDecide) || Pressed(input.HoldDown)) {
        if (TopCursor == 1) {
            Mode = kSoundTest;
        } else if (TopCursor == 0) {
            Mode = kGallery;
            GalleryAlpha = 0;
        }
        FrameCounter = 0;
        PlayPlayer(eSePlayer::TitleDecide);
    }
    if (Pressed(input.HoldCancel) && FrameCounter > 1) {
        FrameCounter = 0;
        g_TitleScene.State = TitleState::Menu;
        g_TitleScene.FrameCounter = 0;
        PlayPlayer(eSePlayer::MenuCancel);
    }
}

void cExtraMenu::GalleryFrame()
{
    const cInputFunc& input = g_InputFunc;
    GalleryMaximum = kGalleryMaximum;

    if (GalleryFullView == 0) {
        bool moved = false;
        if (Pressed(input.HoldDown)) {
            GalleryIndex += kGalleryRowStep;
            if (GalleryIndex > GalleryMaximum)
                GalleryIndex = 0;
            moved = true;
        } else if (Pressed(input.HoldUp)) {
            GalleryIndex -= kGalleryRowStep;
            // Up from the first row leaves for the top menu, keeping the column.
            if (GalleryIndex < 0) {
                GalleryIndex += kGalleryRowStep;
                Mode = kTopMenu;
            }
            moved = true;
        }
        if (moved) {
            PlayPlayer(eSePlayer::TitleFocus);
            GalleryAlpha = 0;
        }
    } else {
        if (input.HoldDown >= 1)
            GalleryScroll += kGalleryScrollStep;
        if (input.HoldUp >= 1)
            GalleryScroll -= kGalleryScrollStep;
        if (GalleryScroll >= 0.0f)
            GalleryScroll = 0.0f;
        else if (GalleryScroll <= kGalleryScrollBottom)
            GalleryScroll = kGalleryScrollBottom;
    }

    bool stepped = false;
    if (Pressed(input.HoldRight)) {
        if (++GalleryIndex > GalleryMaximum)
            GalleryIndex = 0;
        stepped = true;
    } else if (Pressed(input.HoldLeft)) {
        if (--GalleryIndex < 0)
            GalleryIndex = GalleryMaximum;
        stepped = true;
    }
    if (stepped) {
        PlayPlayer(eSePlayer::TitleFocus);
        GalleryScroll = 0.0f;
        GalleryAlpha = 0;
    }

    if (FrameCounter >= kFirstInputFrame) {
        if (Pressed(input.HoldDecide)) {
            GalleryFullView = 1;
        } else if (Pressed(input.HoldCancel)) {
            if (GalleryFullView != 0) {
                GalleryFullView = 0;
            } else {
                Mode = kTopMenu;
                FrameCounter = 0;
            }
        }
    }

    GalleryAlpha += GalleryFullView != 0 ? kGalleryAlphaStep : -kGalleryAlphaStep;
    GalleryAlpha = GalleryAlpha < 0 ? 0 : (GalleryAlpha > 255 ? 255 : GalleryAlpha);
}

void cExtraMenu::SoundTestFrame()
{
    const cInputFunc& input = g_InputFunc;
    SoundTestMaximum = kSoundTestMaximum;

    if (Pressed(input.HoldDown)) {
        ++SoundTestId;
        PlayPlayer(eSePlayer::TitleFocus);
    }
    if (Pressed(input.HoldUp)) {
        --SoundTestId;
        PlayPlayer(eSePlayer::TitleFocus);
    }

    // Left and right page by ten over a ring of 40 ids whose last five all stand for id 35.
    if (Pressed(input.HoldLeft)) {
        SoundTestId -= kSoundTestPageStep;
        PlayPlayer(eSePlayer::TitleFocus);
        if (SoundTestId < 0)
            SoundTestId += kSoundTestPageWrap;
        if (SoundTestId >= kSoundTestLastId)
            SoundTestId = kSoundTestLastId;
    } else if (Pressed(input.HoldRight)) {
        SoundTestId += kSoundTestPageStep;
        PlayPlayer(eSePlayer::TitleFocus);
        if (SoundTestId >= kSoundTestLastId && SoundTestId <= kSoundTestPageWrap)
            SoundTestId = kSoundTestLastId;
        else if (SoundTestId > kSoundTestPageWrap)
            SoundTestId -= kSoundTestPageWrap;
    }

    // The repeat reads the engine's held mask, which also holds on the frame of a press, so the
    // wrap below applies to presses as well: down from 34 gives 0 and up from 0 gives 34.
    const Brimel::Input::PlayerButtonMasks& masks = Brimel::Input::g_PlayerMasks[0];
    const auto repeat = [&](std::int32_t step) {
        ++RepeatCounter;
        if (RepeatCounter > kRepeatAfter && RepeatCounter % kRepeatEvery == 0) {
            SoundTestId += step;
            PlayPlayer(eSePlayer::MenuOpen);
        }
        if (SoundTestId > SoundTestMaximum)
            SoundTestId = 0;
        else if (SoundTestId < 0)
            SoundTestId = SoundTestMaximum;
    };
    if ((masks.held & kDownBit) != 0)
        repeat(1);
    if ((masks.held & kUpBit) != 0)
        repeat(-1);
    if ((masks.idle & kUpBit) != 0 && (masks.idle & kDownBit) != 0)
        RepeatCounter = 0;

    if (Pressed(input.HoldDecide) && FrameCounter >= kFirstInputFrame)
        PlaySoundTestEntry(SoundTestId);
    if (Pressed(input.HoldCancel)) {
        Mode = kTopMenu;
        FrameCounter = 0;
        PlayPlayer(eSePlayer::MenuCancel);
    }
}

void cExtraMenu::TalkFrame()
{
    ADVManager* manager = ADVManager::GetInstance();
    manager->Update();
    if (!manager->IsFinished())
        return;
    manager->Stop();
    FrameCounter = 0;
    Mode = kGallery;
    cBgmManager::Play(kMusicAfterTalk);
    g_WipeManager.WipeSet(WipePaternNum::None);
}
