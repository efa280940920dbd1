// The reader game code makes by path: finds the file through the engine's file system
// (archives, folders, plain path) and forwards to the reader it found. Owns that reader.
#pragma once

#include "brimel/file/IReadFile.hpp"

#include <memory>
#include <vector>

namespace Brimel::File {

class SyncReadFile final : public IReadFile
{
public:
    // path: UTF-8, relative to the data mounts (e.g. "img/dot.bin"). An empty path or a name
    // found nowhere leaves the reader not open.
    explicit SyncReadFile(const std::string& path);
    ~SyncReadFile() override;

    std::size_t Read(void* buffer, std::size_t bytes) override;
    bool Seek(std::int64_t offset, int origin) override;
    // -1 when not open. Does not move the read position.
    std::int64_t GetSize() override;
    bool IsOpen() const override { return m_Inner != nullptr; }
    bool IsValid() const override { return IsOpen(); }
    std::int64_t Tell() override; // -1 when not open
    const std::string& GetPath() const override { return m_Path; }
    bool IsEOF() const override { return m_EOF; }
    bool IsOnMemory() const override { return false; }

    // The loaders' usual pattern: size, then the whole file from its start in one read.
    // False when not open, larger than maxBytes or short; out is then empty.
    bool ReadAll(std::vector<std::uint8_t>& out, std::size_t maxBytes = std::size_t {1} << 30);
    // The same for a text a parser reads in place, with room for spare more characters (the
    // terminating NUL it adds), so that adding them never moves it.
    bool ReadAll(std::vector<char>& out, std::size_t maxBytes, std::size_t spare);

private:
    template <typename Byte>
    bool ReadAllInto(std::vector<Byte>& out, std::size_t maxBytes, std::size_t spare);

    std::unique_ptr<IReadFile> m_Inner;
    std::string m_Path;
    std::int64_t m_Size = -1; // -1 until first asked
    bool m_EOF = false;
};

} // namespace Brimel::File
