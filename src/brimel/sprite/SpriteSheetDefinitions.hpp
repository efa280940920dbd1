// The 90 fixed sprite-sheet definitions and the loaders of their four files (img/bg01.bin 2,
// img/dot.bin 65, img/system.bin 21, img/title.bin 2). A file is a stream of msgpack objects:
// version 1, the record count, then that many records. Malformed input never throws out of here.
#pragma once

#include "brimel/sprite/SpriteSheetDef.hpp"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

enum class SpriteDefFile : int
{
    Bg01 = 0,
    Dot = 1,
    System = 2,
    Title = 3,
};

struct SpriteDefFileInfo
{
    SpriteDefFile file;
    const char* path;
    int count;
};

inline constexpr std::array<SpriteDefFileInfo, 4> kSpriteDefFiles {{
    {SpriteDefFile::Bg01, "img/bg01.bin", 2},
    {SpriteDefFile::Dot, "img/dot.bin", 65},
    {SpriteDefFile::System, "img/system.bin", 21},
    {SpriteDefFile::Title, "img/title.bin", 2},
}};

inline constexpr int kSpriteDefinitionVersion = 1;

// Parts of the engine's state (EngineState.hpp).
extern std::array<SpriteSheetDef, 2>& g_Bg01SpriteDefs;
extern std::array<SpriteSheetDef, 65>& g_DotSpriteDefs;
extern std::array<SpriteSheetDef, 21>& g_SystemSpriteDefs;
extern std::array<SpriteSheetDef, 2>& g_TitleSpriteDefs;

// True when the whole file was read and every record converted. A missing, short, foreign or
// miscounted file leaves the definitions as they were; a record that fails to convert stops
// the load there (earlier records stay). Every refusal is logged with the file's name and why.
bool LoadBg01SpriteDefs();
bool LoadDotSpriteDefs();
bool LoadSystemSpriteDefs();
bool LoadTitleSpriteDefs();
bool LoadSpriteDefFile(SpriteDefFile file);

// The definition at index of a file, or null when out of range.
SpriteSheetDef* FindSpriteSheetDef(SpriteDefFile file, int index);
// Converts the bytes of a definition file into defs (count records); false as above. Exposed so
// tests can feed bytes without a file system.
bool ParseSpriteDefFile(const std::uint8_t* data, std::size_t size, SpriteSheetDef* defs, int count,
                        const std::string& nameForLog);
