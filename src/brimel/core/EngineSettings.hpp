// Engine-wide settings and switches that the application fills before the engine starts and
// that engine modules read (window size, frame rate, sound switch).
#pragma once

#include <cstdint>

struct EngineSettings
{
    std::uint32_t backgroundColor = 0xFF000000; // 0xAARRGGBB; red, green, blue go to the platform
    int windowWidth = 0;
    int windowHeight = 0;
    int windowScalePresetIndex = -1;
    int direct3DVersion = 1;          // kept for the settings files; the SDL renderer ignores it
    int fullScreenScalingMode = 1;
    int fullScreenResolutionMode = 0;
    bool windowed = true;
    bool waitVSync = true;
    int logicalWidth = 0;
    int logicalHeight = 0;

    bool operator==(const EngineSettings&) const = default;
};

// Parts of the engine's state (EngineState.hpp).
extern EngineSettings& g_EngineSettings;
extern int& g_TargetFps;           // frames per second: pacing rate and refresh rate
extern bool& g_EngineInitialized;  // set at the end of a successful engine start
extern bool& g_SoundEnabled;       // while clear, sound-player factories make null players
