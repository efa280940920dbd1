// Mount slots and the mounted archives/folders. Slots are filled by the application before the
// engine starts; InitFileSystem mounts them and installs the engine's stream table; the list is
// then read-only (and read without locks) until ReleaseMounts at shutdown.
#pragma once

#include "brimel/file/CVeskArchiveFileList.hpp"
#include "brimel/file/CompressionList.hpp"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace Brimel::File {

constexpr int kArchiveMountSlotCount = 16;

struct ArchiveMountSlot
{
    std::string folder;      // '/' separators, ends in '/' (empty = no folder)
    std::string archiveFile; // '/' separators (empty = no archive)
    std::string basePath;    // set by InitFileSystem, ends in '/'
    int baseFolderId = -1;   // -1 none, 0 the current folder

    bool operator==(const ArchiveMountSlot&) const = default;
};

struct MountedArchive
{
    std::shared_ptr<CVeskArchiveFileList> archive; // null for a folder mount
    std::string folderPath;                        // base path + folder
    CompressionList compression;

    bool operator==(const MountedArchive&) const = default;
};

// Fills a slot (base folder: the current folder). Folder and archive file take '\\' or '/';
// a final '/' is added to a non-empty folder. Ignored for a slot outside 0..15 and once the
// engine has started.
void SetArchiveMountSlot(int slot, const std::string& folder, const std::string& archiveFile);

// Records the base folder, mounts the slots in slot order and installs the engine's stream
// table into the platform. Called once by the engine start after the platform is up.
void InitFileSystem();

// For a start that cannot go on without at least one of names: empty when one of them opens
// through the mounts; else why none does, for a line on standard error: each filled slot's
// archive and folder that stand there, and what is wrong with them (an archive that cannot be
// read and why, a folder that holds none of them, or none beside a refused archive), or, where
// nothing stands at all, the names looked for.
std::string WhyNoneOpens(const std::vector<std::string>& names);

// Empties the mount list, forgets the base folder and hands the platform back its plain
// stream table (shutdown). The slots keep their contents.
void ReleaseMounts();

// Read-only views for the look-up and for tests.
const std::array<ArchiveMountSlot, kArchiveMountSlotCount>& GetArchiveMountSlots();
const std::vector<MountedArchive>& GetMountedArchives();
// The current folder at file-system start, without a trailing separator.
const std::string& GetBaseFolder();

} // namespace Brimel::File
