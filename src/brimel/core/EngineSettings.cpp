/*
 * Defines the engine's settings and switches, and ResetEngineSettings restores each to its
 * starting value.
 */
#include "brimel/core/EngineSettings.hpp"

EngineSettings g_EngineSettings;
int g_TargetFps = 60;
bool g_EngineInitialized = false;
bool g_SoundEnabled = false;

void ResetEngineSettings()
{
    g_EngineSettings = EngineSettings {};
    g_TargetFps = 60;
    g_EngineInitialized = false;
    g_SoundEnabled = false;
}
