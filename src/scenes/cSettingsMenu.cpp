#include "scenes/cSettingsMenu.hpp"

cSettingsMenu g_SettingsMenu;

void cSettingsMenu::Update() {}

void cSettingsMenu::Draw() {}
