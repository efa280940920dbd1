/*
 * Turns the 16 mount slots into the engine's list of mounted archives and folders, and explains a
 * failed start. SetArchiveMountSlot fills slots before start. InitFileSystem records the base
 * folder, gives every slot with base id 0 the current folder as its base, installs the engine
 * stream table, and mounts the slots in index order. Each slot yields an archive mount, a folder
 * mount or nothing, and leaves a refusal string in archiveRefusals at its own index. WhyNoneOpens
 * reads the slots and those strings; ReleaseMounts undoes the mounting but leaves the slots.
 */
#include "brimel/file/FileSystem.hpp"

#include "brimel/EngineState.hpp"
#include "brimel/file/DirectFile.hpp"
#include "brimel/file/EngineStreams.hpp"
#include "brimel/file/MemoryFileRegistry.hpp"
#include "brimel/file/OpenEngineFile.hpp"
#include "platform/Log.hpp"
#include "platform/OsServices.hpp"
#include "platform/Streams.hpp"

namespace Brimel::File {
namespace {

std::string WithSlashes(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

bool EndsInSeparator(const std::string& text) { return !text.empty() && (text.back() == '/' || text.back() == '\\'); }

std::string WithoutFinalSlash(std::string path)
{
    // A lone "/" is kept, since it is the root rather than a trailing slash.
    if (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// What takes a refused archive's place is said with it: a folder, or nothing at all.
void LogRefusedArchive(const ArchiveMountSlot& slot, const std::string& refusal)
{
    const std::string archive = slot.basePath + slot.archiveFile;
    const std::string folder = WithoutFinalSlash(slot.basePath + slot.folder);
    if (slot.folder.empty())
        platform::Log::Printf("archive %s: %s; nothing is mounted in its place", archive.c_str(), refusal.c_str());
    else if (platform::os::FolderExists(folder))
        platform::Log::Printf("archive %s: %s; its folder is used instead", archive.c_str(), refusal.c_str());
    else
        platform::Log::Printf("archive %s: %s; there is no folder %s to use instead", archive.c_str(),
                              refusal.c_str(), folder.c_str());
}

void MountArchiveSlot(std::size_t index, const ArchiveMountSlot& slot)
{
    const std::string folderPath = slot.basePath + slot.folder;
    std::string& refusal = g_EngineState.archiveRefusals[index];
    refusal.clear();
    if (!slot.archiveFile.empty()) {
        auto archive = std::make_shared<CVeskArchiveFileList>(slot.basePath + slot.archiveFile, folderPath);
        if (archive->IsValid()) {
            // When the archive mounts, its compression list comes from inside the archive, and the
            // slot gets no separate folder mount.
            CompressionList compression = ReadCompressionList(folderPath, archive.get());
            g_EngineState.mounts.push_back(MountedArchive {std::move(archive), folderPath, std::move(compression)});
            return;
        }
        // A missing archive is normal (most slots have none); one that stands there but cannot be
        // read is worth a line, since something else silently takes its place.
        refusal = archive->Refusal();
        if (!refusal.empty())
            LogRefusedArchive(slot, refusal);
    }
    // A missing or malformed archive falls back to the folder of the same name.
    if (slot.folder.empty())
        return;
    // Pushed without checking that the folder exists. Its compression list is read from the
    // folder's loose file.
    g_EngineState.mounts.push_back(MountedArchive {nullptr, folderPath, ReadCompressionList(folderPath, nullptr)});
}

bool ArchiveMounted(const std::string& path)
{
    for (const MountedArchive& mount : g_EngineState.mounts)
        if (mount.archive && mount.archive->GetArchivePath() == path)
            return true;
    return false;
}

// One slot's part of WhyNoneOpens: what stands in the archive's and the folder's places, and why
// it gave none of the files; empty where nothing stands at all.
std::string DescribeSlot(const ArchiveMountSlot& slot, const std::string& refusal)
{
    const std::string archive = slot.basePath + slot.archiveFile;
    const std::string folder = WithoutFinalSlash(slot.basePath + slot.folder);
    std::string archivePart;
    // An archive that was refused takes precedence over one that merely lacks the names.
    if (!refusal.empty())
        archivePart = archive + ": " + refusal;
    else if (!slot.archiveFile.empty() && ArchiveMounted(archive))
        archivePart = archive + " holds none of them";
    std::string folderPart;
    if (!slot.folder.empty()) {
        if (platform::os::FolderExists(folder))
            folderPart = "the folder " + folder + " holds none of them";
        else if (std::string blocked = platform::os::WhatBlocksFolder(folder); !blocked.empty())
            folderPart = std::move(blocked);
        else if (!refusal.empty())
            folderPart = "there is no folder " + folder + " beside it";
    }
    // Example: archive "/g/a.pak" refused with "bad header" and no folder gives "/g/a.pak: bad
    // header, and there is no folder /g/a beside it".
    if (archivePart.empty() || folderPart.empty())
        return archivePart + folderPart;
    return archivePart + ", and " + folderPart;
}

} // namespace

void SetArchiveMountSlot(int slot, const std::string& folder, const std::string& archiveFile)
{
    // Out-of-range slots and calls after start are dropped silently. Setting baseFolderId to 0
    // below is what makes InitFileSystem give the slot a base.
    if (g_EngineInitialized || slot < 0 || slot >= kArchiveMountSlotCount)
        return;
    ArchiveMountSlot& s = g_EngineState.mountSlots[static_cast<std::size_t>(slot)];
    s.folder = WithSlashes(folder);
    if (!s.folder.empty() && s.folder.back() != '/')
        s.folder.push_back('/');
    s.archiveFile = WithSlashes(archiveFile);
    s.baseFolderId = 0;
}

void InitFileSystem()
{
    g_EngineState.mounts.clear();
    const std::string current = Direct::CurrentFolder();
    g_EngineState.baseFolder = current;
    // baseFolder is stored without a trailing separator, while each slot's basePath keeps one.
    if (EndsInSeparator(g_EngineState.baseFolder))
        g_EngineState.baseFolder.pop_back();

    for (ArchiveMountSlot& slot : g_EngineState.mountSlots) {
        // Only the current folder is a base here; no other base folders are registered.
        if (slot.baseFolderId == 0) {
            slot.basePath = current;
            if (!EndsInSeparator(slot.basePath))
                slot.basePath.push_back('/');
        } else {
            // A slot never set keeps id -1. Its archive is cleared and its folder left alone, so a
            // slot with an empty folder mounts nothing.
            slot.basePath.clear();
            slot.archiveFile.clear();
        }
    }
    platform::ChangeStreamFunctions(&GetEngineStreamFunctions());
    // Resets every refusal before the slots are mounted again, so each slot starts empty.
    g_EngineState.archiveRefusals = {};
    for (std::size_t i = 0; i < g_EngineState.mountSlots.size(); ++i)
        MountArchiveSlot(i, g_EngineState.mountSlots[i]);
}

std::string WhyNoneOpens(const std::vector<std::string>& names)
{
    // Each probe's reader is a temporary, destroyed as soon as the test is made.
    for (const std::string& name : names)
        if (OpenEngineFile(name, 0, 1, 0))
            return {};
    std::string parts;
    std::string looked;
    std::string base;
    for (std::size_t i = 0; i < g_EngineState.mountSlots.size(); ++i) {
        const ArchiveMountSlot& slot = g_EngineState.mountSlots[i];
        if (slot.archiveFile.empty() && slot.folder.empty())
            continue;
        // Overwritten per slot, so the message uses the last filled slot's base. Example: "/game
        // holds none of data.pak, data/".
        base = WithoutFinalSlash(slot.basePath);
        for (const std::string& name : {slot.archiveFile, slot.folder})
            if (!name.empty())
                looked += (looked.empty() ? "" : ", ") + name;
        if (const std::string part = DescribeSlot(slot, g_EngineState.archiveRefusals[i]); !part.empty())
            parts += (parts.empty() ? "" : "; ") + part;
    }
    if (!parts.empty())
        return parts;
    if (looked.empty())
        return "nothing is mounted";
    return base + " holds none of " + looked;
}

void ReleaseMounts()
{
    // The platform's decoders must not reach into the engine's readers any more.
    platform::ChangeStreamFunctions(nullptr);
    // Clearing the mounts drops each archive's shared_ptr; any reader still sharing one keeps it
    // alive.
    g_EngineState.mounts.clear();
    g_EngineState.baseFolder.clear();
    g_EngineState.archiveRefusals = {};
}

const std::array<ArchiveMountSlot, kArchiveMountSlotCount>& GetArchiveMountSlots() { return g_EngineState.mountSlots; }
const std::vector<MountedArchive>& GetMountedArchives() { return g_EngineState.mounts; }
const std::string& GetBaseFolder() { return g_EngineState.baseFolder; }

} // namespace Brimel::File
