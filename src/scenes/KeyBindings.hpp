// Player 1's button bindings as the game sees them: their defaults, the 28 numbers KeyMap.json
// keeps of them, the assignment steps of the key configuration and the names of the keys. The
// bindings themselves are the input engine's tables; reading and writing the file belongs to
// the key-configuration record (cKeyConfigMenu).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Json {
class JsonKeyConfig;
}

// What one number of KeyMap.json holds: a pad slot, a key slot, the pad index or the keyboard
// flag of player 1.
enum class eKeyMapField : std::uint8_t
{
    PadIndex,
    KeyboardFlag,
    PadSlot,
    KeySlot,
};

struct KeyMapEntry
{
    const char* name;
    eKeyMapField field;
    int slot; // logical button (PadSlot, KeySlot)
};

// The file's keys in the order they are written (picojson sorts them by name on output anyway).
inline constexpr std::array<KeyMapEntry, 28> kKeyMapEntries {{
    {"00_PADNO", eKeyMapField::PadIndex, 0},
    {"01_KEYBOARDFLAG", eKeyMapField::KeyboardFlag, 0},
    {"02_DECIDE", eKeyMapField::PadSlot, 4},
    {"03_CANCEL", eKeyMapField::PadSlot, 5},
    {"04_ATTACK", eKeyMapField::PadSlot, 7},
    {"05_DASH", eKeyMapField::PadSlot, 6},
    {"06_ATTACK", eKeyMapField::PadSlot, 8},
    {"07_MENU", eKeyMapField::PadSlot, 9},
    {"08_L_TRIGGER", eKeyMapField::PadSlot, 11},
    {"09_R_TRIGGER", eKeyMapField::PadSlot, 10},
    {"10_SHORTCUT01", eKeyMapField::PadSlot, 12},
    {"11_SHORTCUT02", eKeyMapField::PadSlot, 13},
    {"12_PAUSE", eKeyMapField::PadSlot, 14},
    {"13_KEY_UP", eKeyMapField::KeySlot, 0},
    {"14_KEY_DOWN", eKeyMapField::KeySlot, 1},
    {"15_KEY_RIGHT", eKeyMapField::KeySlot, 3},
    {"16_KEY_LEFT", eKeyMapField::KeySlot, 2},
    {"17_KEY_DECIDE", eKeyMapField::KeySlot, 4},
    {"18_KEY_CANCEL", eKeyMapField::KeySlot, 5},
    {"19_KEY_ATTACK", eKeyMapField::KeySlot, 7},
    {"20_KEY_DASH", eKeyMapField::KeySlot, 6},
    {"21_KEY_ATTACK", eKeyMapField::KeySlot, 8},
    {"22_KEY_MENU", eKeyMapField::KeySlot, 9},
    {"23_KEY_L_TRIGGER", eKeyMapField::KeySlot, 11},
    {"24_KEY_R_TRIGGER", eKeyMapField::KeySlot, 10},
    {"25_KEY_SHORTCUT01", eKeyMapField::KeySlot, 12},
    {"26_KEY_SHORTCUT02", eKeyMapField::KeySlot, 13},
    {"27_KEY_PAUSE", eKeyMapField::KeySlot, 14},
}};

// The player whose bindings the file and the screen configure (player 1).
inline constexpr int kConfiguredPlayer = 0;
// Logical buttons 0 to this one are those no player can do without: the four directions, decide
// and cancel (decide and cancel trade places with the button layout, so both are needed).
inline constexpr int kLastEssentialSlot = 5;
// The assignment sequence ends at this step.
inline constexpr int kKeyConfigLastStep = 10;
// KeyConfigStepToSlot's answer for a step without a slot.
inline constexpr int kNoKeyConfigSlot = 20;

// Player 1 on pad 0 and the keyboard with the default buttons, players 2 to 4 on nothing; then
// the talk manager takes the bindings.
void SetDefaultKeyConfig();

// Whether `code` can be the key of essential logical button `slot` beside the keys the other
// essential buttons hold in `keys` (a player's row of KeyboardKeyMap): a key some keyboard has,
// and none of theirs. Two of them on one key act together (a direction and decide on one key
// moves the title's cursor and chooses in one press; up and down on one key leave down out of
// reach), and a code no key gives can never be pressed.
bool KeyFitsEssentialSlot(const std::array<int, 20>& keys, int slot, int code);

// Takes what a loaded document says over the bindings: every number truncated through the
// saturating conversion, out-of-range values leaving their binding as it is (see the file
// format in the key-configuration record). padCount: the pads connected.
// A document that cannot be player 1's bindings changes nothing and returns false with the
// reason: one without a "Player0" object, or one whose keys for the essential buttons do not
// fit them (KeyFitsEssentialSlot; the keyboard is the one device sure to be there).
bool ApplyKeyMapDocument(const Json::JsonKeyConfig& document, int padCount, std::string& reason);
// Of a document ApplyKeyMapDocument took: only its pad number, against padCount pads.
void ApplyKeyMapPadIndex(const Json::JsonKeyConfig& document, int padCount);
// Writes the 28 numbers of the current bindings into the document (player 1's object).
void StoreKeyMapDocument(Json::JsonKeyConfig& document);

// Steps 0..9 configure logical buttons 0..9; steps 11..15 buttons 11, 10, 12, 13, 14; any other
// step kNoKeyConfigSlot.
int KeyConfigStepToSlot(int step);
// The name the key configuration shows for a DirectInput key code; "unknown" for codes without one.
std::string_view KeyCodeToName(int keyCode);
