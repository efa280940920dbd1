// Fuzzes the talk script loader: the input is served from memory as a script's ".bin" or as its
// source (the first byte picks), loaded into a fresh state with the loader and the script-side
// load functions installed, and a failed load is turned into the player's report. The chunk is
// never run: the loader is what is tested, and a script may loop for ever.
#include "FuzzSupport.hpp"
#include "brimel/file/MemoryFileRegistry.hpp"
#include "talk/LoadScriptFile.hpp"
#include "talk/ReportLuaError.hpp"

#include <cstdlib>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    // A refused script's report goes to standard output and the log, once per input.
    fuzzsupport::QuietStdout();
    fuzzsupport::QuietLog();
    const bool compiled = data[0] & 1;
    const std::vector<std::uint8_t> body(data + 1, data + size);
    const char* name = compiled ? "fuzz/script.bin" : "fuzz/script.lua";
    Brimel::File::RegisterMemoryFile(name, body.data(), body.size());

    lua_State* L = luaL_newstate();
    luaL_requiref(L, "_G", luaopen_base, 1);
    lua_pop(L, 1);
    InstallScriptFileFunctions(L);
    const int status = LoadScriptFile(L, "fuzz/script.lua");
    if (lua_gettop(L) != 1)
        std::abort(); // exactly one value, whatever happened
    if (status == LUA_OK) {
        if (!lua_isfunction(L, -1))
            std::abort();
    } else {
        if (!lua_isstring(L, -1))
            std::abort();
        ReportLuaError(L);
    }
    // The same file through the script-side loader.
    lua_settop(L, 0);
    lua_getglobal(L, "loadfile");
    lua_pushstring(L, "fuzz/script.lua");
    if (lua_pcall(L, 1, 2, 0) != LUA_OK)
        std::abort(); // loadfile reports by its results, never by raising
    lua_close(L);
    Brimel::File::UnregisterMemoryFile(name);
    return 0;
}
