// Generator step: the talk scripts and the charas' picture tables. The scripts are kept as
// readable Lua under tools/data/talk/script/ and written with the UTF-8 byte-order mark the
// game requires; the picture tables are copied as they stand. The language file says "ja" in
// the main data set and "en" in the English data folder, which the game mounts first in English.
#include "datagen/Generator.hpp"

#include "platform/SafeFileWriter.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace datagen {

bool WriteTalkScripts(Generator& g);

namespace {

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

bool WriteFile(const std::string& path, const std::string& bytes)
{
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    if (platform::SafeFileWriter::Write(path, bytes))
        return true;
    std::fprintf(stderr, "datagen: cannot write %s\n", path.c_str());
    return false;
}

bool ReadFile(const std::filesystem::path& path, std::string& out)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "datagen: cannot read %s\n", path.string().c_str());
        return false;
    }
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

} // namespace

bool WriteTalkScripts(Generator& g)
{
    namespace fs = std::filesystem;
    const fs::path source = fs::path(g.SourceFolder()) / "talk";
    const std::string staging = g.StagingFolder() + "/talk/";
    bool ok = true;
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(source, ec)) {
        if (!entry.is_regular_file())
            continue;
        const std::string relative = fs::relative(entry.path(), source).generic_string();
        const std::string extension = entry.path().extension().string();
        std::string text;
        if (extension != ".lua" && extension != ".xml")
            continue;
        if (!ReadFile(entry.path(), text)) {
            ok = false;
            continue;
        }
        if (extension == ".lua")
            text = kByteOrderMark + text;
        ok = WriteFile(staging + relative, text) && ok;
    }
    if (ec) {
        std::fprintf(stderr, "datagen: cannot list %s: %s\n", source.string().c_str(), ec.message().c_str());
        ok = false;
    }
    ok = WriteFile(staging + "script/lang.lua", std::string(kByteOrderMark) + "return \"ja\"\n") && ok;
    ok = WriteFile(g.OutFolder() + "/data_en/talk/script/lang.lua", std::string(kByteOrderMark) + "return \"en\"\n")
        && ok;
    return ok;
}

} // namespace datagen
