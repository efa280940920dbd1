// Reader over one loose file on disk. Owns its direct handle and closes it; knows nothing of
// archives or mounts.
#pragma once

#include "brimel/file/DirectFile.hpp"
#include "brimel/file/IReadFile.hpp"

namespace Brimel::File {

class SyncDirectReadFile final : public IReadFile
{
public:
    // Takes ownership of an open handle (null gives a reader that is not open).
    SyncDirectReadFile(Direct::Handle handle, std::string path);
    ~SyncDirectReadFile() override;
    SyncDirectReadFile(const SyncDirectReadFile&) = delete;
    SyncDirectReadFile& operator=(const SyncDirectReadFile&) = delete;

    std::size_t Read(void* buffer, std::size_t bytes) override;
    bool Seek(std::int64_t offset, int origin) override;
    std::int64_t GetSize() override;
    bool IsOpen() const override { return m_Handle != nullptr; }
    bool IsValid() const override { return IsOpen(); }
    std::int64_t Tell() override;
    const std::string& GetPath() const override { return m_Path; }
    bool IsEOF() const override { return m_EOF; }
    bool IsOnMemory() const override { return false; }

private:
    Direct::Handle m_Handle = nullptr;
    std::string m_Path;
    std::int64_t m_Size = -1; // -1 until first asked
    bool m_EOF = false;
};

} // namespace Brimel::File
