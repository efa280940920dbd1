#include "world/cStageCamera.hpp"

cStageCamera g_StageCamera;
