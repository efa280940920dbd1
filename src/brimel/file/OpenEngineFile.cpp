/*
 * Resolves a data-file name to a reader. A relative name, or an absolute path under the base
 * folder (taken by its relative part), is tried in the memory-file registry, then in each mount's
 * archive and folder in mount order. Whatever is not found there is opened directly as given.
 * Loose files come back as SyncDirectReadFile readers that own their handle.
 */
#include "brimel/file/OpenEngineFile.hpp"

#include "brimel/file/DirectFile.hpp"
#include "brimel/file/FileSystem.hpp"
#include "brimel/file/MemoryFileRegistry.hpp"
#include "brimel/file/SyncDirectReadFile.hpp"

namespace Brimel::File {
namespace {

// Any colon counts, so "C:/a" and "pak:x" are both absolute, as is a path with a leading '/' or
// '\\'.
bool IsAbsolute(const std::string& path)
{
    return (!path.empty() && (path.front() == '/' || path.front() == '\\')) || path.find(':') != std::string::npos;
}

std::unique_ptr<IReadFile> OpenDirect(const std::string& path, int useCache, int blockRead, int async)
{
    Direct::Handle file = Direct::Open(path, useCache, blockRead, async);
    if (!file)
        return nullptr;
    return std::make_unique<SyncDirectReadFile>(file, path);
}

} // namespace

bool GetPathRelativeToBase(const std::string& base, const std::string& path, std::string& relative)
{
    if (base.empty() || path.size() < base.size() || path.compare(0, base.size(), base) != 0)
        return false;
    // "/x/game" must not claim "/x/gamedata/a": the base ends at a separator or the path's end.
    if (path.size() > base.size() && path[base.size()] != '/' && path[base.size()] != '\\')
        return false;
    // Example: base "/x/game" and path "/x/game/a.bin" give start 7, then 8 past the '/', so
    // relative is "a.bin"; a path equal to the base gives "".
    std::size_t start = base.size();
    if (start < path.size())
        ++start;
    relative = path.substr(start);
    return true;
}

std::unique_ptr<IReadFile> OpenEngineFile(const std::string& path, int useCache, int blockRead, int async)
{
    std::string relative;
    const bool inside = GetPathRelativeToBase(GetBaseFolder(), path, relative);
    const bool absolute = IsAbsolute(path);
    if (!absolute || inside) {
        const std::string& name = absolute ? relative : path;
        if (auto memory = OpenMemoryFile(name))
            return memory;

        // The compression lists are keyed with '/' separators, so the name is normalised only for
        // that look-up; archives and folders still get the name as passed.
        std::string slashed = name;
        for (char& c : slashed)
            if (c == '\\')
                c = '/';
        for (const MountedArchive& mount : GetMountedArchives()) {
            // The first mount that lists the name as compressed ends the search: a later mount's
            // plain copy is not a stand-in for it.
            const bool compressed = mount.compression.count(slashed) != 0;
            if (mount.archive) {
                if (compressed)
                    return nullptr;
                if (auto entry = mount.archive->OpenEntry(name, useCache, blockRead, async))
                    return entry;
            }
            if (!mount.folderPath.empty()) {
                if (compressed)
                    return nullptr;
                if (auto file = OpenDirect(mount.folderPath + name, useCache, blockRead, async))
                    return file;
            }
        }
    }
    // Also reached when a relative name is found in no mount.
    return OpenDirect(path, useCache, blockRead, async);
}

} // namespace Brimel::File
