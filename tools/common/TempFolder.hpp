// A fresh temporary folder for one test or tool run, removed with everything in it afterwards.
// Shared by the tests and the tools that run the game headless.
#pragma once

#include <string>

namespace toolkit {

class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // The folder path, without a trailing separator.
    const std::string& Path() const { return m_Path; }
    // Path() + "/" + relative.
    std::string operator/(const std::string& relative) const { return m_Path + "/" + relative; }

    // Writes a file (creating parent folders); false on failure.
    bool Write(const std::string& relative, const std::string& bytes) const;
    // Reads a whole file; empty when missing.
    std::string Read(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

private:
    std::string m_Path;
};

} // namespace toolkit
