// Opens files the game reads (saves, settings, data files) without blocking, and only when they
// are regular files within a size cap, so a FIFO, a device or a huge sparse file in their place
// is refused at once instead of blocking start-up or filling memory. Reads saves and settings
// whole. It never writes and never logs; callers say what the refusal means to them.
#pragma once

#include <cstddef>
#include <cstdint>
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

    // Opens path read-only; on Ok, fd is a descriptor of a regular file of at most maxBytes
    // whose reads block as usual (the caller closes it), and size is its size.
    static eResult Open(const std::string& path, std::uint64_t maxBytes, int& fd, std::uint64_t& size,
                        std::string& reason);

    // What kind of thing a file mode describes, for messages ("a FIFO", "a folder", ...).
    static const char* DescribeType(unsigned mode);

private:
    // Open without clearing the non-blocking flag it opens with.
    static eResult OpenDescriptor(const std::string& path, std::uint64_t maxBytes, int& fd, std::uint64_t& size,
                                  std::string& reason);
};

} // namespace platform
