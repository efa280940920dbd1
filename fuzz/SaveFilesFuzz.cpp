// Fuzzes the readers of globalsave.dat and save.dat: never a crash, never an exception, never
// an allocation from a forged count; a global save that converts encodes back to bytes that
// convert to the same record. (The save record's own round trip is a unit test: encoding its
// megabytes of tables would slow every run down too much.)
#include "app/GlobalSaveData.hpp"
#include "app/SaveData.hpp"

#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    GlobalSaveData global;
    if (global.Decode(data, size, error) == eSaveLoadResult::Loaded) {
        global.Normalise();
        const std::string encoded = global.Encode();
        GlobalSaveData again;
        const auto* bytes = reinterpret_cast<const unsigned char*>(encoded.data());
        if (again.Decode(bytes, encoded.size(), error) != eSaveLoadResult::Loaded || !(again == global))
            __builtin_trap();
    }

    // One record serves every run (a failed conversion may leave it partly filled, which later
    // runs do not mind).
    static const std::unique_ptr<SaveData> save = std::make_unique<SaveData>();
    const eSaveLoadResult result = save->Decode(data, size, error);
    if (result != eSaveLoadResult::Loaded && error.empty())
        __builtin_trap(); // every refusal says why, for the log
    return 0;
}
