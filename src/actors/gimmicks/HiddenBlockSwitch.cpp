#include "actors/gimmicks/HiddenBlockSwitch.hpp"

#include "scenes/cStageScene.hpp"

namespace {

constexpr TimedSwitchRow kHideSwitch {
    .timer = &cStageScene::HideTimer,
    .linkedKind = 130,
    .topMayTouch = true,
    .pressMark = {.kind = EffectKind::kShockRing},
    .sparklesWhileCounting = true,
    .drawSparkPeriod = 2,
    .drawSpark = {.kind = EffectKind::kInert57, .speed = 3.0f, .cell = 2},
    .srcX = 192.0f,
    .overlayX = 224.0f,
    .gaugeX = 176.0f,
};

} // namespace

HiddenBlockSwitch::HiddenBlockSwitch() : TimedBlockSwitch(kHideSwitch) {}
