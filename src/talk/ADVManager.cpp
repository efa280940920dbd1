/*
 * Implements the talk manager. GetInstance makes the singleton and runs Init on it. Init builds
 * the font, image and input layers, registers the talk font for the text language, and makes the
 * zimzimADV talk layer over those layers. It then loads the key bindings and message settings
 * before the script state is built. The other methods forward to the talk layer and do nothing
 * while there is none.
 */
#include "talk/ADVManager.hpp"

#include "app/AppGlobals.hpp"
#include "app/GlobalSaveData.hpp"
#include "brimel/input/InputDevices.hpp"
#include "talk/ApplyTextOption.hpp"
#include "talk/stMessageSetting.hpp"
#include "talk/zimzimADV.hpp"


namespace {

constexpr std::uint16_t kTalkFontSize = 36;
constexpr int kJapaneseTalkFont = 1;
constexpr int kEnglishTalkFont = 6;

// Fixed keys: Ctrl fast-forwards, Escape skips and Space toggles auto mode, whatever the
// bindings say.
constexpr int kLeftCtrl = 0x1D;
constexpr int kRightCtrl = 0x9D;
constexpr int kEscape = 0x01;
constexpr int kSpace = 0x39;

// The talk buttons that take player 0's keyboard binding of a logical button.
struct KeyBindingRow
{
    eADVButton button;
    int logicalButton;
};
// Cancel and FastForward share logical button 5, so the player's one cancel key drives both; the
// loop reads logicalButton as an index into player 0's key map.
constexpr KeyBindingRow kKeyBindings[] = {
    {eADVButton::Up, 0},          {eADVButton::Down, 1},   {eADVButton::Right, 3},
    {eADVButton::Left, 2},        {eADVButton::Decide, 4}, {eADVButton::Cancel, 5},
    {eADVButton::FastForward, 5}, {eADVButton::Backlog, 11}, {eADVButton::Skip, 10},
    {eADVButton::Auto, 9},
};

int Button(eADVButton b) { return static_cast<int>(b); }

} // namespace

ADVManager* ADVManager::GetInstance()
{
    // The singleton lives until the program reset or the process end; it goes first of the
    // game's state then (GameState declares it last).
    if (!g_ADVManager) {
        g_ADVManager.reset(new ADVManager());
        g_ADVManager->Init();
    }
    return g_ADVManager.get();
}

void ADVManager::Destroy()
{
    // Taken out first, so that nothing reached from the destructor finds a manager half gone.
    std::unique_ptr<ADVManager> manager = std::move(g_ADVManager);
    manager.reset();
}

ADVManager::~ADVManager()
{
    // The talk layer is reset first, while the physical layers it was built over are still held
    // here.
    if (m_Layer)
        m_Layer->Reset();
    m_InputLayer.reset();
    m_ImageLayer.reset();
    m_FontLayer.reset();
    m_Layer.reset();
}

void ADVManager::Init()
{
    m_FontLayer = std::make_shared<FontPhysicalLayer>();
    m_ImageLayer = std::make_shared<DrawPhysicalLayer>();
    // Any language other than English gets the Japanese talk font.
    m_FontLayer->RegisterFont(kTalkFontSize, 0,
                              g_GlobalSaveData.TextLanguage == eLanguage::English ? kEnglishTalkFont
                                                                                  : kJapaneseTalkFont);
    m_FontLayer->SetFont(kTalkFontSize, 0);
    m_InputLayer = std::make_shared<InputFunctionLayer>();
    m_InputLayer->SetRepeat(Button(eADVButton::FastForward), 5, 5);
    m_Layer.reset();
    auto layer = std::make_unique<zimzimADV>(m_ImageLayer, m_FontLayer, m_InputLayer);
    // The reference to the concrete layer is taken before ownership moves into m_Layer, so the
    // zimzimADV calls below need no cast.
    zimzimADV& talk = *layer;
    m_Layer = std::move(layer);
    ApplyInputBindings();
    FillMessageSetting(talk.MessageSetting());
    // Builds the Lua state, which runs talk/script/lib.lua and talk/script/regData.lua.
    talk.InitSlotsAndScript();
}

void ADVManager::FillMessageSetting(stMessageSetting& s)
{
    // Spacings are set only for Japanese or English, and CharacterWait only for speeds 0 and 1;
    // any other value leaves those fields as they were. Speed 0 gets wait 3 here, while
    // ApplyMessageSpeed gives it 2.
    s.FontSize = kTalkFontSize;
    s.TextFlags = 0;
    s.RubySize = 15;
    s.RubyFlags = 0;
    s.RubySpacing = 0;
    if (g_GlobalSaveData.TextLanguage == eLanguage::Japanese) {
        s.LetterSpacing = -5;
        s.LineGap = 0;
    } else if (g_GlobalSaveData.TextLanguage == eLanguage::English) {
        s.LetterSpacing = -3;
        s.LineGap = -7;
    }
    if (g_GlobalSaveData.MessageSpeed == 0)
        s.CharacterWait = 3;
    else if (g_GlobalSaveData.MessageSpeed == 1)
        s.CharacterWait = 1;
    s.PunctuationWait = 12;
    s.AfterMessageWait = 120;
    s.VoiceMargin = 15;
    s.OptionHandler = &ApplyTextOption;
    s.IconLookupFunction = &ADVManager::LookupIcon;
    s.TextColour = 0xFF000000u;
}

CSpriteSheet* ADVManager::LookupIcon(const char*, CADVRect& source, std::uint32_t& colour)
{
    // The name is ignored. Every icon gets a 30 x 30 source box, white colour and no sheet.
    source = CADVRect(0.0f, 0.0f, 30.0f, 30.0f);
    colour = 0xFFFFFFFFu;
    return nullptr;
}

void ADVManager::ApplyInputBindings()
{
    if (!m_InputLayer)
        return;
    InputFunctionLayer& input = *m_InputLayer;
    // Everything is cleared first, so calling this again replaces the bindings instead of adding
    // to them.
    input.ClearPadButtons();
    input.ClearKeys();
    input.ClearAliases();

    const auto& keys = Brimel::Input::KeyboardKeyMap[0];
    for (const KeyBindingRow& row : kKeyBindings)
        input.AddKey(Button(row.button), keys[static_cast<std::size_t>(row.logicalButton)]);

    const auto& pad = Brimel::Input::PadButtonMap[0];
    const auto entry = [&pad](int logical) { return pad[static_cast<std::size_t>(logical)]; };
    // Either flag swaps Decide and Cancel on the pad, but only flag 0 moves Auto. With flags {0,
    // 1}, Decide gets pad entry 5, Cancel and FastForward entry 4, and Auto entry 8.
    const bool swapped = g_GlobalSaveData.SwapDecideCancel[0] == 1 || g_GlobalSaveData.SwapDecideCancel[1] == 1;
    input.AddPadButton(Button(eADVButton::Decide), entry(swapped ? 5 : 4));
    input.AddPadButton(Button(eADVButton::Cancel), entry(swapped ? 4 : 5));
    input.AddPadButton(Button(eADVButton::FastForward), entry(swapped ? 4 : 5));
    input.AddPadButton(Button(eADVButton::Auto), entry(g_GlobalSaveData.SwapDecideCancel[0] == 1 ? 9 : 8));
    input.AddPadButton(Button(eADVButton::Backlog), entry(11));
    input.AddPadButton(Button(eADVButton::Skip), entry(10));

    // These fixed keys are added after the player's keys, so they work alongside any binding.
    input.AddKey(Button(eADVButton::FastForward), kLeftCtrl);
    input.AddKey(Button(eADVButton::FastForward), kRightCtrl);
    input.AddKey(Button(eADVButton::Skip), kEscape);
    input.AddKey(Button(eADVButton::Auto), kSpace);
}

void ADVManager::Start(const std::string& scriptPath)
{
    if (m_Layer)
        m_Layer->RequestStart(scriptPath);
}

void ADVManager::Stop()
{
    if (m_Layer)
        m_Layer->Reset();
}

// False when there is no talk layer.
bool ADVManager::IsFinished() const { return m_Layer && m_Layer->IsFinished(); }

void ADVManager::Update()
{
    if (m_Layer)
        m_Layer->Update();
}

void ADVManager::Draw()
{
    if (m_Layer)
        m_Layer->Draw();
}

void ADVManager::ApplyMessageSpeed()
{
    if (!m_Layer)
        return;
    stMessageSetting& s = m_Layer->MessageSetting();
    if (g_GlobalSaveData.MessageSpeed == 0) {
        s.CharacterWait = 2;
        s.PunctuationWait = 12;
    } else if (g_GlobalSaveData.MessageSpeed == 1) {
        s.CharacterWait = 1;
        s.PunctuationWait = 20;
    }
}

void ADVManager::Shutdown()
{
    if (!m_Layer)
        return;
    m_Layer->ClearCharaTable();
    // The image cache is released only when an image layer exists; the talk layer is deleted
    // either way.
    if (m_ImageLayer)
        m_Layer->ReleaseImageCache(*m_ImageLayer);
    m_Layer.reset();
}
