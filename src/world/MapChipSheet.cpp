/*
 * Queues the stage's map-chip image into its sprite sheet and starts the stage music, with a
 * shared record marking the first call.
 */
#include "world/MapChipSheet.hpp"

#include "app/cBgmManager.hpp"
#include "brimel/sprite/SpriteSheetLoaders.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"

namespace {

constexpr int kMapChipSheet = 8;

} // namespace

void LoadMapChipSheetAndStartBgm(Brimel::Resource::AsyncLoadResourceList& stageImages, bool& stageAssetsReady)
{
    static constexpr const char* kMapChipImage = "img/dot/mapchip/00.png";
    CSpriteSheet* sheet = SpriteSheetAt(kMapChipSheet);
    MapChipSheetRecord& record = g_MapChipSheet;
    // Runs only while the record's queued is 0, so later calls skip the unload and leave
    // stageAssetsReady as it is.
    if (record.queued == 0) {
        record.queued = 1;
        record.started = 1;
        stageAssetsReady = false;
        if (sheet) {
            sheet->Unload();
            AsyncLoadSpriteSheet(stageImages, kMapChipImage, *sheet, false, 1);
        }
    }
    if (sheet)
        AsyncLoadSpriteSheet(stageImages, kMapChipImage, *sheet, false, 1);
    cBgmManager::Play(1);
}
