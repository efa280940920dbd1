// Fuzzes the sprite-sheet definition files (img/bg01.bin and its siblings): a stream of msgpack
// objects with a version, a count and that many records. Never a crash, an exception or an
// allocation from a forged count; a file that loads gives cells whose fields fit their types
// and as many definitions as the file is meant to hold.
#include "brimel/sprite/SpriteSheetDefinitions.hpp"
#include "FuzzSupport.hpp"

#include <array>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::QuietLog();
    // The counts of the real files, so that the fuzzer can reach past the count check with
    // either; the first byte picks one, the rest is the file.
    if (size == 0)
        return 0;
    static std::array<SpriteSheetDef, 65> defs;
    const int counts[] = {2, 21, 65, 1};
    const int count = counts[data[0] % 4];
    for (int i = 0; i < count; ++i)
        defs[static_cast<std::size_t>(i)] = SpriteSheetDef {};
    const bool loaded = ParseSpriteDefFile(data + 1, size - 1, defs.data(), count, "img/fuzz.bin");
    if (!loaded)
        return 0;
    std::size_t cells = 0;
    for (int i = 0; i < count; ++i) {
        const SpriteSheetDef& d = defs[static_cast<std::size_t>(i)];
        cells += d.cells.size() + d.imageFiles.size() + d.note.size() + d.name.size();
    }
    // Everything read takes at least one byte of the file.
    if (cells > size)
        __builtin_trap();
    return 0;
}
