/*
 * Only a table row: the shared timed switch does the work. Here it uses the stage's hide timer,
 * linked kind 130 and presses from the top.
 */
#include "actors/gimmicks/HiddenBlockSwitch.hpp"

#include "scenes/cStageScene.hpp"

namespace {

constexpr TimedSwitchRow kHideSwitch {
    .timer = &cStageScene::HideTimer,
    .linkedKind = 130,
    .topMayTouch = true,
    .pressMark = {.type = 70},
    .sparklesWhileCounting = true,
    .drawSparkPeriod = 2,
    .drawSpark = {.type = 57, .speed = 3.0f, .cell = 2},
    .srcX = 192.0f,
    .overlayX = 224.0f,
    .gaugeX = 176.0f,
};

} // namespace

HiddenBlockSwitch::HiddenBlockSwitch() : TimedBlockSwitch(kHideSwitch) {}
