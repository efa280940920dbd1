// The one look-up of every data file: the memory-file registry, then each mount in order
// (its archive, then its folder), then the plain path. Safe on the loading thread: it only
// reads the mount list, which is fixed between InitFileSystem and shutdown.
#pragma once

#include "brimel/file/IReadFile.hpp"

#include <memory>
#include <string>

namespace Brimel::File {

// path: UTF-8; '/' or '\\' separators; relative to the mounts, or absolute (an absolute path
// inside the base folder is searched by its relative part). The flags reach the direct open
// unchanged. Null when the name is found nowhere or a mount's compression list refuses it.
std::unique_ptr<IReadFile> OpenEngineFile(const std::string& path, int useCache = 0, int blockRead = 1,
                                          int async = 0);

// The part of path below the base folder (one leading separator skipped), or false when the
// path is not inside it. The base counts only when a separator or the end follows it.
bool GetPathRelativeToBase(const std::string& base, const std::string& path, std::string& relative);

} // namespace Brimel::File
