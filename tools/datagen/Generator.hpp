// The demo-data generator: each step writes one part of the data set. Steps are added here as
// the game learns to read more formats.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace datagen {

class Generator
{
public:
    Generator(std::string sourceFolder, std::string outFolder);

    // Runs every step; false when any step failed (each failure is printed).
    bool Run();

    const std::string& SourceFolder() const { return m_Source; }
    const std::string& OutFolder() const { return m_Out; }
    // The folder that is packed into data.bin (out/data-src/), and the save folder out/save/.
    std::string StagingFolder() const;

private:
    std::string m_Source;
    std::string m_Out;
};

} // namespace datagen
