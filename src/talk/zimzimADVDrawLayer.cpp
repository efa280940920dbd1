/*
 * Builds and places everything the talk screen draws: the window frame, button pictures and glyph
 * labels, the message, name plates, chara pictures, choice rows, backlog rows and backgrounds.
 * Each object goes into the shared draw context at a fixed depth. Images, message settings, chara
 * objects and backlog entries come from the talk services pointer. LoadImages must run first,
 * because Reset builds the buttons and frame from the loaded images without putting them, and
 * ShowWindow then puts them. m_NamePlateCount is raised and lowered by the chara and speaker
 * calls, and it picks where the next name plate stands. Objects leave the screen either through
 * Discard or by clearing whole depths.
 */
#include "talk/zimzimADVDrawLayer.hpp"

#include "app/AppGlobals.hpp"
#include "app/GlobalSaveData.hpp"
#include "app/cInputFunc.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "platform/Log.hpp"
#include "talk/DrawObjectFactory.hpp"
#include "talk/IADVTalkServices.hpp"
#include "talk/MarkupParser.hpp"
#include "talk/MessageBuilders.hpp"
#include "talk/SentStringDrawObject.hpp"
#include "talk/StringDrawObject.hpp"
#include "talk/TextMessageStructure.hpp"
#include "talk/stMessageSetting.hpp"

#include <algorithm>

namespace {

// Depths of the draw list: a larger depth lies further back.
constexpr int kDepthBackground = 12;
constexpr int kDepthListener = 7; // charas that do not speak
constexpr int kDepthWindow = 3;   // window frame and button pictures
constexpr int kDepthMessage = 1;
constexpr int kDepthSpeaker = 0;  // name plates and speaking charas
constexpr int kDepthChoices = -2;
constexpr int kDepthAutoHighlight = -4;
constexpr int kDepthGlyphLabels = -5;
constexpr int kDepthBacklog = -10; // backlog background, arrows and its glyph label
constexpr int kDepthBacklogRows = -12;
// Depths the message window's hide and show switch.
constexpr int kFirstWindowDepth = 0;
// HideWindowLayers and ShowWindowLayers act on depths 0 to 4, which hold speakers, the message and
// the window. Listener charas at 7, choices at -2 and the backlog at -10 and -12 lie outside that
// range and stay as they are.
constexpr int kLastWindowDepth = 4;

constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kListenerColour = 0xFFAAAAAAu;
// Has the same low three bytes as kListenerColour with a smaller top byte. UnhighlightChoice sets
// it, and HighlightChoice swaps it for kWhite.
constexpr std::uint32_t kChoiceDim = 0xC8AAAAAAu;
constexpr std::uint32_t kNamePlateColour = 0xFF000000u;
constexpr std::uint32_t kNewestBacklogColour = 0xFF141414u;
constexpr std::uint32_t kBacklogColour = 0xFF000000u;

// The images in field order: window, auto, backlog view, its arrows, three backgrounds, then
// the eight button pictures in button-slot order.
constexpr std::array<const char*, 16> kImagePaths {
    "talk/talksystem.png", "talk/auto.png",   "talk/backlog.png",   "talk/backlog_up.png",
    "talk/backlog_down.png", "talk/bg_00.png", "talk/bg_01.png",     "talk/bg_02.png",
    "talk/09_A.png",        "talk/07_X.png",   "talk/08_X_on.png",   "talk/05_B.png",
    "talk/06_B_on.png",     "talk/03_L.png",   "talk/04_L_on.png",   "talk/02_R.png",
};
constexpr int kSystemImage = 0;
constexpr int kBacklogImage = 2;
constexpr int kBacklogUpImage = 3;
constexpr int kBacklogDownImage = 4;
constexpr int kFirstBackgroundImage = 5;
// A button picture's image is kFirstButtonImage plus its ButtonSlot, so ButtonB (3) uses index 11,
// "talk/05_B.png".
constexpr int kFirstButtonImage = 8;

bool IsBackgroundImage(std::size_t index)
{
    // True only for indices 5, 6 and 7, which LoadImages skips and DrawBG loads on demand.
    return index >= kFirstBackgroundImage && index < kFirstBackgroundImage + zimzimADVDrawLayer::kBackgroundCount;
}

// A screen position kept as plain floats; it is turned into a CADVPoint where it is used.
struct PlaceRow
{
    float x;
    float y;
};

// Button pictures in button-slot order: A, X, X highlight, B, B highlight, L, L highlight, R.
constexpr std::array<PlaceRow, 8> kButtonPlaces {{
    {1423, 752}, {1507, 752}, {1507, 752}, {1591, 761}, {1591, 661}, {1658, 805}, {1658, 805}, {1671, 866},
}};
// All eight button pictures are cut from the same 84 x 60 rectangle at the corner of their own
// image.
const CADVRect kButtonSource(0, 0, 84, 60);

// The window's button-glyph labels, A, X, B, L, R: key pictures while the keyboard is in use,
// pad pictures otherwise.
struct GlyphLabelRow
{
    const char* keyboard;
    PlaceRow keyboardAt;
    const char* pad;
    PlaceRow padAt;
};
// Rows follow the order of m_GlyphLabels (A, X, B, L, R); Reset builds entry i from row i.
constexpr std::array<GlyphLabelRow, 5> kGlyphLabels {{
    {"\u2460", {1448, 751}, "\u24B6", {1448, 754}}, // ① / Ⓐ
    {"\u2463", {1533, 751}, "\u24CD", {1533, 754}}, // ④ / Ⓧ
    {"\u2461", {1616, 760}, "\u24B7", {1616, 763}}, // ② / Ⓑ
    {"\u2464", {1683, 808}, "\u24C1", {1683, 807}}, // ⑤ / Ⓛ
    {"\u2465", {1696, 869}, "\u24C7", {1696, 868}}, // ⑥ / Ⓡ
}};
// The backlog's label stands at the same place whichever glyph is chosen.
constexpr GlyphLabelRow kBacklogLabel {"\u2461", {1560, 10}, "\u24B7", {1560, 10}}; // ② / Ⓑ

// The default frame that Reset builds; SetWindowLayout replaces it with one of the layout frames
// below.
const CADVPoint kWindowFramePlace(167, 758);
const CADVRect kWindowFrameSource(0, 0, 1552, 279);

// The window frames of the scripts' two layouts (by mode: default, ending).
const CADVPoint kLayoutFramePlace[2] = {CADVPoint(0, 445), CADVPoint(0, 355)};
// Indexed by layout 0 or 1. Both are 1280 x 261 cuts taken from different rows of the system
// image.
const CADVRect kLayoutFrameSource[2] = {CADVRect(0, 800, 1280, 261), CADVRect(0, 1444, 1280, 261)};

// Name plates by the count of plates already shown (a third speaker takes the second place).
constexpr std::array<PlaceRow, 2> kNamePlatePlaces {{{501, 747}, {134, 813}}};
// Chara pictures by position; all stand on y 977.
constexpr std::array<float, 4> kCharaX {279, 200, 500, 700};
// Chara x is taken from kCharaX by position, so position 2 stands at (500, 977).
constexpr float kCharaY = 977.0f;

// Message wrap rectangles by window mode.
const CADVRect kMessageWrap[2] = {CADVRect(381, 833, 1170, 150), CADVRect(461, 833, 1170, 150)};

const CADVPoint kBacklogPlace(295, 0);
const CADVRect kBacklogSource(0, 0, 1365, 1080);
const CADVPoint kUpArrowPlace(1000, 35);
const CADVPoint kDownArrowPlace(1000, 1000);
const CADVRect kArrowSource(0, 0, 49, 69);
// Each row lies kBacklogRowStep above the one before it. Row k = 2 rises 618, putting its name at
// y 711 - 618 = 93 and its text at y 756 - 618 = 138.
constexpr int kBacklogRowsShown = 3;
constexpr float kBacklogNameCentreX = 490.0f;
constexpr float kBacklogNameY = 711.0f;
constexpr float kBacklogTextX = 480.0f;
constexpr float kBacklogTextY = 756.0f;
constexpr float kBacklogRowStep = 309.0f; // older rows stand higher
const CADVRect kBacklogTextWrap(0, 0, 1170, 150);

const CADVRect kBackgroundSource(0, 0, 1280, 720);

// Choice rows: a plate of the window picture with the choice's text, stacked upward from just
// above the message window.
const CADVRect kChoicePlateSource(0, 300, 1000, 84);
constexpr float kChoiceX = 460.0f;
constexpr float kChoiceBottom = 750.0f;
constexpr float kChoiceRowStep = 92.0f;
constexpr float kChoiceTextInsetX = 48.0f;
constexpr float kChoiceTextInsetY = 9.0f;

// Read when a label is made, so labels built in Reset or OpenBacklog keep the glyph that was
// current at that moment.
bool KeyboardInUse() { return g_InputFunc.KeyboardInUse != 0; }

// Parse errors of texts built outside a script call are logged and show nothing.
template <typename Build>
auto BuildLogged(const char* what, Build build) -> decltype(build())
{
    try {
        return build();
    } catch (const MarkupParseError& error) {
        platform::Log::Printf("talk: %s not shown: %s", what, error.what());
        return nullptr;
    }
}

} // namespace

// talkLayer is held as a raw pointer and is not owned. LoadImages must be called before any call
// that reads m_Images.
zimzimADVDrawLayer::zimzimADVDrawLayer(std::shared_ptr<DrawFunctionLayer> context, IADVTalkServices* talkLayer)
    : ADVDrawLayer(std::move(context)), m_TalkLayer(talkLayer)
{
}

zimzimADVDrawLayer::~zimzimADVDrawLayer() = default;

const std::shared_ptr<IDrawObject>& zimzimADVDrawLayer::NamePlate(int position) const
{
    // A function-local static gives callers a valid reference even for a position outside 0 to 3.
    static const std::shared_ptr<IDrawObject> none;
    return ValidPosition(position) ? m_NamePlates[static_cast<std::size_t>(position)].second : none;
}

const std::shared_ptr<IDrawObject>& zimzimADVDrawLayer::CharaPicture(int position) const
{
    static const std::shared_ptr<IDrawObject> none;
    return ValidPosition(position) ? m_CharaPictures[static_cast<std::size_t>(position)] : none;
}

// Does nothing for an empty pointer. The context is given the raw pointer before the reset,
// because afterwards there is nothing left to name the object by.
void zimzimADVDrawLayer::Discard(std::shared_ptr<IDrawObject>& object)
{
    if (!object)
        return;
    object->SetDelete(0);
    m_Context->Remove(object.get());
    object.reset();
}

void zimzimADVDrawLayer::LoadImages()
{
    // The backgrounds are large and shown by few talks: each loads when it is first drawn.
    for (std::size_t i = 0; i < kImagePaths.size(); ++i)
        if (!IsBackgroundImage(i))
            m_Images[i] = m_TalkLayer->CreateImage(kImagePaths[i]);
    // Reset has to come after the loop, because it builds the buttons and window frame from
    // m_Images.
    Reset();
}

std::shared_ptr<IDrawObject> zimzimADVDrawLayer::MakeGlyphLabel(const char* keyboardGlyph, const char* padGlyph,
                                                                CADVPoint keyboardAt, CADVPoint padAt) const
{
    // Picks the keyboard or pad glyph and its place once, at creation; the label does not follow
    // later changes of input device.
    return KeyboardInUse() ? CreateTextDrawObject(keyboardAt, keyboardGlyph) : CreateTextDrawObject(padAt, padGlyph);
}

// Clears every depth from -12 to 12, then drops its own pointers with reset rather than Discard,
// since their objects have already left the context. The buttons, labels and frame it builds are
// not put; ShowWindow puts them.
void zimzimADVDrawLayer::Reset()
{
    for (int depth = kDepthBacklogRows; depth <= kDepthBackground; ++depth)
        m_Context->RemoveDepth(depth);
    // Undoes any earlier HideWindowLayers, so later puts at depths 0 to 4 show.
    ShowWindowLayers();

    for (auto& picture : m_CharaPictures)
        picture.reset();
    m_Message.reset();
    m_WindowFrame.reset();
    m_BacklogBackground.reset();
    for (auto& plate : m_NamePlates)
        plate = {false, nullptr};
    m_ChoiceRows.clear();
    m_BacklogCursor = 0;
    m_BacklogViewStart = 0;
    m_WindowMode = 0;

    // Slot b takes image kFirstButtonImage + b and place kButtonPlaces[b].
    for (int b = 0; b < ButtonCount; ++b)
        m_Buttons[static_cast<std::size_t>(b)] = CreateImageDrawObject(
            CADVPoint(kButtonPlaces[static_cast<std::size_t>(b)].x, kButtonPlaces[static_cast<std::size_t>(b)].y),
            m_Images[static_cast<std::size_t>(kFirstButtonImage + b)], kButtonSource, kWhite);
    for (std::size_t i = 0; i < kGlyphLabels.size(); ++i) {
        const GlyphLabelRow& row = kGlyphLabels[i];
        m_GlyphLabels[i] = MakeGlyphLabel(row.keyboard, row.pad, CADVPoint(row.keyboardAt.x, row.keyboardAt.y),
                                          CADVPoint(row.padAt.x, row.padAt.y));
    }
    m_WindowFrame = CreateImageDrawObject(kWindowFramePlace, m_Images[kSystemImage], kWindowFrameSource, kWhite);
    m_MessageX = kMessageX;
    m_MessageY = kMessageY;
    m_NamePlateCount = 0;
}

void zimzimADVDrawLayer::ShowWindow()
{
    // Mode 0 puts the frame, the five unhighlighted buttons and all glyph labels. The X highlight
    // is left to SetAutoIndicator. Mode 1 puts only the frame, and any other mode puts nothing.
    // The name-plate count is cleared in every case.
    if (m_WindowMode == 0) {
        m_Context->Put(kDepthWindow, m_WindowFrame);
        for (const ButtonSlot b : {ButtonA, ButtonB, ButtonX, ButtonL, ButtonR})
            m_Context->Put(kDepthWindow, m_Buttons[static_cast<std::size_t>(b)]);
        for (const auto& label : m_GlyphLabels)
            m_Context->Put(kDepthGlyphLabels, label);
        m_TalkLayer->ClearWorldEffects();
        m_MessageX = kMessageX;
        m_MessageY = kMessageY;
    } else if (m_WindowMode == 1) {
        m_Context->Put(kDepthWindow, m_WindowFrame);
    }
    m_NamePlateCount = 0;
}

void zimzimADVDrawLayer::SetWindowLayout(int mode, int fadeFrames)
{
    m_WindowMode = mode;
    // Clears only depths 0 to 12. The choices and glyph labels at negative depths leave through
    // the Discard calls below, and the backlog depths are left alone.
    for (int depth = 0; depth <= kDepthBackground; ++depth)
        m_Context->RemoveDepth(depth);
    ShowWindowLayers();
    for (auto& picture : m_CharaPictures)
        Discard(picture);
    for (int position = 0; position < kPositionCount; ++position)
        RemoveNamePlate(position);
    if (m_Message) {
        // m_Message has a different pointer type from Discard's parameter, and a converted
        // temporary cannot bind to that non-const reference. Copying into a local gives Discard
        // something it can take, and the member is cleared by hand first.
        std::shared_ptr<IDrawObject> old = m_Message;
        m_Message.reset();
        Discard(old);
    }
    Discard(m_WindowFrame);
    ClearChoices();
    m_BacklogCursor = 0;
    m_BacklogViewStart = 0;
    m_NamePlateCount = 0;
    const bool ending = mode == 1;
    if (!ending) {
        for (auto& button : m_Buttons)
            Discard(button);
        for (auto& label : m_GlyphLabels)
            Discard(label);
    }
    // Any mode other than 1 uses layout 0, so the frame tables are never read out of range. For a
    // mode such as 2, m_WindowMode still keeps 2, so ShowWindow below puts nothing.
    const int layout = ending ? 1 : 0;
    m_WindowFrame = CreateImageDrawObject(kLayoutFramePlace[layout], m_Images[kSystemImage], kLayoutFrameSource[layout],
                                          kWhite);
    m_MessageX = kMessageX;
    m_MessageY = kMessageY;
    // Uses the same two alpha steps as BuildCharaPicture's fade, with fadeFrames in place of 10.
    if (fadeFrames > 0) {
        DrawEffect fadeIn;
        fadeIn.alpha(0, 0, -255, 0);
        fadeIn.alpha(0, static_cast<std::uint32_t>(fadeFrames), 255, 0);
        m_WindowFrame->AddDrawEffect(fadeIn);
    }
    if (ending)
        m_Context->Put(kDepthWindow, m_WindowFrame);
    else
        ShowWindow();
}

void zimzimADVDrawLayer::SetAutoIndicator(bool on)
{
    // The X highlight is put at -4, in front of the window's own X picture at 3. When the slot is
    // empty, for example before Reset has run, the call does nothing.
    const std::shared_ptr<IDrawObject>& highlight = m_Buttons[ButtonXOn];
    if (!highlight)
        return;
    if (on)
        m_Context->Put(kDepthAutoHighlight, highlight);
    else
        m_Context->Remove(highlight.get());
}

void zimzimADVDrawLayer::HideWindowLayers()
{
    for (int depth = kFirstWindowDepth; depth <= kLastWindowDepth; ++depth)
        m_Context->HideDepth(depth);
}

void zimzimADVDrawLayer::ShowWindowLayers()
{
    for (int depth = kFirstWindowDepth; depth <= kLastWindowDepth; ++depth)
        m_Context->ShowDepth(depth);
}

void zimzimADVDrawLayer::SetMessage(int, const std::string& text, int, int voiceFrames)
{
    // The old message is let go in every mode, so a mode outside 0 and 1 simply leaves no message
    // shown. The position and face arguments are not used.
    if (m_Message) {
        std::shared_ptr<IDrawObject> old = m_Message;
        m_Message.reset();
        Discard(old);
    }
    if (m_WindowMode != 0 && m_WindowMode != 1)
        return;
    const stMessageSetting& settings = m_TalkLayer->MessageSetting();
    // The top edge is raised by the ruby size from the current message position.
    // SetMessagePosition or ShowWindow may have changed that position.
    const CADVPoint at(m_MessageX, m_MessageY - static_cast<float>(settings.RubySize));
    m_Message = m_TalkLayer->BuildMessageDrawObject(at, text, voiceFrames, settings.TextColour,
                                                    &kMessageWrap[m_WindowMode]);
    m_Context->Put(kDepthMessage, m_Message);
}

void zimzimADVDrawLayer::RemoveNamePlate(int position)
{
    // Does not check bounds; every caller passes a position from 0 to 3.
    auto& plate = m_NamePlates[static_cast<std::size_t>(position)];
    Discard(plate.second);
    plate.first = false;
}

void zimzimADVDrawLayer::BuildNamePlate(int position)
{
    // The old plate goes first. If the name is missing or fails to parse, no plate is left and the
    // flag stays false.
    RemoveNamePlate(position);
    const std::string* name = m_TalkLayer->CharaDisplayName(position);
    if (!name)
        return; // no chara stands there: no plate
    auto plate = BuildLogged("name plate", [&]() -> std::shared_ptr<StringDrawObject> {
        auto string = MakeADVShared<StringDrawObject>(CADVPoint(0, 0));
        string->ReserveChildren(LaidOutPiecesAtMost(*name));
        const CADVRect box = string->LayoutMessage(ParseMessageMarkup(*name), *m_Context, kNamePlateColour,
                                                   m_TalkLayer->MessageSetting(), nullptr);
        // A count of 0 uses the first place, and a count of 1 or more uses the second. The plate
        // is laid out at the origin first so its width is known, then centred. For example, box.Sx
        // 201.6 gives width 201, 201 / 2 = 100 by integer division, and so x = 501 - 100 = 401.
        const PlaceRow& place = kNamePlatePlaces[static_cast<std::size_t>(std::clamp(m_NamePlateCount, 0, 1))];
        const int width = Brimel::SaturatingFloatToInt(box.Sx);
        float y = place.y;
        if (g_GlobalSaveData.TextLanguage == eLanguage::English)
            y += 1.0f;
        string->SetPosition(CADVPoint(place.x - static_cast<float>(width / 2), y));
        return string;
    });
    if (!plate)
        return;
    m_NamePlates[static_cast<std::size_t>(position)] = {true, plate};
    m_Context->Put(kDepthSpeaker, plate);
}

void zimzimADVDrawLayer::BuildCharaPicture(int position)
{
    if (m_WindowMode != 0 && m_WindowMode != 1)
        return;
    const auto p = static_cast<std::size_t>(position);
    // Fetches the new picture before discarding the old one. If no object comes back, the position
    // is left empty.
    std::shared_ptr<IDrawObject> picture = m_TalkLayer->GetCharaDrawObject(
        position, CADVPoint(kCharaX[p], kCharaY), m_TalkLayer->GetMirror(position));
    Discard(m_CharaPictures[p]);
    if (!picture)
        return;
    DrawEffect fadeIn;
    fadeIn.alpha(0, 0, -255, 0);
    // Each picture fades in over 10 frames. It starts at the speaker depth; ShowChara moves
    // listeners back to depth 7.
    fadeIn.alpha(0, 10, 255, 0);
    picture->AddDrawEffect(fadeIn);
    m_Context->Put(kDepthSpeaker, picture);
    m_CharaPictures[p] = picture;
}

void zimzimADVDrawLayer::ShowChara(int position, bool speaking)
{
    if (!ValidPosition(position))
        return;
    if (speaking) {
        // The plate is built before the count rises, so the first speaker reads count 0 and takes
        // the first place.
        BuildNamePlate(position);
        ++m_NamePlateCount;
        BuildCharaPicture(position);
        return;
    }
    BuildCharaPicture(position);
    // A listener is tinted grey and put again at the listener depth, behind the window.
    if (const auto& picture = m_CharaPictures[static_cast<std::size_t>(position)]) {
        picture->SetColorValue(kListenerColour);
        m_Context->Put(kDepthListener, picture);
    }
}

void zimzimADVDrawLayer::RemoveChara(int position, bool wasSpeaking)
{
    if (!ValidPosition(position))
        return;
    RemoveNamePlate(position);
    Discard(m_CharaPictures[static_cast<std::size_t>(position)]);
    // Only a speaking chara held a plate place. The count never goes below 0.
    if (wasSpeaking)
        m_NamePlateCount = std::max(0, m_NamePlateCount - 1);
}

void zimzimADVDrawLayer::SetSpeaker(int position)
{
    if (!ValidPosition(position))
        return;
    BuildNamePlate(position);
    if (const auto& picture = m_CharaPictures[static_cast<std::size_t>(position)]) {
        picture->SetColorValue(kWhite);
        m_Context->Put(kDepthSpeaker, picture);
    }
    // The count rises even when BuildNamePlate made no plate because the position had no name.
    ++m_NamePlateCount;
}

void zimzimADVDrawLayer::ClearSpeaker(int position)
{
    if (!ValidPosition(position))
        return;
    RemoveNamePlate(position);
    if (const auto& picture = m_CharaPictures[static_cast<std::size_t>(position)]) {
        picture->SetColorValue(kListenerColour);
        m_Context->Put(kDepthListener, picture);
    }
    // The count falls on every call, stopping at 0, whether or not a plate was there.
    m_NamePlateCount = std::max(0, m_NamePlateCount - 1);
}

void zimzimADVDrawLayer::BuildChoices(const std::vector<std::string>& texts)
{
    ClearChoices();
    std::vector<std::pair<std::shared_ptr<IDrawObject>, std::shared_ptr<IDrawObject>>> rows;
    const stMessageSetting& settings = m_TalkLayer->MessageSetting();
    // Every row is built before any is put. An empty list leaves no rows.
    const auto count = static_cast<float>(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const float y = kChoiceBottom - (count - static_cast<float>(i)) * kChoiceRowStep;
        auto plate = CreateImageDrawObject(CADVPoint(kChoiceX, y), m_Images[kSystemImage], kChoicePlateSource,
                                           kChoiceDim);
        // A choice is shown as the script wrote it, not read as mark-up: "1 < 2" is a choice like
        // any other, and no choice can fail to show.
        auto text = MakeADVShared<StringDrawObject>(CADVPoint(kChoiceX + kChoiceTextInsetX, y + kChoiceTextInsetY));
        text->LayoutMessage(MessageNodes {MakeADVShared<TextMessageStructure>(texts[i])}, *m_Context, kWhite, settings,
                            nullptr);
        // The text is laid out in kWhite and then dimmed to match its plate, ready for
        // HighlightChoice.
        text->SetColorValue(kChoiceDim);
        rows.emplace_back(plate, text);
    }
    m_ChoiceRows = std::move(rows);
    for (const auto& [plate, text] : m_ChoiceRows) {
        m_Context->Put(kDepthChoices, plate);
        m_Context->Put(kDepthChoices, text);
    }
}

void zimzimADVDrawLayer::HighlightChoice(int row)
{
    // An index outside the current rows is ignored.
    if (row < 0 || static_cast<std::size_t>(row) >= m_ChoiceRows.size())
        return;
    m_ChoiceRows[static_cast<std::size_t>(row)].first->SetColorValue(kWhite);
    m_ChoiceRows[static_cast<std::size_t>(row)].second->SetColorValue(kWhite);
}

void zimzimADVDrawLayer::UnhighlightChoice(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= m_ChoiceRows.size())
        return;
    m_ChoiceRows[static_cast<std::size_t>(row)].first->SetColorValue(kChoiceDim);
    m_ChoiceRows[static_cast<std::size_t>(row)].second->SetColorValue(kChoiceDim);
}

void zimzimADVDrawLayer::ClearChoices()
{
    // Each row's two objects are discarded together before the list is emptied.
    for (auto& [plate, text] : m_ChoiceRows) {
        Discard(plate);
        Discard(text);
    }
    m_ChoiceRows.clear();
}

void zimzimADVDrawLayer::ScrollBacklog(bool towardStart)
{
    // Moving forward stops at count - 3. With 10 entries the cursor stops at 7, so the view shows
    // entries 7 to 9. With 3 entries or fewer it never moves forward.
    const int count = static_cast<int>(m_TalkLayer->BacklogCount());
    if (towardStart) {
        if (m_BacklogCursor > 0)
            --m_BacklogCursor;
    } else if (m_BacklogCursor + 1 < count - 2) {
        ++m_BacklogCursor;
    }
    m_BacklogViewStart = m_BacklogCursor;
}

void zimzimADVDrawLayer::OpenBacklog()
{
    // Only the background is put here. The arrows and label are made but wait for
    // UpdateBacklogRows, which decides whether each one shows.
    m_BacklogBackground =
        CreateImageDrawObject(kBacklogPlace, m_Images[kBacklogImage], kBacklogSource, kWhite, 0);
    m_Context->Put(kDepthBacklog, m_BacklogBackground);
    m_BacklogCursor = 0;
    m_BacklogViewStart = 0;
    m_UpArrow = CreateImageDrawObject(kUpArrowPlace, m_Images[kBacklogUpImage], kArrowSource, kWhite);
    m_DownArrow = CreateImageDrawObject(kDownArrowPlace, m_Images[kBacklogDownImage], kArrowSource, kWhite);
    m_BacklogLabel = MakeGlyphLabel(kBacklogLabel.keyboard, kBacklogLabel.pad,
                                    CADVPoint(kBacklogLabel.keyboardAt.x, kBacklogLabel.keyboardAt.y),
                                    CADVPoint(kBacklogLabel.padAt.x, kBacklogLabel.padAt.y));
}

void zimzimADVDrawLayer::CloseBacklog()
{
    // The rows are not held in fields, so they are removed by clearing their whole depth.
    m_Context->RemoveDepth(kDepthBacklogRows);
    Discard(m_BacklogBackground);
    Discard(m_UpArrow);
    Discard(m_DownArrow);
    Discard(m_BacklogLabel);
}

void zimzimADVDrawLayer::UpdateBacklogRows()
{
    const int count = static_cast<int>(m_TalkLayer->BacklogCount());
    // A view start outside 0 to count leaves the rows as they were. When the start equals count,
    // the old rows are cleared and none are built.
    if (m_BacklogViewStart < 0 || m_BacklogViewStart > count)
        return;
    m_Context->RemoveDepth(kDepthBacklogRows);
    const stMessageSetting& settings = m_TalkLayer->MessageSetting();
    for (int k = 0; k < kBacklogRowsShown; ++k) {
        const int index = m_BacklogViewStart + k;
        if (index >= count)
            break;
        const stBacklogEntry& entry = m_TalkLayer->BacklogEntry(static_cast<std::size_t>(index));
        // Entry 0 is drawn in kNewestBacklogColour, and every other entry in kBacklogColour.
        const std::uint32_t colour = index == 0 ? kNewestBacklogColour : kBacklogColour;
        const float rise = kBacklogRowStep * static_cast<float>(k);
        if (!entry.DisplayName.empty()) {
            auto name = BuildLogged("backlog name", [&] {
                CADVRect box;
                auto string = m_TalkLayer->BuildStringDrawObject(entry.DisplayName, CADVPoint(0, 0), settings,
                                                                 nullptr, box);
                // The name is centred on x 490 using half its width, truncated. A width of 181
                // gives 90, placing the name at x 400.
                const float x = kBacklogNameCentreX
                    - static_cast<float>(Brimel::SaturatingFloatToInt(box.Sx * 0.5f));
                string->SetPosition(CADVPoint(x, kBacklogNameY - rise));
                return string;
            });
            if (name) {
                name->SetColorValue(colour);
                m_Context->Put(kDepthBacklogRows, name);
            }
        }
        if (!entry.Text.empty()) {
            auto text = BuildLogged("backlog text", [&] {
                CADVRect box;
                return m_TalkLayer->BuildStringDrawObject(entry.Text, CADVPoint(kBacklogTextX, kBacklogTextY - rise),
                                                          settings, &kBacklogTextWrap, box);
            });
            if (text) {
                text->SetColorValue(colour);
                m_Context->Put(kDepthBacklogRows, text);
            }
        }
    }
    if (m_UpArrow) {
        // The up arrow shows while ScrollBacklog can still move forward (cursor below count - 3).
        // The down arrow shows once the cursor is 1 or more.
        if (m_BacklogCursor < count - 3)
            m_Context->Put(kDepthBacklog, m_UpArrow);
        else
            m_Context->Remove(m_UpArrow.get());
    }
    if (m_DownArrow) {
        if (m_BacklogCursor < 1)
            m_Context->Remove(m_DownArrow.get());
        else
            m_Context->Put(kDepthBacklog, m_DownArrow);
    }
    if (m_BacklogLabel)
        m_Context->Put(kDepthBacklog, m_BacklogLabel);
}

void zimzimADVDrawLayer::DrawBG(int index)
{
    if (index < 0 || index >= kBackgroundCount)
        return;
    // Loaded the first time it is drawn and kept in m_Images. Each call puts a new background
    // object that is not kept in a field; only clearing depth 12, as Reset and SetWindowLayout do,
    // takes it away.
    CSpriteSheet*& image = m_Images[static_cast<std::size_t>(kFirstBackgroundImage + index)];
    if (!image)
        image = m_TalkLayer->CreateImage(kImagePaths[static_cast<std::size_t>(kFirstBackgroundImage + index)]);
    auto background = CreateImageDrawObject(CADVPoint(0, 0), image, kBackgroundSource, kWhite, 0);
    m_Context->Put(kDepthBackground, background);
}

int zimzimADVDrawLayer::GetRevealFramesLeft() const
{
    if (!m_Message)
        return 0;
    const stMessageSetting& settings = m_TalkLayer->MessageSetting();
    const int left = m_Message->RevealCounter();
    // With auto off, a counter below AfterMessageWait reads as 0. For example, with a wait of 30,
    // a counter of 12 returns 0 and a counter of 40 returns 40.
    return settings.AutoFlag != 0 || left >= settings.AfterMessageWait ? left : 0;
}

std::shared_ptr<IDrawObject> zimzimADVDrawLayer::GetPositionDrawObject(int position)
{
    // While skipping, or for a position outside 0 to 3, the caller gets a null draw object rather
    // than an empty pointer. Otherwise it gets the chara picture, which is empty when no chara
    // stands at that position.
    if (m_TalkLayer->IsSkipping() || !ValidPosition(position))
        return CreateNullDrawObject();
    return m_CharaPictures[static_cast<std::size_t>(position)];
}
