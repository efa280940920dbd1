#include "brimel/file/FileSystem.hpp"

#include "brimel/core/EngineSettings.hpp"
#include "brimel/file/DirectFile.hpp"
#include "brimel/file/EngineStreams.hpp"
#include "brimel/file/MemoryFileRegistry.hpp"
#include "platform/Streams.hpp"

namespace Brimel::File {
namespace {

std::array<ArchiveMountSlot, kArchiveMountSlotCount> g_Slots;
std::vector<MountedArchive> g_Mounts;
std::string g_BaseFolder;

std::string WithSlashes(const std::string& text)
{
    std::string out = text;
    for (char& c : out)
        if (c == '\\')
            c = '/';
    return out;
}

bool EndsInSeparator(const std::string& text) { return !text.empty() && (text.back() == '/' || text.back() == '\\'); }

void MountArchiveSlot(const ArchiveMountSlot& slot)
{
    const std::string folderPath = slot.basePath + slot.folder;
    if (!slot.archiveFile.empty()) {
        auto archive = std::make_shared<CVeskArchiveFileList>(slot.basePath + slot.archiveFile, folderPath);
        if (archive->IsValid()) {
            CompressionList compression = ReadCompressionList(folderPath, archive.get());
            g_Mounts.push_back(MountedArchive {std::move(archive), folderPath, std::move(compression)});
            return;
        }
    }
    // A missing or malformed archive falls back to the folder of the same name.
    if (slot.folder.empty())
        return;
    g_Mounts.push_back(MountedArchive {nullptr, folderPath, ReadCompressionList(folderPath, nullptr)});
}

} // namespace

void SetArchiveMountSlot(int slot, const std::string& folder, const std::string& archiveFile)
{
    if (g_EngineInitialized || slot < 0 || slot >= kArchiveMountSlotCount)
        return;
    ArchiveMountSlot& s = g_Slots[static_cast<std::size_t>(slot)];
    s.folder = WithSlashes(folder);
    if (!s.folder.empty() && s.folder.back() != '/')
        s.folder.push_back('/');
    s.archiveFile = WithSlashes(archiveFile);
    s.baseFolderId = 0;
}

void InitFileSystem()
{
    g_Mounts.clear();
    const std::string current = Direct::CurrentFolder();
    g_BaseFolder = current;
    if (EndsInSeparator(g_BaseFolder))
        g_BaseFolder.pop_back();

    for (ArchiveMountSlot& slot : g_Slots) {
        // Only the current folder is a base here; no other base folders are registered.
        if (slot.baseFolderId == 0) {
            slot.basePath = current;
            if (!EndsInSeparator(slot.basePath))
                slot.basePath.push_back('/');
        } else {
            slot.basePath.clear();
            slot.archiveFile.clear();
        }
    }
    platform::ChangeStreamFunctions(&GetEngineStreamFunctions());
    for (const ArchiveMountSlot& slot : g_Slots)
        MountArchiveSlot(slot);
}

void ReleaseMounts()
{
    // The platform's decoders must not reach into the engine's readers any more.
    platform::ChangeStreamFunctions(nullptr);
    g_Mounts.clear();
    g_BaseFolder.clear();
}

void ResetFileSystem()
{
    ReleaseMounts();
    g_Slots = {};
    ClearMemoryFiles();
    Direct::ResetRefusalLog();
}

const std::array<ArchiveMountSlot, kArchiveMountSlotCount>& GetArchiveMountSlots() { return g_Slots; }
const std::vector<MountedArchive>& GetMountedArchives() { return g_Mounts; }
const std::string& GetBaseFolder() { return g_BaseFolder; }

} // namespace Brimel::File
