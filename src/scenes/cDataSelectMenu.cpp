#include "scenes/cDataSelectMenu.hpp"

cDataSelectMenu g_DataSelectMenu;

void cDataSelectMenu::Update() {}

void cDataSelectMenu::Draw() {}
