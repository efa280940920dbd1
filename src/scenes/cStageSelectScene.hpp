// The stage-select scene (the hub between stages). One static object. The stage scene hands
// over to it when it leaves a stage; entering it is the stage select's own code and does
// nothing until that lands.
#pragma once

class cStageSelectScene
{
public:
    void Enter(); // starts the scene (empty until the stage select lands)
};

extern cStageSelectScene g_StageSelectScene;
