#include "scenes/cKeyConfigMenu.hpp"

#include "app/AppGlobals.hpp"
#include "app/GameFonts.hpp"
#include "app/GameHooks.hpp"
#include "app/GlobalSaveData.hpp"
#include "app/SaveFile.hpp"
#include "app/cInputFunc.hpp"
#include "app/cSEManager.hpp"
#include "brimel/font/FontTable.hpp"
#include "brimel/input/KeyCode.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"
#include "brimel/text/Utf.hpp"
#include "platform/Log.hpp"
#include "scenes/KeyBindings.hpp"
#include "scenes/MenuHost.hpp"
#include "scenes/cSettingsMenu.hpp"
#include "talk/TalkHooks.hpp"
#include "world/DrawPriority.hpp"
#include "world/MakeArgb.hpp"

#include <algorithm>
#include <string>

namespace {

namespace In = Brimel::Input;

constexpr std::size_t kPlayer = kConfiguredPlayer;
constexpr const char16_t* kFileName = u"KeyMap.json";

constexpr int kSettingsSheet = 265;
constexpr int kKeyConfigSheet = 275;
constexpr int kQuestionSheet = 302;
constexpr int kTextFont = 0;

constexpr std::uint16_t kPanelPriority = DrawPriority::kMenu;
constexpr std::uint16_t kHighlightPriority = DrawPriority::kMenuTop;
constexpr std::uint16_t kTextPriority = 33247;
constexpr std::uint16_t kQuestionPriority = 33237;

// Cells: 265 the panel behind; 275 the key-configuration panel, the row highlight, the blinking
// step marker and the device hint; 302 the restore question (English, Japanese) and its marker.
constexpr int kPanelCell = 0;
constexpr int kHighlightCell = 1;
constexpr int kStepMarkerCell = 4;
constexpr int kDeviceHintCell = 5;
constexpr int kQuestionEnglishCell = 0;
constexpr int kQuestionJapaneseCell = 8;
constexpr int kChoiceMarkerCell = 1;

// The panel's left column, under its three menu rows, is free while a sequence runs: the device
// hint stands at its top and the step's prompt below it, wrapped to the column's width (one
// line of a prompt is wider than the whole screen).
constexpr float kHintX = 12.0f;
constexpr float kHintY = 205.0f;
constexpr float kPromptX = 12.0f;
constexpr float kPromptY = 275.0f;
constexpr int kPromptWidth = 240;

// Steps up to 5 may not repeat any earlier key; steps 6 to 9 may reuse the decide and cancel
// keys of steps 4 and 5, but not the directions' of steps 0 to 3.
constexpr int kLastStrictStep = 5;
constexpr int kLastDirectionStep = 3;
constexpr int kFirstPadStep = 4;

// The prompt of a step. A swap condition of -1 does not care about that flag.
struct PromptRow
{
    int step;
    int swap1;
    int swap2;
    const char16_t* japanese;
    const char16_t* english;
};

constexpr std::array<PromptRow, 18> kPrompts {{
    {0, -1, -1, u"上方向に設定するゲームパッドかキーボードを押してください",
     u"Press the key in your controller or keyboard you want to assign to cursor."},
    {1, -1, -1, u"下方向に設定するボタンを押してください", u"Press a button for Down."},
    {2, -1, -1, u"左方向に設定するボタンを押してください", u"Press a button for Left."},
    {3, -1, -1, u"右方向に設定するボタンを押してください", u"Press a button for Right."},
    {4, 0, 0, u"A：決定/武器攻撃に使うボタンを押してください", u"A：Press the key you want to assign to OK / Attack."},
    {5, 0, 0, u"B：キャンセル/ショートダッシュに使うボタンを押してください",
     u"B：Press the key you want to assign to Cancel / Dash."},
    {4, 0, 1, u"A：キャンセル/武器攻撃に使うボタンを押してください",
     u"A：Press the key you want to assign to Cancel / Attack."},
    {5, 0, 1, u"B：決定/ショートダッシュに使うボタンを押してください", u"B：Press the key you want to assign to OK / Dash."},
    {4, 1, 0, u"B：決定/武器攻撃に使うボタンを押してください", u"B：Press the key you want to assign to OK / Attack."},
    {5, 1, 0, u"A：キャンセル/ショートダッシュに使うボタンを押してください",
     u"A：Press the key you want to assign to Cancel / Dash."},
    {4, 1, 1, u"B：キャンセル/武器攻撃に使うボタンを押してください",
     u"B：Press the key you want to assign to Cancel / Attack."},
    {5, 1, 1, u"A：決定/ショートダッシュに使うボタンを押してください", u"A：Press the key you want to assign to OK / Dash."},
    {6, 0, -1, u"X：魔法/アイテム移動に使うボタンを押してください", u"X: Press a button for Magic / Move Item."},
    {7, 0, -1, u"Y：アイテムウィンドウを開くのに設定するボタンを押してください",
     u"Y: Press a button for opening the item window."},
    {6, 1, -1, u"Y：魔法/アイテム移動に使うボタンを押してください", u"Y：Press a button for Magic / Move Item."},
    {7, 1, -1, u"X：アイテムウィンドウを開くのに設定するボタンを押してください",
     u"X：Press a button for opening the item window."},
    {8, -1, -1, u"L1：ショートカット１に使用するボタンを押してください", u"L1: Press a button for shortcut 1."},
    {9, -1, -1, u"R1：方向固定に使うボタンを押してください", u"R1: Press a button for anchoring your direction."},
}};

const PromptRow* FindPrompt(int step)
{
    const GlobalSaveData& global = g_GlobalSaveData;
    const int swap1 = global.SwapDecideCancel[0] != 0 ? 1 : 0;
    const int swap2 = global.SwapDecideCancel[1] != 0 ? 1 : 0;
    for (const PromptRow& row : kPrompts)
        if (row.step == step && (row.swap1 < 0 || row.swap1 == swap1) && (row.swap2 < 0 || row.swap2 == swap2))
            return &row;
    return nullptr;
}

void Play(eSePlayer player) { cSEManager::Player(player).Play(); }

// The text with line breaks put in so that no line is wider than `width` at the font's fixed
// advances: at the last space of a line where there is one (English), else before the character
// that does not fit (Japanese).
std::u16string WrapToWidth(const Brimel::CFontSprite2D& font, std::u16string_view text, int width)
{
    const auto fits = [&](std::u16string_view line) {
        int x = 0;
        int y = 0;
        font.MeasureString(x, y, line, 0, 0);
        return x <= width;
    };
    std::u16string out;
    std::size_t lineStart = 0;
    std::size_t lastSpace = std::u16string::npos;
    for (const char16_t c : text) {
        out.push_back(c);
        if (c == u' ')
            lastSpace = out.size() - 1;
        if (fits(std::u16string_view(out).substr(lineStart)))
            continue;
        if (lastSpace != std::u16string::npos && lastSpace > lineStart) {
            out[lastSpace] = u'\n';
            lineStart = lastSpace + 1;
        } else if (out.size() - 1 > lineStart) {
            out.insert(out.size() - 1, 1, u'\n');
            lineStart = out.size() - 1;
        }
        lastSpace = std::u16string::npos;
    }
    return out;
}

std::uint32_t Tint(std::int32_t alpha) { return MakeArgb(alpha, 0x40, 0x40, 0x40); }

std::int32_t AddAlpha(std::int32_t alpha, std::int32_t step) { return std::min(255, alpha + step); }

// This frame's per-pad flags: a connected pad is down while any of its raw bits is.
std::array<bool, In::kMaxPads> PadsDownNow()
{
    std::array<bool, In::kMaxPads> down {};
    const int pads = std::min(In::GetPadCount(), In::kMaxPads);
    for (int i = 0; i < pads; ++i)
        down[static_cast<std::size_t>(i)] = In::g_PadRawBits[static_cast<std::size_t>(i)] != 0;
    return down;
}

bool ConfiguringPad() { return !In::KeyboardEnabled[kPlayer]; }

} // namespace

// ==== The file ===================================================================================

void cKeyConfigMenu::Init()
{
    *this = cKeyConfigMenu {};
    config.SetFileName(kFileName);
    // A file refused at load was kept aside by the save files' rules; their writer also refuses
    // to replace one that could not be kept.
    config.SetWriter(&SaveFile::Write);
}

void cKeyConfigMenu::LoadKeyConfig()
{
    BeginLoad();
    std::string text;
    std::string refusal;
    // After a save that could not be written, its bytes are the bindings the player last set:
    // they stay in force (an abandoned sequence brings them back, not the older file) and are
    // what the next write, or the retry at exit, puts in the file.
    if (const std::string* unwritten = SaveFile::UnwrittenBytes(config.GetPath())) {
        if (TakeLoaded(config.LoadText(*unwritten), refusal))
            platform::Log::Printf("%s: its last save could not be written; the bindings of that save are kept "
                                  "instead of the file",
                                  config.GetPath().c_str());
        else
            platform::Log::Printf("%s: the bytes of its last, unwritten save did not load (%s)",
                                  config.GetPath().c_str(), refusal.c_str());
    } else if (!TakeLoaded(config.LoadFile(&text), refusal)) {
        SaveFile::KeepBrokenAside(config.GetPath(), text, refusal);
    }
    EndLoad();
}

bool cKeyConfigMenu::LoadKeyConfigText(const std::string& text, std::string& refusal)
{
    BeginLoad();
    const bool usable = TakeLoaded(config.LoadText(text), refusal);
    EndLoad();
    return usable;
}

void cKeyConfigMenu::ReapplyAfterPadsStarted()
{
    if (documentTaken)
        ApplyKeyMapPadIndex(config, In::GetPadCount());
}

void cKeyConfigMenu::BeginLoad()
{
    documentTaken = false;
    SetDefaultKeyConfig();
    config.SetFileName(kFileName);
    config.SetWriter(&SaveFile::Write);
    config.SetFolder(g_SaveFolder);
}

void cKeyConfigMenu::EndLoad()
{
    In::KeyboardEnabled[kPlayer] = true;
    ApplyKeyBindingsToTalk();
}

bool cKeyConfigMenu::TakeLoaded(Json::JsonObject::eLoadResult found, std::string& refusal)
{
    std::string reason;
    switch (found) {
    case Json::JsonObject::eLoadResult::Loaded:
        if (ApplyKeyMapDocument(config, In::GetPadCount(), reason)) {
            documentTaken = true;
            return true;
        }
        // A key map that would leave the player without a way to move or choose is as
        // unreadable as a damaged one: the defaults run, and the file is kept aside, its
        // content no longer carried into the next save.
        config.Document() = picojson::value(picojson::object {});
        refusal = "not a usable key map: " + reason;
        return false;
    case Json::JsonObject::eLoadResult::Refused:
    case Json::JsonObject::eLoadResult::NotJson:
        // Hand-edited bindings are not lost: the defaults run, and the file is kept aside before
        // the next save replaces it.
        refusal = "not a key map";
        return false;
    case Json::JsonObject::eLoadResult::Empty:
        // Nothing the game writes is empty: a file cut short by a crash or a full disk, which
        // the player should hear of like any other damage.
        refusal = "an empty file";
        return false;
    case Json::JsonObject::eLoadResult::Missing:
        break;
    }
    return true;
}

bool cKeyConfigMenu::SaveKeyConfig()
{
    config.SetFileName(kFileName);
    config.SetWriter(&SaveFile::Write);
    config.SetFolder(g_SaveFolder);
    StoreKeyMapDocument(config);
    config.SetDirty(true);
    if (config.Save() == 0)
        return true;
    platform::Log::Printf("%s: the key bindings were not saved", config.GetPath().c_str());
    return false;
}

// ==== Opening and closing ========================================================================

void cKeyConfigMenu::ResetMenuAnimation()
{
    frameCount = 0;
    panelAX = panelAY = 5.0f;
    panelBX = panelBY = 5.0f;
    panelASpeed = panelBSpeed = 10.0f;
    panelAAlpha = 0;
    panelBAlpha = 0;
    highlightAlpha = 0;
    textAlpha = 0;
    row = kRowConfigure;
    running = false;
}

void cKeyConfigMenu::OpenFromTitle(std::int32_t& titleState)
{
    ResetMenuAnimation();
    g_InputFunc.SpendDecideAndCancel();
    g_MenuHost.titleState = &titleState;
    titleState = MenuHost::kTitleKeyConfig;
}

void cKeyConfigMenu::OpenFromStageSelect(std::int32_t& subMenu, std::int32_t& frameCounter)
{
    ResetMenuAnimation();
    g_InputFunc.SpendDecideAndCancel();
    g_MenuHost.stageSelectSubMenu = &subMenu;
    g_MenuHost.stageSelectFrameCounter = &frameCounter;
    subMenu = MenuHost::kStageSelectKeyConfig;
}

void cKeyConfigMenu::Close()
{
    Play(eSePlayer::MenuCancel);
    ResetMenuAnimation();
    step = 0;
    mode = ModeMenu;
    // A pad held while the screen opens again is not taken until it is pressed again.
    previousPadDown.fill(true);
    keyWait = true;
    blinkAlpha = 10;
    // The closing press must not act again in the host (reopen the settings' key-configuration
    // row, or close the settings too).
    g_InputFunc.SpendDecideAndCancel();

    switch (g_GameScene) {
    case eGameScene::Title:
        if (g_MenuHost.titleState && *g_MenuHost.titleState == MenuHost::kTitleKeyConfig)
            RunHook(g_GameHooks.returnToTitle);
        else
            g_SettingsMenu.keyConfigOpen = false;
        break;
    case eGameScene::StageSelect:
        g_MenuHost.WriteStageSelectSubMenu(MenuHost::kStageSelectPauseList);
        break;
    case eGameScene::Stage:
        g_SettingsMenu.keyConfigOpen = false;
        break;
    default:
        break;
    }
}

// ==== Update =====================================================================================

void cKeyConfigMenu::Update()
{
    const std::array<bool, In::kMaxPads> padDown = PadsDownNow();
    if (mode == ModeRestoreQuestion || mode == ModeRestoreDone) {
        UpdateRestoreQuestion();
    } else if (!running) {
        UpdateMenu();
    } else if (step == 0) {
        UpdateDeviceChoice(padDown);
    } else if (step >= kKeyConfigLastStep) {
        Finish();
    } else if (ConfiguringPad()) {
        UpdatePadStep(padDown);
    } else {
        UpdateKeyboardStep();
    }
    previousPadDown = padDown;
}

void cKeyConfigMenu::UpdateMenu()
{
    const cInputFunc& input = g_InputFunc;
    if (input.HoldDecide == 1) {
        if (row == kRowBack) {
            Close();
        } else if (row == kRowRestoreDefaults) {
            mode = ModeRestoreQuestion;
            // Its first choice is yes: the same press must not answer it.
            g_InputFunc.SpendDecideAndCancel();
        } else {
            Play(eSePlayer::TitleDecide);
            running = true;
        }
    } else if (input.HoldRight == 1 && row == kRowConfigure) {
        running = true;
    } else if (input.HoldCancel == 1) {
        Close();
    } else if (input.HoldDown == 1) {
        row = row < kRowBack ? row + 1 : kRowConfigure;
        Play(eSePlayer::TitleFocus);
    }
    if (input.HoldUp == 1) {
        row = row > kRowConfigure ? row - 1 : kRowBack;
        Play(eSePlayer::TitleFocus);
    }
}

void cKeyConfigMenu::UpdateRestoreQuestion()
{
    const cInputFunc& input = g_InputFunc;
    if (mode == ModeRestoreDone) {
        if (input.HoldDecide == 2) {
            Play(eSePlayer::TitleDecide);
            mode = ModeMenu;
            step = 0;
        }
        return;
    }
    if (input.HoldLeft == 1 || input.HoldRight == 1) {
        step = step == 0 ? 1 : 0;
        Play(eSePlayer::TitleFocus);
    }
    if (input.HoldDecide == 1 && step == 0) {
        Play(eSePlayer::TitleDecide);
        SetDefaultKeyConfig();
        SaveKeyConfig();
        mode = ModeRestoreDone;
    } else if (input.HoldDecide == 1 || input.HoldCancel == 1) {
        Play(eSePlayer::MenuCancel);
        mode = ModeMenu;
        // The choice lives in the step; the sequence must start from the device choice again.
        step = 0;
        // Nor may the press ask the question again, or close the screen.
        g_InputFunc.SpendDecideAndCancel();
    }
}

int cKeyConfigMenu::TakeNewKey()
{
    const int key = In::NextNewKey();
    if (key < 0) {
        keyWait = false;
        return -1;
    }
    if (keyWait) {
        keyWait = false;
        return -1;
    }
    return key;
}

void cKeyConfigMenu::Abandon()
{
    step = 0;
    running = false;
    LoadKeyConfig();
    // Escape may also be a decide or cancel key of the bindings brought back.
    g_InputFunc.SpendDecideAndCancel();
}

void cKeyConfigMenu::UpdateDeviceChoice(const std::array<bool, In::kMaxPads>& padDown)
{
    for (int i = 0; i < In::kMaxPads; ++i) {
        const auto pad = static_cast<std::size_t>(i);
        if (!padDown[pad] || previousPadDown[pad])
            continue;
        // A pad that player 2 holds changes hands: player 2 takes player 1's former pad.
        const std::int8_t former = In::PlayerPadIndex[kPlayer];
        if (In::PlayerPadIndex[1] == i) {
            In::PlayerPadIndex[1] = former >= 0 && former < In::kMaxPads ? former : std::int8_t {-1};
            if (In::GetPadCount() == 1)
                In::KeyboardEnabled[1] = true;
        }
        In::PlayerPadIndex[kPlayer] = static_cast<std::int8_t>(i);
        In::PadButtonMap[kPlayer].fill(In::kNoPadButton);
        Play(eSePlayer::MenuOpen);
        In::KeyboardEnabled[kPlayer] = false;
        // A pad's directions come from its direction bits: it binds slots 4 to 9 only.
        step = kFirstPadStep;
        return;
    }

    const int key = TakeNewKey();
    if (key < 0)
        return;
    if (key == In::KeyEscape) {
        Abandon();
        return;
    }
    // The sequence starts from no keys at all: only the code itself can be refused.
    if (!KeyFitsEssentialSlot({}, KeyConfigStepToSlot(0), key)) {
        Play(eSePlayer::MenuCancel);
        return;
    }
    In::KeyboardKeyMap[kPlayer].fill(0);
    In::KeyboardEnabled[kPlayer] = true;
    In::KeyboardKeyMap[kPlayer][0] = key;
    step = 1;
    Play(eSePlayer::MenuOpen);
    keyWait = true;
}

void cKeyConfigMenu::UpdateKeyboardStep()
{
    const int key = TakeNewKey();
    if (key < 0)
        return;
    if (key == In::KeyEscape) {
        Abandon();
        return;
    }
    const auto& keys = In::KeyboardKeyMap[kPlayer];
    const int slot = KeyConfigStepToSlot(step);
    // The directions, decide and cancel take only a key none of them holds (the slots after the
    // step's own were emptied when the sequence began); the later steps only refuse the keys of
    // the directions and of the steps after cancel, so decide and cancel may be reused.
    bool refused = false;
    if (slot <= kLastEssentialSlot) {
        refused = !KeyFitsEssentialSlot(keys, slot, key);
    } else {
        for (int earlier = 0; earlier < step && !refused; ++earlier)
            if (earlier <= kLastDirectionStep || earlier > kLastStrictStep)
                refused = keys[static_cast<std::size_t>(KeyConfigStepToSlot(earlier))] == key;
    }
    if (refused) {
        Play(eSePlayer::MenuCancel);
        return;
    }
    In::KeyboardKeyMap[kPlayer][static_cast<std::size_t>(slot)] = key;
    Play(eSePlayer::MenuOpen);
    ++step;
    keyWait = true;
}

void cKeyConfigMenu::UpdatePadStep(const std::array<bool, In::kMaxPads>& padDown)
{
    if (In::g_KeyState[In::KeyEscape] != 0) {
        Abandon();
        return;
    }
    const int pad = In::PlayerPadIndex[kPlayer];
    if (pad < 0 || pad >= In::kMaxPads)
        return;
    const auto index = static_cast<std::size_t>(pad);
    if (!padDown[index] || previousPadDown[index])
        return;
    auto& buttons = In::PadButtonMap[kPlayer];
    for (int b = 0; b < In::kVirtualPadButtonCount; ++b) {
        if (!In::IsPadButtonDown(kConfiguredPlayer, b))
            continue;
        const bool takenByDecide = step == 5 && b == buttons[4];
        const bool takenLater = step >= 6 && std::find(buttons.begin() + 6, buttons.begin() + 10, b) != buttons.begin() + 10;
        if (takenByDecide || takenLater) {
            Play(eSePlayer::MenuCancel);
            continue;
        }
        buttons[static_cast<std::size_t>(KeyConfigStepToSlot(step))] = b;
        Play(eSePlayer::MenuOpen);
        ++step;
        return;
    }
}

void cKeyConfigMenu::Finish()
{
    const bool pad = ConfiguringPad();
    step = 0;
    running = false;
    row = kRowBack;
    // The last step may take the decide key (steps 6 to 9 may reuse it): a quick tap of it
    // must not go on to choose back.
    g_InputFunc.SpendDecideAndCancel();
    if (pad)
        In::KeyboardEnabled[kPlayer] = true;
    SaveKeyConfig();
    ApplyKeyBindingsToTalk();
    if (pad)
        RegisterButtonGlyphs();
}

// ==== Draw =======================================================================================

void cKeyConfigMenu::Draw()
{
    ++frameCount;
    panelAX = std::min(5.0f, 5.0f + panelASpeed);
    panelAAlpha = AddAlpha(panelAAlpha, 50);
    if (frameCount >= 4) {
        panelBX = std::min(5.0f, 5.0f + panelBSpeed);
        panelBAlpha = AddAlpha(panelBAlpha, 50);
        highlightAlpha = AddAlpha(highlightAlpha, 20);
    }
    if (frameCount >= 8)
        textAlpha = AddAlpha(textAlpha, 20);
    blinkAlpha += 3 * blinkDirection;
    if (blinkAlpha >= 255) {
        blinkAlpha = 255;
        blinkDirection = -1;
    } else if (blinkAlpha <= 105) {
        blinkAlpha = 105;
        blinkDirection = 1;
    }

    DrawCell({.slot = kSettingsSheet, .cell = kPanelCell, .x = panelAX, .y = 10.0f, .priority = kPanelPriority,
              .colour = Tint(panelAAlpha), .centred = false});
    DrawCell({.slot = kKeyConfigSheet, .cell = kPanelCell, .x = panelBX, .y = panelBY, .priority = kPanelPriority,
              .colour = Tint(panelBAlpha), .centred = false});
    DrawCell({.slot = kKeyConfigSheet, .cell = kHighlightCell, .x = panelBX + 45.0f,
              .y = panelBY + 55.0f + 50.0f * static_cast<float>(row), .priority = kHighlightPriority,
              .colour = Tint(highlightAlpha), .centred = false});

    if (!running) {
        DrawAssignedValues(kKeyConfigLastStep);
    } else {
        const float markerY = panelBY + 70.0f + 35.0f * static_cast<float>(step);
        DrawCell({.slot = kKeyConfigSheet, .cell = kStepMarkerCell, .x = panelBX + 324.0f, .y = markerY,
                  .priority = kHighlightPriority, .colour = Tint(blinkAlpha), .centred = false});
        if (step == 0)
            DrawCell({.slot = kKeyConfigSheet, .cell = kDeviceHintCell, .x = panelBX + kHintX, .y = panelBY + kHintY,
                      .priority = kHighlightPriority, .colour = Tint(blinkAlpha), .centred = false});
        DrawAssignedValues(step);
        const Brimel::CFontSprite2D* font = Brimel::GetFont(kTextFont);
        if (const PromptRow* prompt = FindPrompt(step); prompt && font) {
            const char16_t* text = g_GlobalSaveData.TextLanguage == eLanguage::Japanese ? prompt->japanese : prompt->english;
            font->DrawString(WrapToWidth(*font, text, kPromptWidth), panelBX + kPromptX,
                             static_cast<int>(panelBY + kPromptY), kTextPriority, MakeArgb(textAlpha, 0xFF, 0xFF, 0xFF));
        }
    }

    if (mode == ModeRestoreQuestion || mode == ModeRestoreDone) {
        DrawCell({.slot = kQuestionSheet,
                  .cell = g_Language == eLanguage::English ? kQuestionEnglishCell : kQuestionJapaneseCell,
                  .x = panelBX + 120.0f, .y = panelBY + 100.0f, .priority = kQuestionPriority, .colour = Tint(255),
                  .centred = false});
        DrawCell({.slot = kQuestionSheet, .cell = kChoiceMarkerCell,
                  .x = panelBX + 160.0f + 160.0f * static_cast<float>(step), .y = panelBY + 265.0f,
                  .priority = kQuestionPriority, .colour = Tint(255), .centred = false});
    }
}

// Steps 0 .. steps-1 in their columns: the pad (step 0) and the pad buttons (steps 4 to 9), and
// the key names. While a sequence runs only what it assigned so far shows, for its device.
void cKeyConfigMenu::DrawAssignedValues(std::int32_t steps) const
{
    const Brimel::CFontSprite2D* font = Brimel::GetFont(kTextFont);
    if (!font)
        return;
    const std::uint32_t colour = MakeArgb(textAlpha, 0xFF, 0xFF, 0xFF);
    const bool showPad = !running || ConfiguringPad();
    const bool showKeys = !running || !ConfiguringPad();
    const auto text = [&](const std::string& s, float x, int y) {
        font->DrawString(Brimel::Utf8ToUtf16(s), x, y, kTextPriority, colour);
    };
    for (std::int32_t s = 0; s < steps && s < kKeyConfigLastStep; ++s) {
        const int y = static_cast<int>(panelBY + 70.0f + 35.0f * static_cast<float>(s));
        const int slot = KeyConfigStepToSlot(s);
        // Player 1 may have no pad (none connected, or an abandoned sequence brought back a
        // file whose pad is gone): nothing stands there then, rather than a pad numbered -1.
        if (showPad && s == 0 && In::PlayerPadIndex[kPlayer] >= 0)
            text("PAD " + std::to_string(In::PlayerPadIndex[kPlayer]), panelBX + 364.0f, y);
        if (showPad && s >= kFirstPadStep) {
            const int button = slot < In::kLogicalButtonCount ? In::PadButtonMap[kPlayer][static_cast<std::size_t>(slot)]
                                                             : kNoKeyConfigSlot;
            text(std::to_string(button), panelBX + 364.0f, y);
        }
        if (showKeys && slot < In::kLogicalButtonCount)
            text(std::string(KeyCodeToName(In::KeyboardKeyMap[kPlayer][static_cast<std::size_t>(slot)])),
                 panelBX + 500.0f, y);
    }
}
