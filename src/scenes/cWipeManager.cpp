#include "scenes/cWipeManager.hpp"

cWipeManager g_WipeManager;

void cWipeManager::WipeSet(std::int32_t pattern)
{
    Counter = 0;
    WipeX = 0.0f;
    WipeY = 0.0f;
    Alpha = 255;
    Pattern = pattern;
}

void cWipeManager::FadeIn()
{
    const std::int32_t previous = Pattern;
    WipeSet(WipePaternNum::None);
    switch (previous) {
    case 7: case 8: case 10: case 12: case 14: case 15: case 17:
        Pattern = WipePaternNum::NoneWhite;
        break;
    default:
        break;
    }
}

void cWipeManager::Draw()
{
    // The patterns' drawing is added with the effects; until then the counter still runs.
    ++Counter;
}
