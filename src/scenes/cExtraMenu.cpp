#include "scenes/cExtraMenu.hpp"

cExtraMenu g_ExtraMenu;

void cExtraMenu::Update() {}
