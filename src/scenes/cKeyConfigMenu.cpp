#include "scenes/cKeyConfigMenu.hpp"

cKeyConfigMenu g_KeyConfigMenu;

void cKeyConfigMenu::Update() {}

void cKeyConfigMenu::Draw() {}
