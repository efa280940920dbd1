// Reader over a block of memory it does not own: the caller keeps the block alive for the
// reader's lifetime. Seeks clamp to the block instead of failing.
#pragma once

#include "brimel/file/IReadFile.hpp"

namespace Brimel::File {

class MemoryReadFile final : public IReadFile
{
public:
    MemoryReadFile(const void* data, std::uint64_t size);

    std::size_t Read(void* buffer, std::size_t bytes) override;
    bool Seek(std::int64_t offset, int origin) override;
    std::int64_t GetSize() override { return static_cast<std::int64_t>(m_Size); }
    bool IsOpen() const override { return m_Data != nullptr; }
    bool IsValid() const override { return IsOpen(); }
    std::int64_t Tell() override { return static_cast<std::int64_t>(m_Position); }
    const std::string& GetPath() const override;
    bool IsEOF() const override { return m_EOF; }
    bool IsOnMemory() const override { return true; }

private:
    bool m_EOF = false;
    const std::uint8_t* m_Data = nullptr;
    std::uint64_t m_Size = 0;
    std::uint64_t m_Position = 0;
};

} // namespace Brimel::File
