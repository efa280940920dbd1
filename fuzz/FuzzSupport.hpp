// Helpers shared by the fuzz targets: a quiet log and input expansion. Header-only, since each
// target is one source file.
#pragma once

#include "platform/Log.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace fuzzsupport {

// Sends the log to /dev/null: refused inputs log a line each, and writing millions of them to
// standard error would slow fuzzing down without telling anyone anything. The log keeps its
// file open, so the folder that led it there is removed at once and nothing is left behind.
inline void QuietLog()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const char* base = std::getenv("TMPDIR");
    std::string folder = std::string(base && *base ? base : "/tmp") + "/fuzz-log-XXXXXX";
    if (!::mkdtemp(folder.data()))
        return;
    const std::string log = folder + "/Log.txt";
    if (::symlink("/dev/null", log.c_str()) == 0) {
        platform::Log::SetFolder(folder);
        platform::Log::Enable(true);
        platform::Log::Write("fuzzing: the log goes to /dev/null");
        ::unlink(log.c_str());
    }
    ::rmdir(folder.c_str());
}

// Small inputs that stand for large ones, so the fuzzer reaches deep nesting and long runs
// without mutating megabytes: an input starting with 0xFF, a 16-bit little-endian count n, a
// unit length u and u bytes of unit is the unit n times followed by the rest of the input.
// Anything else is itself. The repeated part is cut to at most maxBytes.
inline std::string Expand(const std::uint8_t* data, std::size_t size, std::size_t maxBytes)
{
    if (size >= 4 && data[0] == 0xFF) {
        const std::size_t unit = data[3];
        const std::size_t count = std::min<std::size_t>(data[1] | (std::size_t {data[2]} << 8), unit ? maxBytes / unit : 0);
        if (size >= 4 + unit && unit > 0) {
            std::string out;
            out.reserve(count * unit + size);
            for (std::size_t i = 0; i < count; ++i)
                out.append(reinterpret_cast<const char*>(data + 4), unit);
            out.append(reinterpret_cast<const char*>(data + 4 + unit), size - 4 - unit);
            return out;
        }
    }
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace fuzzsupport
