// Generator step: compiles every replay script in tools/data/replays ("W_S.txt") into the demo
// replay "txt/save_replayW_S.dat" of the staging folder, which the title's attract demo plays on
// stage W-S.
#include "common/ReplayScript.hpp"
#include "datagen/Generator.hpp"
#include "datagen/NumberedSources.hpp"

namespace datagen {

bool WriteReplays(Generator& g);

bool WriteReplays(Generator& g)
{
    return CompileNumberedSources(g, "replays", ".txt", "replay script",
                                  [&g](const std::string& source, const std::string& stem, std::string& error) {
                                      return toolkit::CompileReplayScriptFile(
                                          source, g.StagingFolder() + "/txt/save_replay" + stem + ".dat", error);
                                  });
}

} // namespace datagen
