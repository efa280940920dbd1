// Filling a sprite-sheet slot: one image at once (possibly decoded behind the frames), one image
// in the background, or every image of a definition in the background with its cells derived as
// each image arrives. Images go through the shared image cache; background loads are given back
// by the load list's Finish.
#pragma once

#include "brimel/resource/AsyncLoadResourceList.hpp"
#include "brimel/sprite/CSpriteSheet.hpp"

#include <cstdint>
#include <string>

// The engine's default colour key. A loader given another key hands it to the platform as the
// transparent colour; every caller passes the default.
inline constexpr std::uint32_t kDefaultColourKey = 0;

void LoadSpriteSheet(const std::string& path, CSpriteSheet& sheet, bool bilinear,
                     std::uint32_t colorKey = kDefaultColourKey);
// As LoadSpriteSheet, but the picture decodes on another thread; the sheet's first draw or size
// query waits for it. For pictures loaded well before they are shown.
void LoadSpriteSheetInBackground(const std::string& path, CSpriteSheet& sheet, bool bilinear);
void AsyncLoadSpriteSheet(Brimel::Resource::AsyncLoadResourceList& list, const std::string& path,
                          CSpriteSheet& sheet, bool bilinear, int blendMode,
                          std::uint32_t colorKey = kDefaultColourKey);
bool AsyncLoadSpriteSheetFromDef(Brimel::Resource::AsyncLoadResourceList& list, const SpriteSheetDef& definition,
                                 CSpriteSheet& sheet, bool bilinear, int blendMode,
                                 std::uint32_t colorKey = kDefaultColourKey);
