#include "scenes/cStageSelectScene.hpp"

cStageSelectScene g_StageSelectScene;

void cStageSelectScene::Enter() {}
