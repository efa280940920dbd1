// The key map a save of the default bindings writes, byte for byte: player 1's object with one
// member a line, in the order of the binding table.
#pragma once

namespace testsupport {

inline constexpr const char* kDefaultKeyMapFile =
    "{\n"
    "\"Player0\":{\n"
    "\"00_PADNO\":0,\n"
    "\"01_KEYBOARDFLAG\":1,\n"
    "\"02_DECIDE\":1,\n"
    "\"03_CANCEL\":0,\n"
    "\"04_ATTACK\":2,\n"
    "\"05_DASH\":1,\n"
    "\"06_ATTACK\":8,\n"
    "\"07_MENU\":4,\n"
    "\"08_L_TRIGGER\":255,\n"
    "\"09_R_TRIGGER\":255,\n"
    "\"10_SHORTCUT01\":255,\n"
    "\"11_SHORTCUT02\":255,\n"
    "\"12_PAUSE\":255,\n"
    "\"13_KEY_UP\":200,\n"
    "\"14_KEY_DOWN\":208,\n"
    "\"15_KEY_RIGHT\":205,\n"
    "\"16_KEY_LEFT\":203,\n"
    "\"17_KEY_DECIDE\":44,\n"
    "\"18_KEY_CANCEL\":45,\n"
    "\"19_KEY_ATTACK\":44,\n"
    "\"20_KEY_DASH\":45,\n"
    "\"21_KEY_ATTACK\":46,\n"
    "\"22_KEY_MENU\":47,\n"
    "\"23_KEY_L_TRIGGER\":31,\n"
    "\"24_KEY_R_TRIGGER\":32,\n"
    "\"25_KEY_SHORTCUT01\":2,\n"
    "\"26_KEY_SHORTCUT02\":3,\n"
    "\"27_KEY_PAUSE\":1\n"
    "}\n"
    "}";

} // namespace testsupport
