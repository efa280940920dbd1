// The image-handle cache: one platform image per path, shared by every sprite sheet that loads
// that path, counted and deleted with its last user. Guarded by its own mutex, which is never
// held together with any other lock of the engine.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>

namespace Brimel::Resource {

using LoadImageFunction = std::function<int(const std::string& path)>;
using UnloadImageFunction = std::function<int(int handle)>;

// The platform's image load and delete, the functions every cache user passes.
int PlatformLoadImage(const std::string& path);
int PlatformDeleteImage(int handle);
// The platform's load whose decode runs on another thread until the handle's first use.
int PlatformLoadImageInBackground(const std::string& path);

// The cached handle for path (exact, case-sensitive), counted once more; else load(path) and
// cache the result. A failed load (-1) is returned but never cached, and an entry whose
// background load was seen to fail is replaced by a fresh load.
int AcquireCachedHandle(const LoadImageFunction& load, UnloadImageFunction unload, const std::string& path);
// 0 when only the count went down, the unload function's result when the entry went away,
// -1 when the handle is not in the cache (-1 itself included).
int ReleaseCachedHandle(int handle);
// A background load of handle failed: the path no longer leads to it, so the next acquire loads
// afresh; the handle itself stays counted until its users release it.
void ForgetFailedCachedHandle(int handle);

// Inspection for tests: count of a cached handle (0 when not cached), number of entries.
int CachedReferenceCount(int handle);
int CachedImageCount();
// The cache's hash of a path: 32-bit FNV-1a over its UTF-16 code units, low byte first.
std::uint32_t HashImagePath(const std::string& utf8Path);

// The cache's tables (EngineState.hpp): each cached image by handle, and the path index.
struct ImageCacheEntry
{
    int handle = -1;
    std::string path;
    std::int32_t referenceCount = 0;
    UnloadImageFunction unload;
    bool pathIndexed = true; // false once a failed load took it off the path index

    // The unload function compares by presence only: a function has no value to compare.
    friend bool operator==(const ImageCacheEntry& a, const ImageCacheEntry& b)
    {
        return a.handle == b.handle && a.path == b.path && a.referenceCount == b.referenceCount
            && static_cast<bool>(a.unload) == static_cast<bool>(b.unload) && a.pathIndexed == b.pathIndexed;
    }
};
struct ImagePathHash
{
    std::size_t operator()(const std::string& path) const { return HashImagePath(path); }
};
struct ImageCacheTables
{
    std::unordered_map<std::string, int, ImagePathHash> byPath;
    std::unordered_map<int, ImageCacheEntry> byHandle;

    bool operator==(const ImageCacheTables&) const = default;
};

} // namespace Brimel::Resource
