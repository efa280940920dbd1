// Reader over one archive entry: a window [start, end) of the archive file, positions absolute
// in the archive and clamped to the window, so a read never leaves the entry.
#pragma once

#include "brimel/file/DirectFile.hpp"
#include "brimel/file/IReadFile.hpp"

namespace Brimel::File {

class SyncLimitDirectReadFile final : public IReadFile
{
public:
    // Takes ownership of the handle (null gives a reader that is not open). The handle is
    // expected to stand at the window start already.
    SyncLimitDirectReadFile(Direct::Handle handle, std::string archivePath, std::uint64_t start, std::uint64_t end);
    ~SyncLimitDirectReadFile() override;
    SyncLimitDirectReadFile(const SyncLimitDirectReadFile&) = delete;
    SyncLimitDirectReadFile& operator=(const SyncLimitDirectReadFile&) = delete;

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
    bool m_EOF = false;
    std::uint64_t m_Start = 0;
    std::uint64_t m_End = 0;
    std::uint64_t m_Current = 0;
};

} // namespace Brimel::File
