#include "datagen/Steps.hpp"

#include "datagen/Generator.hpp"

#include <array>
#include <filesystem>

namespace datagen {

// Each step's entry point. Add a declaration and a row below for a new step.
bool WriteSaveFolder(Generator& g);
bool WriteFonts(Generator& g);
bool WriteArt(Generator& g);
bool WriteButtonGlyphSheets(Generator& g);
bool WriteTalkArt(Generator& g);
bool WriteTalkScripts(Generator& g);
bool WriteTalkCharaArt(Generator& g);
bool WriteSounds(Generator& g);
bool WriteStages(Generator& g);
bool WriteReplays(Generator& g);
bool WritePackedArchive(Generator& g);

namespace {
constexpr std::array kSteps {
    Step {"save folder", &WriteSaveFolder},
    Step {"fonts", &WriteFonts},
    Step {"sounds", &WriteSounds},
    Step {"stages", &WriteStages},
    Step {"attract-demo replays", &WriteReplays},
    Step {"sprite art and definitions", &WriteArt},
    // Paints the key and pad pictures into the cells that the sprite-sheet definitions written
    // above give slots 324 and 325, so it runs after every image step.
    Step {"button glyph sheets", &WriteButtonGlyphSheets},
    Step {"talk pictures", &WriteTalkArt},
    Step {"talk scripts and picture tables", &WriteTalkScripts},
    Step {"talk chara pictures", &WriteTalkCharaArt},
    Step {"pack data.bin", &WritePackedArchive}, // keep last: packs what the steps above wrote
};
} // namespace

const Step* AllStepsBegin() { return kSteps.data(); }
const Step* AllStepsEnd() { return kSteps.data() + kSteps.size(); }

// The game creates its save folder itself; making it here too lets a first run from the build
// folder write its log before anything else.
bool WriteSaveFolder(Generator& g)
{
    std::error_code ec;
    std::filesystem::create_directories(g.OutFolder() + "/save", ec);
    return !ec;
}

} // namespace datagen
