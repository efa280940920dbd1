/*
 * Derives the window scale, letterbox bars and content scale from g_EngineSettings' logical and
 * window sizes and the chosen preset's width.
 */
#include "brimel/core/ScreenTransform.hpp"

#include "brimel/core/EngineSettings.hpp"

#include <algorithm>

void ApplyWindowScale(int presetIndex)
{
    EngineSettings& s = g_EngineSettings;
    int presetWidth = s.logicalWidth;
    // An index out of range clears the selection, so the content scale falls back to 1.0.
    if (presetIndex >= 0 && static_cast<std::size_t>(presetIndex) < g_WindowScalePresets.size()) {
        s.windowScalePresetIndex = presetIndex;
        if (g_WindowScalePresets[presetIndex] != 0)
            presetWidth = g_WindowScalePresets[presetIndex];
    } else {
        s.windowScalePresetIndex = -1;
    }

    // If the logical size is zero and differs from the window size, the scale and bars keep their
    // previous values.
    if (s.logicalWidth == s.windowWidth && s.logicalHeight == s.windowHeight) {
        g_WindowScale = 1.0;
        g_LetterboxX = 0.0f;
        g_LetterboxY = 0.0f;
    } else if (s.logicalWidth > 0 && s.logicalHeight > 0) {
        const double sx = static_cast<double>(s.windowWidth) / s.logicalWidth;
        const double sy = static_cast<double>(s.windowHeight) / s.logicalHeight;
        g_WindowScale = std::min(sx, sy);
        // For a 320x240 logical screen in a 1280x720 window, sx is 4 and sy is 3, so the scale is
        // 3 and the left and right bars are each (1280 - 960) / 2 = 160 pixels.
        if (sx > sy) {
            g_LetterboxX = static_cast<float>((s.windowWidth - g_WindowScale * s.logicalWidth) * 0.5);
            g_LetterboxY = 0.0f;
        } else {
            g_LetterboxY = static_cast<float>((s.windowHeight - g_WindowScale * s.logicalHeight) * 0.5);
            g_LetterboxX = 0.0f;
        }
    }
    // A zero preset width would divide by zero: the logical width stands in for it.
    g_ContentScale = presetWidth > 0 ? static_cast<double>(s.logicalWidth) / presetWidth : 1.0;
}
