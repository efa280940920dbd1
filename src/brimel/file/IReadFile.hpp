// The one interface every engine reader shares (loose file, archive window, memory, by path).
// Readers never throw: an operation on a reader that is not open returns 0, false or -1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace Brimel::File {

enum eSeekOrigin : int
{
    SeekFromStart = 0,
    SeekFromCurrent = 1,
    SeekFromEnd = 2,
};

class IReadFile
{
public:
    virtual ~IReadFile() = default;

    // Bytes actually read; a short read sets the end-of-file flag.
    virtual std::size_t Read(void* buffer, std::size_t bytes) = 0;
    // origin: 0 start, 1 current position, 2 end. Any other origin fails and leaves the position.
    // Every seek clears the end-of-file flag, failed or not.
    virtual bool Seek(std::int64_t offset, int origin) = 0;
    virtual std::int64_t GetSize() = 0;
    virtual bool IsOpen() const = 0;
    virtual bool IsValid() const = 0; // same as IsOpen in every reader
    virtual std::int64_t Tell() = 0;
    // UTF-8 path the reader was made for (the archive's path for an archive entry).
    virtual const std::string& GetPath() const = 0;
    // True when the last read returned fewer bytes than asked.
    virtual bool IsEOF() const = 0;
    virtual bool IsOnMemory() const = 0;
};

} // namespace Brimel::File
