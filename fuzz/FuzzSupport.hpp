// Helpers shared by the fuzz targets: quiet output and input expansion. Header-only, since each
// target is one source file.
#pragma once

#include "platform/Log.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <sys/types.h>

namespace fuzzsupport {

// A stream that takes everything and writes nothing, without a system call.
inline std::FILE* DiscardingStream()
{
    cookie_io_functions_t discard {};
    discard.write = [](void*, const char*, std::size_t size) -> ssize_t { return static_cast<ssize_t>(size); };
    return ::fopencookie(nullptr, "w", discard);
}

// Sends the log nowhere: refused inputs log a line or more each, and writing millions of them
// would slow fuzzing down without telling anyone anything. Without a folder the log writes to
// standard error, whose stream is swapped for a sink (glibc's stderr is an ordinary variable).
// libFuzzer took its own copy of the stream at start-up and the sanitizers write to the file
// descriptor, so their reports still show.
inline void QuietLog()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    platform::Log::Enable(false);
    platform::Log::SetFolder("");
    if (std::FILE* sink = DiscardingStream())
        stderr = sink;
}

// Sends standard output nowhere in the same way: code under test that prints and flushes a report
// for every refused input would otherwise make a system call for each.
inline void QuietStdout()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    if (std::FILE* sink = DiscardingStream())
        stdout = sink;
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
            const std::size_t repeated = count * unit;
            std::string out;
            out.reserve(repeated + (size - 4 - unit));
            // The repeats are copied in doubling blocks: a one-byte unit appended 65,535 times
            // cost more than the run that reads it.
            if (count > 0)
                out.append(reinterpret_cast<const char*>(data + 4), unit);
            while (out.size() < repeated)
                out.append(out, 0, std::min(out.size(), repeated - out.size()));
            out.append(reinterpret_cast<const char*>(data + 4 + unit), size - 4 - unit);
            return out;
        }
    }
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace fuzzsupport
