// Talk scripts from the engine's file system: a ".bin" beside the name first, else the source,
// which must begin with the UTF-8 byte-order mark. Only source text is ever loaded: a
// precompiled chunk is refused, because Lua does not check bytecode. Also the script state's
// replacements of the base library's loadfile, dofile and load.
#pragma once

#include <lua.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <string>

namespace Brimel::File {
class IReadFile;
}

// Loads the chunk at path and leaves exactly one value on L's stack: the loaded function
// (result 0) or an error message (any other result, a Lua status).
int LoadScriptFile(lua_State* L, const std::string& path);

// The name tried before the path: the path up to the last dot of its file-name part, then
// ".bin"; none when the file-name part has no dot.
std::optional<std::string> CompiledScriptName(const std::string& path);

// The reader handed to lua_load: the open file in 4096-byte pieces. A piece already read (to
// look at the chunk's first byte) is handed out first.
struct ScriptChunkSource
{
    Brimel::File::IReadFile* file = nullptr;
    std::array<char, 4096> buffer {};
    std::size_t pending = 0;
};
const char* ReadScriptChunk(lua_State* L, void* data, std::size_t* size);

// The globals loadfile (name) -> chunk, or nil and a message; dofile (name) -> what the chunk
// returns; load, with its mode forced to text. Installed on a state whose base library is open.
void InstallScriptFileFunctions(lua_State* L);
