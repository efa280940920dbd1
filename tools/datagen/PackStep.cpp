// The last step: packs the staging folder (out/data-src/) into the archive out/data.bin that the
// game mounts. Every earlier step writes its files into the staging folder; this step only packs.
#include "common/PackWriter.hpp"
#include "datagen/Generator.hpp"

#include <cstdio>

namespace datagen {

bool WritePackedArchive(Generator& g)
{
    std::string error;
    if (!toolkit::PackWriter::PackFolder(g.StagingFolder(), g.OutFolder() + "/data.bin", error)) {
        std::fprintf(stderr, "datagen: data.bin: %s\n", error.c_str());
        return false;
    }
    return true;
}

} // namespace datagen
