#include "actors/collectibles/ScrollPosSet.hpp"

#include "world/cStageCamera.hpp"

#include <algorithm>

void ScrollPosSet::Action()
{
    // The placer stands in the middle of the view's top-left cell.
    cStageCamera& camera = g_StageCamera;
    camera.ScrollX = std::max(0.0f, x - 16.0f);
    camera.ScrollY = std::max(0.0f, y - 16.0f);
    camera.SavedScrollX = camera.ScrollX;
    camera.SavedScrollY = camera.ScrollY;
    camera.VelocityX = 0.0f;
    camera.VelocityY = 0.0f;
    camera.BackgroundOffsetX = -camera.ScrollX / 3.0f;
    camera.BackgroundOffsetY = -camera.ScrollY / 3.0f;
    removed = 1;
}
