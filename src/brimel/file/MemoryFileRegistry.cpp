/*
 * Keeps a name-keyed table of memory blocks in the engine state, taking the table's mutex for
 * every access. Registering a name that is already present replaces the earlier entry.
 * OpenMemoryFile builds a MemoryReadFile that keeps only the block's pointer, so the block must
 * outlive both its entry and any reader made from it.
 */
#include "brimel/file/MemoryFileRegistry.hpp"

#include "brimel/file/MemoryReadFile.hpp"

#include "brimel/EngineState.hpp"

#include <mutex>

namespace Brimel::File {

void RegisterMemoryFile(const std::string& name, const void* data, std::uint64_t size, bool loading)
{
    const std::lock_guard lock(g_EngineState.memoryFilesMutex);
    g_EngineState.memoryFiles[name] = MemoryFile {data, size, loading};
}

void UnregisterMemoryFile(const std::string& name)
{
    const std::lock_guard lock(g_EngineState.memoryFilesMutex);
    g_EngineState.memoryFiles.erase(name);
}

void ClearMemoryFiles()
{
    const std::lock_guard lock(g_EngineState.memoryFilesMutex);
    g_EngineState.memoryFiles.clear();
}

std::unique_ptr<IReadFile> OpenMemoryFile(const std::string& name)
{
    const std::lock_guard lock(g_EngineState.memoryFilesMutex);
    const auto it = g_EngineState.memoryFiles.find(name);
    // A block that is loading, null or zero-sized is treated as absent, so the caller falls
    // through to other sources.
    if (it == g_EngineState.memoryFiles.end() || it->second.loading || !it->second.data || it->second.size == 0)
        return nullptr;
    return std::make_unique<MemoryReadFile>(it->second.data, it->second.size);
}

} // namespace Brimel::File
