/*
 * Builds the report from the error value on top of the Lua stack and a walk over its stack levels.
 * It swaps the report in for that value, then echoes it to standard output and to the log.
 */
#include "talk/ReportLuaError.hpp"

#include "platform/Log.hpp"

#include <cstdio>

std::string ReportLuaError(lua_State* L)
{
    std::string report = "ERROR: ";
    // Only strings and numbers are converted; any other error value, such as a table or nil,
    // leaves nothing after "ERROR: ".
    if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER)
        report += lua_tostring(L, -1);
    report += "\n\nBacktrace:\n";

    lua_Debug ar {};
    // Starts at level 1, above the function running now, and ends at the first level that
    // lua_getstack cannot fill.
    for (int level = 1; lua_getstack(L, level, &ar); ++level) {
        lua_getinfo(L, "Sln", &ar);
        // Appended piece by piece: GCC 12 warns (-Wrestrict) on a chain of string + at -O2.
        report += '#';
        report += std::to_string(level);
        report += ' ';
        if (ar.name) {
            report += '<';
            report += ar.namewhat;
            report += "> \"";
            report += ar.name;
            report += '"';
        } else {
            report += "--";
        }
        report += " (called";
        // Lua gives no current line for some levels, such as C functions, so that part is left
        // out.
        if (ar.currentline > 0) {
            report += " at line ";
            report += std::to_string(ar.currentline);
        }
        report += " in ";
        // linedefined is 0 for a main chunk and -1 for a C function; neither gets a line range.
        if (ar.linedefined > 0) {
            report += "function block between line ";
            report += std::to_string(ar.linedefined);
            report += "..";
            report += std::to_string(ar.lastlinedefined);
            report += " of ";
        }
        report += ar.short_src;
        report += ")\n";
    }

    lua_pop(L, 1);
    lua_pushlstring(L, report.data(), report.size());

    std::fputs(report.c_str(), stdout);
    std::fputs("\n", stdout);
    std::fflush(stdout);
    // The log is read line by line: one entry per line of the report.
    std::size_t start = 0;
    while (start < report.size()) {
        std::size_t end = report.find('\n', start);
        if (end == std::string::npos)
            end = report.size();
        // Empty lines, such as the blank line after the message, are not logged.
        if (end > start)
            platform::Log::Write("talk script: " + report.substr(start, end - start));
        start = end + 1;
    }
    return report;
}
