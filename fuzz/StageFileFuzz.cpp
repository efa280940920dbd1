// Fuzzes the stage file reader and the placement of what it read: never a crash, an exception
// or an allocation from a forged count; a refused file leaves the model as it was and says why;
// the objects of an accepted map 0 are made by the factory whatever their numbers.
#include "FuzzSupport.hpp"
#include "game/GameLayer.hpp"
#include "world/CStageInfo.hpp"
#include "world/CharacterManager.hpp"
#include "world/cStageWorld.hpp"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::QuietLog();
    static const bool pools = [] {
        BuildObjectPools();
        return true;
    }();
    (void)pools;

    CStageInfo info;
    info.model.str2 = "unchanged";
    if (!info.LoadFromMemory(data, size, "fuzz")) {
        if (info.model.str2 != "unchanged" || !info.model.maps.empty() || info.LastError().empty())
            __builtin_trap();
        return 0;
    }
    if (const CMapModel* map = info.FindMap(0)) {
        g_StageWorld.PlaceObjects(*map);
        g_CharacterManager.objects.clear();
        g_CharacterManager.current = nullptr;
    }
    return 0;
}
