// Reader through the platform's handle-based stream API (so, once the file system is up,
// through the engine's own stream table). Used by the font-sheet loader; not an IReadFile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace platform {
struct StreamFunctions;
}

namespace Brimel {

class CReadFile
{
public:
    // path: UTF-8. Empty or not found: not open, size -1.
    explicit CReadFile(const std::string& path);
    virtual ~CReadFile();
    CReadFile(const CReadFile&) = delete;
    CReadFile& operator=(const CReadFile&) = delete;

    virtual std::size_t Read(void* buffer, std::size_t bytes);
    virtual bool Seek(std::int64_t offset, int origin);
    virtual std::int64_t GetSize() const { return m_Size; }
    virtual bool IsOpen() const { return m_Handle != nullptr; }
    virtual std::int64_t Tell() const; // -1 when not open
    virtual const std::string& GetPath() const { return m_Path; }
    virtual bool IsValid() const { return IsOpen(); }

private:
    // The table the handle came from: the handle goes back to it even if the table changes.
    const platform::StreamFunctions* m_Streams = nullptr;
    void* m_Handle = nullptr; // platform stream handle, null = none
    std::int64_t m_Size = -1;
    std::string m_Path;
};

} // namespace Brimel
