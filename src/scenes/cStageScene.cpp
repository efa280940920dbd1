#include "scenes/cStageScene.hpp"

bool cStageScene::AttractDemo = false;
cStageScene g_StageScene;

void cStageScene::ResetRecord()
{
    ImageLoadList.entries.clear();
    SoundLoadList.entries.clear();
    *this = cStageScene {};
    AttractDemo = false;
}
