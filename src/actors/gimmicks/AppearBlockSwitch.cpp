/*
 * Builds the appear switch from the shared timed-switch behaviour, configured by one row.
 */
#include "actors/gimmicks/AppearBlockSwitch.hpp"

#include "scenes/cStageScene.hpp"

namespace {

// The row links the switch to the appear blocks through the stage's appear timer.
constexpr TimedSwitchRow kAppearSwitch {
    .timer = &cStageScene::AppearTimer,
    .linkedKind = 129,
    .topMayTouch = false,
    .pressMark = {.type = 70, .alpha = 240, .scale = 0.1f, .scaleStep = 0.1f},
    .sparklesWhileCounting = false,
    .drawSparkPeriod = 3,
    .drawSpark = {.type = 1, .speed = 1.0f, .scale = 0.5f, .life = 40, .subtype = 1},
    .srcX = 128.0f,
    .overlayX = 160.0f,
    .gaugeX = 143.0f,
};

} // namespace

AppearBlockSwitch::AppearBlockSwitch() : TimedBlockSwitch(kAppearSwitch) {}
