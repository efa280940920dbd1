#include "talk/LoadScriptFile.hpp"

#include "brimel/file/SyncReadFile.hpp"
#include "platform/Streams.hpp"

#include <cerrno>
#include <cstring>

namespace {

constexpr int kFileError = LUA_ERRFILE; // 7
constexpr unsigned char kByteOrderMark[3] = {0xEF, 0xBB, 0xBF};

// Fills the buffer once, so that the first byte of the chunk can be looked at.
void FillFirstPiece(ScriptChunkSource& source)
{
    source.pending = source.file->Read(source.buffer.data(), source.buffer.size());
}

bool StartsPrecompiled(const ScriptChunkSource& source)
{
    return source.pending > 0 && source.buffer[0] == LUA_SIGNATURE[0];
}

// Replaces the chunk name (one below the top after the message is pushed) by the message.
int Fail(lua_State* L, int status)
{
    lua_replace(L, -2);
    return status;
}

int LuaLoadFile(lua_State* L)
{
    if (lua_type(L, 1) != LUA_TSTRING) {
        lua_pushnil(L);
        lua_pushliteral(L, "Error: loadfile needs a file name");
        return 2;
    }
    const std::string name = lua_tostring(L, 1);
    if (LoadScriptFile(L, name) == LUA_OK)
        return 1;
    lua_pushnil(L);
    lua_insert(L, -2);
    return 2;
}

int DoFileContinuation(lua_State* L, int, lua_KContext) { return lua_gettop(L) - 1; }

int LuaDoFile(lua_State* L)
{
    if (lua_type(L, 1) != LUA_TSTRING)
        return luaL_error(L, "Error: dofile needs a file name");
    const std::string name = lua_tostring(L, 1);
    lua_settop(L, 1);
    if (LoadScriptFile(L, name) != LUA_OK)
        return lua_error(L);
    lua_callk(L, 0, LUA_MULTRET, 0, &DoFileContinuation);
    return DoFileContinuation(L, 0, 0);
}

// load (chunk, chunkname, mode, env) with the mode always "t"; upvalue 1: the base library's load.
int LuaLoadText(lua_State* L)
{
    const int given = lua_gettop(L);
    if (given >= 3) {
        lua_pushliteral(L, "t");
        lua_replace(L, 3);
    } else {
        // An absent environment must stay absent (an explicit nil would become the chunk's _ENV).
        lua_settop(L, 2);
        lua_pushliteral(L, "t");
    }
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_insert(L, 1);
    lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
    return lua_gettop(L);
}

} // namespace

std::optional<std::string> CompiledScriptName(const std::string& path)
{
    const std::size_t slash = path.find_last_of("\\/");
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::size_t dot = path.rfind('.');
    if (dot == std::string::npos || dot < nameStart)
        return std::nullopt;
    return path.substr(0, dot) + ".bin";
}

const char* ReadScriptChunk(lua_State*, void* data, std::size_t* size)
{
    auto& source = *static_cast<ScriptChunkSource*>(data);
    if (source.pending == 0)
        source.pending = source.file->Read(source.buffer.data(), source.buffer.size());
    *size = source.pending;
    source.pending = 0;
    return *size > 0 ? source.buffer.data() : nullptr;
}

int LoadScriptFile(lua_State* L, const std::string& path)
{
    const std::string chunkName = "@" + path;
    lua_pushlstring(L, chunkName.data(), chunkName.size());

    std::optional<Brimel::File::SyncReadFile> file;
    std::string opened = path;
    if (const auto compiled = CompiledScriptName(path)) {
        file.emplace(*compiled);
        if (file->IsOpen())
            opened = *compiled;
        else
            file.reset();
    }
    if (!file) {
        errno = 0;
        platform::ClearOpenFailure();
        file.emplace(path);
        if (!file->IsOpen()) {
            // Something that is there but is no file to read (a FIFO, a device, a folder) is
            // refused with its reason; the C library's text would say it is missing.
            const std::string refusal = platform::LastOpenRefusal();
            const int error = errno != 0 ? errno : ENOENT;
            lua_pushfstring(L, "Error: cannot %s %s: %s", "fopen", path.c_str(),
                            refusal.empty() ? std::strerror(error) : refusal.c_str());
            return Fail(L, kFileError);
        }
        unsigned char mark[3] = {};
        if (file->Read(mark, 3) != 3 || std::memcmp(mark, kByteOrderMark, 3) != 0) {
            lua_pushfstring(L, "Error: %s is not %s", path.c_str(), "UTF-8(BOM)");
            return Fail(L, kFileError);
        }
    }

    ScriptChunkSource source;
    source.file = &*file;
    FillFirstPiece(source);
    if (StartsPrecompiled(source)) {
        lua_pushfstring(L, "Error: %s is a precompiled chunk; only Lua source is loaded", opened.c_str());
        return Fail(L, LUA_ERRSYNTAX);
    }
    const int status = lua_load(L, &ReadScriptChunk, &source, chunkName.c_str(), "t");
    file.reset();
    lua_replace(L, -2);
    return status;
}

void InstallScriptFileFunctions(lua_State* L)
{
    lua_pushcfunction(L, &LuaLoadFile);
    lua_setglobal(L, "loadfile");
    lua_pushcfunction(L, &LuaDoFile);
    lua_setglobal(L, "dofile");
    lua_getglobal(L, "load");
    lua_pushcclosure(L, &LuaLoadText, 1);
    lua_setglobal(L, "load");
}
