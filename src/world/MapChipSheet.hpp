// The stage's map-chip sheet, queued as the stage's chips are built, with the stage music.
#pragma once

namespace Brimel::Resource {
class AsyncLoadResourceList;
}

// Queues the map-chip sheet (img/dot/mapchip/00.png into sprite sheet 8) on the stage's image
// list and starts the stage music (kind 1). The first call also clears the stage's ready flag and
// unloads sheet 8 before queueing, and so queues the sheet twice.
void LoadMapChipSheetAndStartBgm(Brimel::Resource::AsyncLoadResourceList& stageImages, bool& stageAssetsReady);

// The record of LoadMapChipSheetAndStartBgm's first call (part of the game's state,
// game/GameState.hpp).
struct MapChipSheetRecord
{
    int queued = 0;
    int started = 0;

    bool operator==(const MapChipSheetRecord&) const = default;
};

extern MapChipSheetRecord& g_MapChipSheet; // part of the game's state (game/GameState.hpp)
