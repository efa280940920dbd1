// Writes the seed corpus of the fuzz targets: small valid inputs of each format, made by the
// project's own writers and from the demo data's sources, one folder per target. libFuzzer reads
// them beside each target's own corpus, so mutation starts from real files and gets past the
// first checks at once; for Ogg Vorbis and the talk scripts, whose inputs cost the most, that is
// where the time should go. Nothing here is committed: scripts/fuzz.sh runs this before fuzzing.
//
//   fuzz_seeds <demo data sources (tools/data)> <output folder>
#include "app/GlobalSaveData.hpp"
#include "brimel/EngineState.hpp"
#include "brimel/input/InputDevices.hpp"
#include "brimel/json/JsonKeyConfig.hpp"
#include "brimel/sprite/SpriteSheetDef.hpp"
#include "common/CompressionListWriter.hpp"
#include "common/JqvWriter.hpp"
#include "common/OggWriter.hpp"
#include "common/PackWriter.hpp"
#include "common/PngWriter.hpp"
#include "common/ReplayFileWriter.hpp"
#include "common/ReplayScript.hpp"
#include "common/SpriteDefWriter.hpp"
#include "common/StageCompiler.hpp"
#include "common/StageFileWriter.hpp"
#include "common/TgaWriter.hpp"
#include "common/WavWriter.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "scenes/KeyBindings.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

class SeedFolder
{
public:
    explicit SeedFolder(fs::path root)
        : m_Root(std::move(root))
    {
    }

    void Put(const std::string& target, const std::string& name, const std::string& bytes)
    {
        const fs::path folder = m_Root / target;
        std::error_code ec;
        fs::create_directories(folder, ec);
        std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", (folder / name).string().c_str());
            m_Failed = true;
        }
    }

    bool Failed() const { return m_Failed; }

private:
    fs::path m_Root;
    bool m_Failed = false;
};

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> FilesIn(const fs::path& folder, const std::string& extension)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::int16_t> Tone(int frames, int channels, int step)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>((static_cast<int>(i) * step) % 12000 - 6000);
    return samples;
}

void OggSeeds(SeedFolder& out)
{
    out.Put("fuzz_ogg", "mono_8000", toolkit::EncodeOgg(Tone(200, 1, 37), 1, 8000, {}, -0.1f));
    out.Put("fuzz_ogg", "stereo_loop",
            toolkit::EncodeOgg(Tone(600, 2, 53), 2, 22050, {"LOOPSTART=50", "LOOPLENGTH=300"}, -0.1f));
    out.Put("fuzz_ogg", "loop_start_only", toolkit::EncodeOgg(Tone(300, 2, 11), 2, 44100, {"LOOPSTART=10"}, -0.1f));
    out.Put("fuzz_ogg", "loop_length_only",
            toolkit::EncodeOgg(Tone(300, 1, 7), 1, 11025, {"LOOPLENGTH=100", "TITLE=seed"}, -0.1f));
    out.Put("fuzz_ogg", "no_frames", toolkit::EncodeOgg({}, 1, 22050, {}, -0.1f));
    // Three files put together, each stream in its own channels and rate. The reader hands
    // libvorbisfile one stream at a time, so a later stream that fails to parse no longer runs
    // into libvorbisfile's leak of the streams before it (fuzz_ogg.lsan).
    out.Put("fuzz_ogg", "chained",
            toolkit::EncodeOgg(Tone(200, 1, 37), 1, 8000, {"LOOPSTART=20"}, -0.1f, 1)
                + toolkit::EncodeOgg(Tone(300, 2, 53), 2, 22050, {}, -0.1f, 2)
                + toolkit::EncodeOgg(Tone(200, 1, 11), 1, 11025, {}, -0.1f, 3));
}

// A talk script as the data generator writes it (with its byte-order mark) is the source form;
// the first byte of an input picks the form.
void ScriptSeeds(SeedFolder& out, const fs::path& data)
{
    for (const fs::path& file : FilesIn(data / "talk" / "script", ".lua")) {
        const std::string text = ReadText(file);
        const std::string name = file.stem().string();
        out.Put("fuzz_talk_script_loader", name + "_source", std::string(1, '\0') + kByteOrderMark + text);
        out.Put("fuzz_talk_script_loader", name + "_as_bin", std::string(1, '\1') + text);
    }
}

// The talk mark-up of the demo script's messages: every double-quoted string in it, after four
// bytes of layout settings, once for the revealed layout and once for the plain one.
void MarkupSeeds(SeedFolder& out, const fs::path& data)
{
    std::set<std::string> texts;
    for (const fs::path& file : FilesIn(data / "talk" / "script", ".lua")) {
        const std::string script = ReadText(file);
        for (std::size_t open = script.find('"'); open != std::string::npos;) {
            const std::size_t close = script.find('"', open + 1);
            if (close == std::string::npos)
                break;
            if (close - open > 3)
                texts.insert(script.substr(open + 1, close - open - 1));
            open = script.find('"', close + 1);
        }
    }
    int n = 0;
    for (const std::string& text : texts) {
        out.Put("fuzz_talk_markup", "message_" + std::to_string(n), std::string("\x08\x03\x10\x50", 4) + text);
        out.Put("fuzz_talk_markup", "plain_" + std::to_string(n++), std::string("\x08\x83\x10\x50", 4) + text);
    }
}

void CharaTableSeeds(SeedFolder& out, const fs::path& data)
{
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(data / "talk" / "chara", ec)) {
        if (!entry.is_directory())
            continue;
        const std::string setting = ReadText(entry.path() / "setting.xml");
        const std::string old = ReadText(entry.path() / "old_setting.xml");
        out.Put("fuzz_talk_chara_table", entry.path().filename().string(), setting + std::string(1, '\0') + old);
    }
}

// Every demo stage, each map's chips cut to its top-left corner. The reader takes every chip the
// same way and the placement looks at none, so a whole grid (about half of a stage's bytes) only
// made each run longer; the objects, every gimmick of the demo stages, stay as they are.
void StageSeeds(SeedFolder& out, const fs::path& data)
{
    constexpr std::int32_t kColumnsKept = 8;
    constexpr std::int32_t kRowsKept = 6;
    for (const fs::path& file : FilesIn(data / "stages", ".stage")) {
        toolkit::StageDocument stage;
        std::string error;
        if (!toolkit::CompileStageSource(ReadText(file), file.filename().string(), stage, error)) {
            std::fprintf(stderr, "fuzz_seeds: %s\n", error.c_str());
            continue;
        }
        for (toolkit::StageMapSource& map : stage.maps) {
            const std::int32_t columns = std::min(map.columns, kColumnsKept);
            const std::int32_t rows = std::min(map.rows, kRowsKept);
            std::vector<std::int32_t> chips;
            for (std::int32_t row = 0; row < rows; ++row)
                for (std::int32_t column = 0; column < columns; ++column)
                    chips.push_back(map.chips[static_cast<std::size_t>(row) * static_cast<std::size_t>(map.columns)
                                              + static_cast<std::size_t>(column)]);
            map.columns = columns;
            map.rows = rows;
            map.chips = std::move(chips);
        }
        out.Put("fuzz_stage_file", file.stem().string(), toolkit::EncodeStageFile(stage));
    }
}

// The demo replays cut to their first frames: a whole replay is 86,400 values.
void ReplaySeeds(SeedFolder& out, const fs::path& data)
{
    int n = 0;
    for (const fs::path& file : FilesIn(data / "replays", ".txt")) {
        toolkit::ReplayDocument replay;
        std::string error;
        if (!toolkit::CompileReplayScript(ReadText(file), file.filename().string(), replay, error))
            continue;
        for (auto& channel : replay.channels)
            channel.resize(std::min<std::size_t>(channel.size(), 24));
        out.Put("fuzz_replay_file", file.stem().string(), toolkit::EncodeReplayFile(replay));
        if (++n == 3)
            break;
    }
    toolkit::ReplayDocument empty;
    empty.channels.resize(toolkit::kReplayChannels);
    out.Put("fuzz_replay_file", "empty_channels", toolkit::EncodeReplayFile(empty));
}

void ArchiveSeeds(SeedFolder& out)
{
    toolkit::PackWriter pack;
    pack.Add("img/dot.bin", std::string("\x01\x02\x03\x04", 4));
    pack.Add("txt/readme.txt", std::string("seed"));
    pack.Add("sound/empty.ogg", std::string());
    const std::vector<std::uint8_t> bytes = pack.Build();
    out.Put("fuzz_pack_toc", "three_entries", std::string(bytes.begin(), bytes.end()));
    const std::vector<std::uint8_t> none = toolkit::PackWriter().Build();
    out.Put("fuzz_pack_toc", "no_entries", std::string(none.begin(), none.end()));

    toolkit::CompressionListWriter list;
    list.Add("img/dot.bin", 1, 2);
    list.Add("txt/\xE3\x81\x82.txt", 0, 0); // a name with a double-byte character
    list.Add("sound/bgm.ogg", 4096, 1024);
    const std::vector<std::uint8_t> listBytes = list.Build();
    out.Put("fuzz_compression_list", "three_records", std::string(listBytes.begin(), listBytes.end()));
}

void PictureAndSoundSeeds(SeedFolder& out)
{
    platform::Bitmap bitmap;
    bitmap.width = 3;
    bitmap.height = 2;
    bitmap.pixels = {0xFF000000u, 0xFFFF0000u, 0x8000FF00u, 0x000000FFu, 0xFFFFFFFFu, 0x40404040u};
    out.Put("fuzz_image", "rgba.png", toolkit::EncodePng(bitmap));
    out.Put("fuzz_image", "palette.png", toolkit::EncodePalettePng(bitmap));
    out.Put("fuzz_image", "rle.tga", toolkit::EncodeTga(bitmap.width, bitmap.height, bitmap.pixels, true));
    out.Put("fuzz_image", "raw.tga", toolkit::EncodeTga(bitmap.width, bitmap.height, bitmap.pixels, false));

    out.Put("fuzz_wav", "mono16", toolkit::EncodeWav(Tone(40, 1, 101), 1, 22050));
    out.Put("fuzz_wav", "stereo16", toolkit::EncodeWav(Tone(40, 2, 103), 2, 44100));
    out.Put("fuzz_wav", "mono8", toolkit::EncodeWavOfFormat(1, 1, 11025, 8, std::string("\x80\x90\xA0\x70\x60", 5)));

    toolkit::JqvFont font;
    font.size = 16;
    font.pageCount = 1;
    font.glyphs.push_back({'A', 0, 1, 9, 0, 0, 0, 10, 16});
    font.glyphs.push_back({0x3042, 0, 0, 16, 0, 10, 0, 26, 16});
    font.glyphs.push_back({' ', toolkit::kJqvNoPage, 0, 5, 0, 0, 0, 0, 0});
    out.Put("fuzz_font_sheet", "three_glyphs", toolkit::EncodeJqv(font));

    // The target's first byte picks how many definitions the file holds: 3 is one, 0 is two.
    SpriteSheetDef def;
    def.name = "seed";
    def.imageFiles = {"img/seed.png"};
    def.cells.push_back({0, 0, 16, 16, 0, 0, 16, 16, 0, 0});
    def.cells.push_back({16, 0, 8, 12, 4, 2, 16, 16, 0, 7});
    out.Put("fuzz_sprite_defs", "one_definition", std::string(1, '\3') + toolkit::BuildSpriteDefFile({def}));
    out.Put("fuzz_sprite_defs", "two_definitions", std::string(1, '\0') + toolkit::BuildSpriteDefFile({def, def}));

    out.Put("fuzz_loop_text", "ascii", "LOOPSTART=4410\r\nLOOPLENGTH=88200\r\n");
    out.Put("fuzz_loop_text", "utf8_bom", std::string(kByteOrderMark) + "LOOPSTART=0\nLOOPEND=1000\n");
    std::string utf16 = "\xFF\xFE";
    for (const char c : std::string("LOOPSTART=10\r\nLOOPLENGTH=20\r\n")) {
        utf16.push_back(c);
        utf16.push_back('\0');
    }
    out.Put("fuzz_loop_text", "utf16le_bom", utf16);
}

void SettingsSeeds(SeedFolder& out)
{
    // The settings file only: the save file is half a megabyte even when empty.
    out.Put("fuzz_save_files", "global_defaults", GlobalSaveData().Encode());

    // The key map the game writes for its default bindings (which ask the platform for pads).
    if (!platform::headless::InstallHeadless().HeadlessSystemPart().Start(platform::WindowSettings {}))
        return;
    ResetEngineState();
    SetDefaultKeyConfig();
    Json::JsonKeyConfig config;
    StoreKeyMapDocument(config);
    std::string keyMap;
    config.Serialize(keyMap);
    out.Put("fuzz_key_map", "defaults.json", keyMap);
    out.Put("fuzz_json", "key_map_defaults.json", keyMap);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_seeds <demo data sources> <output folder>\n");
        return 2;
    }
    const fs::path data = argv[1];
    SeedFolder out {fs::path(argv[2])};
    OggSeeds(out);
    ScriptSeeds(out, data);
    MarkupSeeds(out, data);
    CharaTableSeeds(out, data);
    StageSeeds(out, data);
    ReplaySeeds(out, data);
    ArchiveSeeds(out);
    PictureAndSoundSeeds(out);
    SettingsSeeds(out);
    return out.Failed() ? 1 : 0;
}
