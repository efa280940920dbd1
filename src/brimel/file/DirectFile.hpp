// The platform's direct file access (plain stdio), which bypasses the stream table. Only the
// file system and its readers use it; game code opens files through OpenEngineFile.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace Brimel::File::Direct {

using Handle = std::FILE*; // null when closed

// Opens read-only. A relative path is taken from the platform's current folder (which the
// headless backend may keep virtual). The three flags are accepted for the callers' sake and
// do not change how plain files are read.
Handle Open(const std::string& path, int useCache, int blockRead, int async);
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
