/*
 * Defines the one camera record that the header declares extern.
 */
#include "scenes/cStageCamera.hpp"

cStageCamera g_StageCamera;
