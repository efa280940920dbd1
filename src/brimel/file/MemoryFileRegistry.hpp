// Files the platform holds whole in memory, looked up by name before the mounts. Guarded by
// its own mutex, held only for a look-up; never taken together with another lock.
#pragma once

#include "brimel/file/IReadFile.hpp"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace Brimel::File {

struct MemoryFile
{
    const void* data = nullptr;
    std::uint64_t size = 0;
    bool loading = false;

    bool operator==(const MemoryFile&) const = default;
};
// The registry's table (EngineState.hpp), by name.
using MemoryFileTable = std::unordered_map<std::string, MemoryFile>;

// The block must stay alive until it is unregistered. A block still loading is not served.
void RegisterMemoryFile(const std::string& name, const void* data, std::uint64_t size, bool loading = false);
void UnregisterMemoryFile(const std::string& name);
void ClearMemoryFiles();

// A reader at position 0 over the registered block, or null when the name is absent, still
// loading or empty.
std::unique_ptr<IReadFile> OpenMemoryFile(const std::string& name);

} // namespace Brimel::File
