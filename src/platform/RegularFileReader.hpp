// Reads a file the game keeps in its save folder (saves, settings) whole. The file is opened
// without blocking and read only when it is a regular file within a size cap, so a FIFO, a
// device or a huge sparse file in its place is refused at once instead of blocking start-up or
// filling memory. It never writes and never logs; callers say what the refusal means to them.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

class RegularFileReader
{
public:
    enum class eResult
    {
        Ok,
        Missing, // no file (or no folder) at that path
        Refused, // something is there but cannot be read as a file of ours; reason says why
    };

    // Reads path into bytes. reason is a short phrase such as "not a regular file (a FIFO)".
    static eResult Read(const std::string& path, std::size_t maxBytes, std::string& bytes, std::string& reason);

    // What kind of thing a file mode describes, for messages ("a FIFO", "a folder", ...).
    static const char* DescribeType(unsigned mode);
};

} // namespace platform
