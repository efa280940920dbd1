#include "world/MapChipSheet.hpp"

#include "app/cBgmManager.hpp"
#include "brimel/sprite/SpriteSheetLoaders.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"

namespace {

// The two-int record of LoadMapChipSheetAndStartBgm's first call.
struct MapChipSheetRecord
{
    int queued = 0;
    int started = 0;
};
MapChipSheetRecord g_MapChipSheetRecord;

constexpr int kMapChipSheet = 8;

} // namespace

void LoadMapChipSheetAndStartBgm(Brimel::Resource::AsyncLoadResourceList& stageImages, bool& stageAssetsReady)
{
    static constexpr const char* kMapChipImage = "img/dot/mapchip/00.png";
    CSpriteSheet* sheet = SpriteSheetAt(kMapChipSheet);
    if (g_MapChipSheetRecord.queued == 0) {
        g_MapChipSheetRecord.queued = 1;
        g_MapChipSheetRecord.started = 1;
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

void ResetMapChipSheetRecord() { g_MapChipSheetRecord = MapChipSheetRecord {}; }
