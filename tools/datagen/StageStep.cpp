// Generator step: compiles every stage source in tools/data/stages ("W_S.stage") into the
// stage file "stage/W_S.dsm" of the staging folder.
#include "common/StageCompiler.hpp"
#include "datagen/Generator.hpp"
#include "datagen/NumberedSources.hpp"

namespace datagen {

bool WriteStages(Generator& g);

bool WriteStages(Generator& g)
{
    return CompileNumberedSources(g, "stages", ".stage", "stage source",
                                  [&g](const std::string& source, const std::string& stem, std::string& error) {
                                      return toolkit::CompileStageFile(source, g.StagingFolder() + "/stage/" + stem + ".dsm",
                                                                       error);
                                  });
}

} // namespace datagen
