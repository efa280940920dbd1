/*
 * Holds the source and output folders and runs the registered steps in order, after making the
 * staging folder under the output folder that the steps write into.
 */
#include "datagen/Generator.hpp"

#include "datagen/Steps.hpp"

#include <cstdio>
#include <filesystem>

namespace datagen {

Generator::Generator(std::string sourceFolder, std::string outFolder)
    : m_Source(std::move(sourceFolder))
    , m_Out(std::move(outFolder))
{
}

// For an output folder "out" this gives "out/data-src".
std::string Generator::StagingFolder() const { return m_Out + "/data-src"; }

bool Generator::Run()
{
    std::error_code ec;
    // Made before any step runs, since steps write into it; if it fails, no step runs.
    std::filesystem::create_directories(StagingFolder(), ec);
    if (ec) {
        std::fprintf(stderr, "datagen: cannot create %s: %s\n", StagingFolder().c_str(), ec.message().c_str());
        return false;
    }
    bool ok = true;
    for (const Step& step : AllSteps()) {
        // A failed step does not stop the rest, so one run reports every failure.
        if (!step.run(*this)) {
            std::fprintf(stderr, "datagen: step '%s' failed\n", step.name);
            ok = false;
        }
    }
    return ok;
}

} // namespace datagen
