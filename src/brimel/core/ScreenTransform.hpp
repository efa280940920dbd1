// Mapping of the logical screen onto the window: scale and letterbox bars. Written by
// ApplyWindowScale, read by the draw queue's vertex code and by PresentFrame.
#pragma once

#include <cstdint>
#include <vector>

// Parts of the engine's state (EngineState.hpp).
extern std::vector<int>& g_WindowScalePresets; // preset logical widths; 0 = the logical width
extern double& g_ContentScale;                 // logical width / preset width
extern double& g_WindowScale;                  // window pixels per logical pixel
extern float& g_LetterboxX;                    // bar widths in window pixels
extern float& g_LetterboxY;
extern std::uint32_t& g_LetterboxColor;

// Picks the window-scale preset (an index past the presets means none) and recomputes the
// scale and bars from g_EngineSettings' logical and window sizes.
void ApplyWindowScale(int presetIndex);
