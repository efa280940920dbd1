#include "brimel/file/MemoryFileRegistry.hpp"

#include "brimel/file/MemoryReadFile.hpp"

#include <mutex>
#include <unordered_map>

namespace Brimel::File {
namespace {

struct MemoryFile
{
    const void* data = nullptr;
    std::uint64_t size = 0;
    bool loading = false;
};

std::mutex g_RegistryMutex;
std::unordered_map<std::string, MemoryFile> g_Registry;

} // namespace

void RegisterMemoryFile(const std::string& name, const void* data, std::uint64_t size, bool loading)
{
    const std::lock_guard lock(g_RegistryMutex);
    g_Registry[name] = MemoryFile {data, size, loading};
}

void UnregisterMemoryFile(const std::string& name)
{
    const std::lock_guard lock(g_RegistryMutex);
    g_Registry.erase(name);
}

void ClearMemoryFiles()
{
    const std::lock_guard lock(g_RegistryMutex);
    g_Registry.clear();
}

std::unique_ptr<IReadFile> OpenMemoryFile(const std::string& name)
{
    const std::lock_guard lock(g_RegistryMutex);
    const auto it = g_Registry.find(name);
    if (it == g_Registry.end() || it->second.loading || !it->second.data || it->second.size == 0)
        return nullptr;
    return std::make_unique<MemoryReadFile>(it->second.data, it->second.size);
}

} // namespace Brimel::File
