// Fuzzes compression.dat parsing (msgpack with code page 932 names): never an exception,
// never a crash, never an allocation from a forged count.
#include "brimel/file/CompressionList.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Brimel::File::CompressionList list = Brimel::File::ParseCompressionList(data, size);
    // Every record takes at least one byte of input.
    if (list.size() > size)
        __builtin_trap();
    return 0;
}
