/*
 * Keeps player 1's bindings in the input engine's tables in step with KeyMap.json, and supplies
 * the key-configuration step order and the key names. ApplyKeyMapDocument reads every entry of
 * kKeyMapEntries into copies, checks the essential keys, and commits only if they pass.
 * StoreKeyMapDocument walks the same table the other way, so loading and saving cover the same 28
 * numbers. SetDefaultKeyConfig resets the pad and keyboard of every player, not only player 1, and
 * then hands the new tables to the talk manager.
 */
#include "scenes/KeyBindings.hpp"

#include "brimel/input/InputDevices.hpp"
#include "brimel/input/KeyCode.hpp"
#include "brimel/json/JsonKeyConfig.hpp"
#include "brimel/math/SaturatingCast.hpp"
#include "talk/TalkHooks.hpp"

#include <algorithm>

namespace {

namespace In = Brimel::Input;

// The configured player as an array index for the engine's per-player tables.
constexpr std::size_t kPlayer = kConfiguredPlayer;
// A key slot read from the document outside 0..255 keeps its current key.
constexpr int kMaxKeyCode = 255;

// Player 1's default pad buttons by logical button (255: none).
constexpr std::array<int, In::kLogicalButtonCount> kDefaultPadButtons {
    255, 255, 255, 255, 1, 0, 1, 2, 8, 4, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
};

// Player 1's default keys by logical button (0: none).
constexpr std::array<int, In::kLogicalButtonCount> kDefaultKeys {
    In::KeyUp, In::KeyDown, In::KeyLeft, In::KeyRight, In::KeyZ, In::KeyX, In::KeyX, In::KeyZ, In::KeyC, In::KeyV,
    In::KeyD,  In::KeyS,    In::Key1,    In::Key2,     In::KeyEscape, 0, 0, 0, 0, 0,
};

// One row of the name table, which KeyCodeToName searches linearly by code.
struct KeyName
{
    int code;
    std::string_view name;
};

// DirectInput key names without their prefix.
constexpr std::array<KeyName, 106> kKeyNames {{
    {1, "ESCAPE"},    {2, "1"},          {3, "2"},          {4, "3"},          {5, "4"},
    {6, "5"},         {7, "6"},          {8, "7"},          {9, "8"},          {10, "9"},
    {11, "0"},        {12, "MINUS"},     {14, "BACK"},      {15, "TAB"},       {16, "Q"},
    {17, "W"},        {18, "E"},         {19, "R"},         {20, "T"},         {21, "Y"},
    {22, "U"},        {23, "I"},         {24, "O"},         {25, "P"},         {26, "["},
    {27, "]"},        {28, "RETURN"},    {29, "LCONTROL"},  {30, "A"},         {31, "S"},
    {32, "D"},        {33, "F"},         {34, "G"},         {35, "H"},         {36, "J"},
    {37, "K"},        {38, "L"},         {39, ";"},         {42, "LSHIFT"},    {43, "\\"},
    {44, "Z"},        {45, "X"},         {46, "C"},         {47, "V"},         {48, "B"},
    {49, "N"},        {50, "M"},         {51, ","},         {52, "."},         {53, "/"},
    {54, "RSHIFT"},   {55, "MULTIPLY"},  {56, "LALT"},      {57, "SPACE"},     {58, "CAPSLOCK"},
    {59, "F1"},       {60, "F2"},        {61, "F3"},        {62, "F4"},        {63, "F5"},
    {64, "F6"},       {65, "F7"},        {66, "F8"},        {67, "F9"},        {68, "F10"},
    {69, "NUMLOCK"},  {70, "SCROLL"},    {71, "NUMPAD7"},   {72, "NUMPAD8"},   {73, "NUMPAD9"},
    {74, "SUBTRACT"}, {75, "NUMPAD4"},   {76, "NUMPAD5"},   {77, "NUMPAD6"},   {78, "ADD"},
    {79, "NUMPAD1"},  {80, "NUMPAD2"},   {81, "NUMPAD3"},   {82, "NUMPAD0"},   {83, "DECIMAL"},
    {87, "F11"},      {88, "F12"},       {112, "KANA"},     {121, "CONVERT"},  {125, "\\"},
    {144, "^"},       {145, "@"},        {146, ":"},        {148, "KANJI"},    {157, "RCONTROL"},
    {181, "DIVIDE"},  {184, "RALT"},     {197, "PAUSE"},    {199, "HOME"},     {200, "UP"},
    {201, "PageUp"},  {203, "LEFT"},     {205, "RIGHT"},    {207, "END"},      {208, "DOWN"},
    {209, "PageDown"}, {210, "INSERT"},  {211, "DELETE"},   {219, "LWIN"},     {220, "RWIN"},
    {221, "APPS"},
}};

// Steps 11 to 15 name the buttons after 9, with the triggers crossed over.
constexpr std::array<int, 5> kLateStepSlots {11, 10, 12, 13, 14};

// The essential button other than `slot` whose key is `code`; -1 when there is none.
int EssentialSlotHolding(const std::array<int, In::kLogicalButtonCount>& keys, int slot, int code)
{
    // Only slots 0..kLastEssentialSlot are compared, so a non-essential button may share a key
    // with an essential one. The lowest matching slot is returned.
    for (int other = 0; other <= kLastEssentialSlot; ++other)
        if (other != slot && keys[static_cast<std::size_t>(other)] == code)
            return other;
    return -1;
}

// The file's name of the key of logical button `slot`.
std::string KeyEntryName(int slot)
{
    // Falls back to a made-up label only when no KeySlot entry names the slot; for example, slot
    // 15 gives "key slot 15".
    for (const KeyMapEntry& entry : kKeyMapEntries)
        if (entry.field == eKeyMapField::KeySlot && entry.slot == slot)
            return entry.name;
    return "key slot " + std::to_string(slot);
}

// Why the essential keys of a row cannot serve; empty when they can.
std::string EssentialKeysProblem(const std::array<int, In::kLogicalButtonCount>& keys)
{
    // Entries are checked in file order (up, down, right, left, decide, cancel), and the first
    // failure is reported. If up and decide share a code, the check at up finds slot 4 and names
    // "13_KEY_UP" and "17_KEY_DECIDE".
    for (const KeyMapEntry& entry : kKeyMapEntries) {
        if (entry.field != eKeyMapField::KeySlot || entry.slot > kLastEssentialSlot)
            continue;
        const int code = keys[static_cast<std::size_t>(entry.slot)];
        if (code == In::KeyNone)
            return std::string("no key for ") + entry.name;
        if (!In::IsKeyboardKeyCode(code))
            return std::string(entry.name) + " is key code " + std::to_string(code) + ", which no key gives";
        if (const int other = EssentialSlotHolding(keys, entry.slot, code); other >= 0)
            return std::string(entry.name) + " and " + KeyEntryName(other) + " are both key code " + std::to_string(code);
    }
    return {};
}

// The pad a document's pad number chooses with padCount pads connected: none for a negative
// number or a pad not connected; `current` for a number beyond the pads there can be.
std::int8_t PadIndexFor(int value, int padCount, std::int8_t current)
{
    // The connected-pad test comes first. With padCount 2, a value of 1 gives pad 1, while 3 gives
    // -1 even though it may be below kMaxPads.
    if (value < 0 || value >= padCount)
        return -1;
    if (value < In::kMaxPads)
        return static_cast<std::int8_t>(value);
    return current;
}

} // namespace

// The same two tests EssentialKeysProblem applies, for a single key offered to one slot.
bool KeyFitsEssentialSlot(const std::array<int, 20>& keys, int slot, int code)
{
    return In::IsKeyboardKeyCode(code) && EssentialSlotHolding(keys, slot, code) < 0;
}

void SetDefaultKeyConfig()
{
    // Every player loses pad and keyboard, then player 1 alone gets pad 0 and the keyboard.
    In::PlayerPadIndex.fill(-1);
    In::PlayerPadIndex[kPlayer] = 0;
    In::KeyboardEnabled.fill(false);
    In::KeyboardEnabled[kPlayer] = true;
    In::PadButtonMap[kPlayer] = kDefaultPadButtons;
    In::KeyboardKeyMap[kPlayer] = kDefaultKeys;
    // Called last, so the talk manager sees the tables already replaced.
    ApplyKeyBindingsToTalk();
}

bool ApplyKeyMapDocument(const Json::JsonKeyConfig& document, int padCount, std::string& reason)
{
    const std::string player = Json::JsonKeyConfig::PlayerMemberName(kConfiguredPlayer);
    const picojson::value& root = document.Document();
    // Only a top-level object with an object member for player 1 gets this far.
    if (!root.is<picojson::object>() || !root.contains(player) || !root.get(player).is<picojson::object>()) {
        reason = "no \"" + player + "\" object";
        return false;
    }

    // Taken into copies first, so that a document refused below leaves the bindings alone.
    std::int8_t padIndex = In::PlayerPadIndex[kPlayer];
    auto padButtons = In::PadButtonMap[kPlayer];
    auto keys = In::KeyboardKeyMap[kPlayer];
    // Each number is converted with saturation, so huge or negative doubles become bounded ints
    // before the range checks below.
    const auto read = [&document](const KeyMapEntry& entry) {
        return Brimel::SaturatingFloatToInt(document.GetKey(kConfiguredPlayer, entry.name));
    };
    for (const KeyMapEntry& entry : kKeyMapEntries) {
        const int value = read(entry);
        const auto slot = static_cast<std::size_t>(entry.slot);
        switch (entry.field) {
        case eKeyMapField::PadIndex:
            // The previous result is passed on, so a value beyond the possible pads keeps whatever
            // was chosen before.
            padIndex = PadIndexFor(value, padCount, padIndex);
            break;
        case eKeyMapField::KeyboardFlag:
            break; // written for the player to read; the keyboard is always on after a load
        case eKeyMapField::PadSlot:
            // A pad slot takes kNoPadButton or 0..kVirtualPadButtonCount-1; anything else keeps
            // the copy's button.
            if (value == In::kNoPadButton || (value >= 0 && value < In::kVirtualPadButtonCount))
                padButtons[slot] = value;
            break;
        case eKeyMapField::KeySlot:
            if (value >= 0 && value <= kMaxKeyCode)
                keys[slot] = value;
            break;
        }
    }

    // Checked only after all entries are read, so a document may swap two essential keys: both
    // change before the duplicate test runs.
    if (std::string problem = EssentialKeysProblem(keys); !problem.empty()) {
        reason = std::move(problem);
        return false;
    }

    // Reached only after validation; the three tables are replaced together.
    In::PlayerPadIndex[kPlayer] = padIndex;
    In::PadButtonMap[kPlayer] = padButtons;
    In::KeyboardKeyMap[kPlayer] = keys;
    return true;
}

// Re-reads only the pad number against padCount, falling back to the current pad index; no other
// binding changes.
void ApplyKeyMapPadIndex(const Json::JsonKeyConfig& document, int padCount)
{
    for (const KeyMapEntry& entry : kKeyMapEntries)
        if (entry.field == eKeyMapField::PadIndex)
            In::PlayerPadIndex[kPlayer] =
                PadIndexFor(Brimel::SaturatingFloatToInt(document.GetKey(kConfiguredPlayer, entry.name)), padCount,
                            In::PlayerPadIndex[kPlayer]);
}

// Every entry is written, including the keyboard flag that loading ignores; a pad index of -1 is
// stored as -1.0.
void StoreKeyMapDocument(Json::JsonKeyConfig& document)
{
    for (const KeyMapEntry& entry : kKeyMapEntries) {
        const auto slot = static_cast<std::size_t>(entry.slot);
        int value = 0;
        switch (entry.field) {
        case eKeyMapField::PadIndex:
            value = In::PlayerPadIndex[kPlayer];
            break;
        case eKeyMapField::KeyboardFlag:
            value = In::KeyboardEnabled[kPlayer] ? 1 : 0;
            break;
        case eKeyMapField::PadSlot:
            value = In::PadButtonMap[kPlayer][slot];
            break;
        case eKeyMapField::KeySlot:
            value = In::KeyboardKeyMap[kPlayer][slot];
            break;
        }
        document.SetKey(kConfiguredPlayer, entry.name, static_cast<double>(value));
    }
}

// For example, step 12 gives kLateStepSlots[1] = 10, while step 10 (the last step) gives
// kNoKeyConfigSlot.
int KeyConfigStepToSlot(int step)
{
    if (step >= 0 && step <= 9)
        return step;
    if (step >= 11 && step <= 15)
        return kLateStepSlots[static_cast<std::size_t>(step - 11)];
    return kNoKeyConfigSlot;
}

// The returned view points into the constant table, so it stays valid for the whole run; codes 43
// and 125 share one name.
std::string_view KeyCodeToName(int keyCode)
{
    const auto it = std::find_if(kKeyNames.begin(), kKeyNames.end(), [keyCode](const KeyName& k) { return k.code == keyCode; });
    return it == kKeyNames.end() ? std::string_view {"unknown"} : it->name;
}
