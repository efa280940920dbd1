// The platform's direct file access (plain stdio), which bypasses the stream table. Only the
// file system and its readers use it; game code opens files through OpenEngineFile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace Brimel::File::Direct {

using Handle = std::FILE*; // null when closed

// The largest data file: an archive entry's size is a 32-bit count, and a loose file stands in
// for an entry. (Each reader caps its own format lower.)
constexpr std::uint64_t kMaxDataFileBytes = 0xFFFFFFFFull;
// An archive's entries lie at 32-bit offsets with 32-bit sizes.
constexpr std::uint64_t kMaxArchiveFileBytes = 2 * 0xFFFFFFFFull;

// Opens read-only. A relative path is taken from the platform's current folder (which the
// headless backend may keep virtual). The three flags are accepted for the callers' sake and
// do not change how plain files are read. Only a regular file of at most maxBytes opens, and
// the open never waits (a FIFO in a data file's place would wait for a writer); a file that
// is there but refused is logged with its reason, once per path. When size is given, it is set
// to the file's size as the open found it; when refusal is given, to the reason a file that is
// there was refused (empty for one that opened or is missing).
Handle Open(const std::string& path, int useCache, int blockRead, int async,
            std::uint64_t maxBytes = kMaxDataFileBytes, std::uint64_t* size = nullptr,
            std::string* refusal = nullptr);
// Elements read.
std::size_t Read(void* buffer, std::size_t elementSize, std::size_t count, Handle file);
// 0 on success.
int Seek(Handle file, std::int64_t offset, int origin);
std::int64_t Tell(Handle file);
void Close(Handle file);

// The platform's current folder (UTF-8, as the platform reports it) and its change.
std::string CurrentFolder();
bool ChangeFolder(const std::string& path);

} // namespace Brimel::File::Direct
