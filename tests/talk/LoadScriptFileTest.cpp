// Script files through the engine's file system: the ".bin" beside a name first, names without
// a dot and dots in folder names, the byte-order mark, precompiled chunks refused (also through
// load), the mark alone, loadfile of a missing file and without a name, and the exact report of
// an error raised inside a script function.
#include "TalkScriptSupport.hpp"
#include "talk/LoadScriptFile.hpp"
#include "talk/ReportLuaError.hpp"

namespace {

class LoadScriptFileTest : public talktest::TalkScriptFixture
{
protected:
    void SetUp() override
    {
        TalkScriptFixture::SetUp();
        L = luaL_newstate();
        luaL_requiref(L, "_G", luaopen_base, 1);
        lua_pop(L, 1);
        InstallScriptFileFunctions(L);
    }
    void TearDown() override
    {
        lua_close(L);
        TalkScriptFixture::TearDown();
    }

    // Loads the path; on success runs the chunk, which sets the global `x`. Returns the load
    // status and leaves the message (or x) in `text`.
    int LoadAndRun(const std::string& path, std::string& text)
    {
        const int top = lua_gettop(L);
        const int status = LoadScriptFile(L, path);
        EXPECT_EQ(lua_gettop(L), top + 1) << "exactly one value is left";
        if (status != LUA_OK) {
            text = lua_tostring(L, -1);
            lua_pop(L, 1);
            return status;
        }
        EXPECT_EQ(lua_pcall(L, 0, 0, 0), LUA_OK);
        lua_getglobal(L, "x");
        text = lua_isstring(L, -1) ? lua_tostring(L, -1) : "(none)";
        lua_pop(L, 1);
        lua_pushnil(L);
        lua_setglobal(L, "x");
        return status;
    }

    // A precompiled chunk of `x = 'dumped'`.
    std::string Bytecode()
    {
        std::string bytes;
        luaL_loadstring(L, "x = 'dumped'");
        lua_dump(
            L,
            [](lua_State*, const void* p, std::size_t n, void* out) {
                static_cast<std::string*>(out)->append(static_cast<const char*>(p), n);
                return 0;
            },
            &bytes, 0);
        lua_pop(L, 1);
        return bytes;
    }

    lua_State* L = nullptr;
};

TEST_F(LoadScriptFileTest, CompiledNameRule)
{
    struct Row
    {
        const char* path;
        const char* compiled; // "" when there is none
    };
    const Row rows[] = {
        {"talk/script/lib.lua", "talk/script/lib.bin"},
        {"talk/script/noext", ""},
        {"talk/v1.2/script", ""},
        {"talk\\v1.2\\a.b.lua", "talk\\v1.2\\a.b.bin"},
        {"talk/v1.2\\x", ""},
        {"plain.lua", "plain.bin"},
        {".hidden", ".bin"},
    };
    for (const Row& row : rows) {
        const auto compiled = CompiledScriptName(row.path);
        EXPECT_EQ(compiled.value_or(""), row.compiled) << row.path;
    }
}

TEST_F(LoadScriptFileTest, BinFirstThenSourceWithItsMark)
{
    std::string text;
    WriteScript("talk/script/only.lua", "x = 'source'");
    EXPECT_EQ(LoadAndRun("talk/script/only.lua", text), LUA_OK);
    EXPECT_EQ(text, "source");

    // The .bin is read as it stands (no mark needed) and the source is not opened: here it
    // would not even load.
    WriteScript("talk/script/lib.lua", "x = 'source'", false);
    WriteData("talk/script/lib.bin", "x = 'bin'");
    EXPECT_EQ(LoadAndRun("talk/script/lib.lua", text), LUA_OK);
    EXPECT_EQ(text, "bin");

    // No dot in the file-name part: only the path itself; a dot in a folder name is no dot.
    WriteData("talk/v1.bin", "x = 'wrong'");
    WriteScript("talk/v1.2/script", "x = 'folder'");
    EXPECT_EQ(LoadAndRun("talk/v1.2/script", text), LUA_OK);
    EXPECT_EQ(text, "folder");
    WriteScript("talk/script/noext", "x = 'noext'");
    EXPECT_EQ(LoadAndRun("talk/script/noext", text), LUA_OK);
    EXPECT_EQ(text, "noext");
}

TEST_F(LoadScriptFileTest, RefusedFilesAndTheirMessages)
{
    std::string text;
    WriteScript("talk/script/nobom.lua", "x = 1", false);
    EXPECT_EQ(LoadAndRun("talk/script/nobom.lua", text), 7);
    EXPECT_EQ(text, "Error: talk/script/nobom.lua is not UTF-8(BOM)");

    WriteData("talk/script/short.lua", "\xEF\xBB");
    EXPECT_EQ(LoadAndRun("talk/script/short.lua", text), 7);
    EXPECT_EQ(text, "Error: talk/script/short.lua is not UTF-8(BOM)");

    EXPECT_EQ(LoadAndRun("talk/script/missing.lua", text), 7);
    EXPECT_EQ(text, "Error: cannot fopen talk/script/missing.lua: No such file or directory");

    // Lua does not check bytecode: a precompiled chunk is refused, as a .bin or behind a mark.
    WriteData("talk/script/dumped.bin", Bytecode());
    WriteScript("talk/script/dumped.lua", "x = 'source'");
    EXPECT_EQ(LoadAndRun("talk/script/dumped.lua", text), LUA_ERRSYNTAX);
    EXPECT_EQ(text, "Error: talk/script/dumped.bin is a precompiled chunk; only Lua source is loaded");
    WriteScript("talk/script/marked.lua", Bytecode());
    EXPECT_EQ(LoadAndRun("talk/script/marked.lua", text), LUA_ERRSYNTAX);
    EXPECT_EQ(text, "Error: talk/script/marked.lua is a precompiled chunk; only Lua source is loaded");

    // A syntax error names the file and line.
    WriteScript("talk/script/bad.lua", "x = = 1");
    EXPECT_EQ(LoadAndRun("talk/script/bad.lua", text), LUA_ERRSYNTAX);
    EXPECT_EQ(text, "talk/script/bad.lua:1: unexpected symbol near '='");
}

TEST_F(LoadScriptFileTest, TheMarkAloneIsAnEmptyChunk)
{
    std::string text;
    WriteScript("talk/script/empty.lua", "");
    EXPECT_EQ(LoadAndRun("talk/script/empty.lua", text), LUA_OK);
    EXPECT_EQ(text, "(none)");
}

TEST_F(LoadScriptFileTest, ScriptSideLoadersStayOnTheEngineFilesAndOnText)
{
    WriteScript("talk/script/five.lua", "return 5");
    const std::string code = R"(
        f = loadfile("talk/script/five.lua")
        five = f()
        g, missing = loadfile("talk/script/none.lua")
        h, unnamed = loadfile()
        viaDo = dofile("talk/script/five.lua")
        b, binary = load("\27Lua\83\0", "chunk", "b")
        t = load("return 7", "chunk", "t", {})()
    )";
    ASSERT_EQ(luaL_loadstring(L, code.c_str()), LUA_OK);
    ASSERT_EQ(lua_pcall(L, 0, 0, 0), LUA_OK) << lua_tostring(L, -1);
    const auto get = [&](const char* name) {
        lua_getglobal(L, name);
        std::string v = lua_isnil(L, -1) ? "nil" : (lua_isstring(L, -1) ? lua_tostring(L, -1) : "?");
        lua_pop(L, 1);
        return v;
    };
    EXPECT_EQ(get("five"), "5");
    EXPECT_EQ(get("g"), "nil");
    EXPECT_EQ(get("missing"), "Error: cannot fopen talk/script/none.lua: No such file or directory");
    EXPECT_EQ(get("h"), "nil");
    EXPECT_EQ(get("unnamed"), "Error: loadfile needs a file name");
    EXPECT_EQ(get("viaDo"), "5");
    EXPECT_EQ(get("b"), "nil");
    EXPECT_EQ(get("binary"), "attempt to load a binary chunk (mode is 't')");
    EXPECT_EQ(get("t"), "7");
}

TEST_F(LoadScriptFileTest, ReportNamesEveryLevelOfTheFailedScript)
{
    std::string source;
    for (int line = 1; line <= 9; ++line)
        source += "-- line " + std::to_string(line) + "\n";
    source += "function g(n)\n";            // 10
    for (int line = 11; line <= 14; ++line)
        source += "  n = n + 1\n";
    source += "  error('boom ' .. n)\n";    // 15
    for (int line = 16; line <= 19; ++line)
        source += "  n = n + 1\n";
    source += "end\n";                      // 20
    source += "local x = 1\n";              // 21
    source += "g(x)\n";                     // 22
    WriteScript("talk/script/trace.lua", source);

    lua_State* thread = lua_newthread(L);
    ASSERT_EQ(LoadScriptFile(thread, "talk/script/trace.lua"), LUA_OK);
    ASSERT_EQ(lua_resume(thread, nullptr, 0), LUA_ERRRUN);
    testing::internal::CaptureStdout();
    const std::string report = ReportLuaError(thread);
    const std::string printed = testing::internal::GetCapturedStdout();
    const std::string expected = "ERROR: talk/script/trace.lua:15: boom 5\n"
                                 "\n"
                                 "Backtrace:\n"
                                 "#1 <global> \"g\" (called at line 15 in function block between line 10..20 of "
                                 "talk/script/trace.lua)\n"
                                 "#2 -- (called at line 22 in talk/script/trace.lua)\n";
    EXPECT_EQ(report, expected);
    EXPECT_EQ(printed, expected + "\n");
    EXPECT_STREQ(lua_tostring(thread, -1), expected.c_str()) << "the report replaces the error value";
    lua_pop(L, 1);
}

} // namespace
