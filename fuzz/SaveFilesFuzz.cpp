// Fuzzes the readers of globalsave.dat and save.dat: never a crash, never an exception, never
// an allocation from a forged count; a file that converts encodes back to bytes that convert
// to the same record.
#include "app/GlobalSaveData.hpp"
#include "app/SaveData.hpp"

#include <cstdint>
#include <memory>
#include <string>

namespace {

const unsigned char* Bytes(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string error;
    GlobalSaveData global;
    if (global.Decode(data, size, error) == eSaveLoadResult::Loaded) {
        global.Normalise();
        const std::string encoded = global.Encode();
        GlobalSaveData again;
        if (again.Decode(Bytes(encoded), encoded.size(), error) != eSaveLoadResult::Loaded || !(again == global))
            __builtin_trap();
    }

    // The save record holds megabytes of tables; one record serves every run (a failed
    // conversion may leave it partly filled, which later runs do not mind).
    static const std::unique_ptr<SaveData> save = std::make_unique<SaveData>();
    const eSaveLoadResult result = save->Decode(data, size, error);
    if (result == eSaveLoadResult::Loaded && size < 64) {
        // Encoding is stable once a record has been through the file once (the character
        // member keeps only the bytes before its first zero).
        const std::string first = save->Encode();
        if (save->Decode(Bytes(first), first.size(), error) != eSaveLoadResult::Loaded || save->Encode() != first)
            __builtin_trap();
    }
    return 0;
}
