/*
 * Keeps the shared image cache in the engine state under one mutex: byPath maps a path to its
 * handle, and byHandle holds each entry with its count and unload function. Acquire either counts
 * an existing entry once more or loads the image and writes both tables. Release counts down and,
 * at the last user, unloads the image and removes it from both tables. A failed background load
 * leaves the path index only, so later acquires load afresh.
 */
#include "brimel/resource/ImageCache.hpp"

#include "platform/AsyncLoad.hpp"
#include "platform/Platform.hpp"

#include "brimel/EngineState.hpp"

#include <mutex>

namespace Brimel::Resource {
namespace {

void Fnv(std::uint32_t& hash, std::uint8_t byte)
{
    // One FNV-1a step: xor the byte in, then multiply by the 32-bit FNV prime.
    hash ^= byte;
    hash *= 0x01000193u;
}

void FnvUnit(std::uint32_t& hash, std::uint32_t unit)
{
    // One 16-bit code unit, low byte first; bits above 16 are not hashed.
    Fnv(hash, static_cast<std::uint8_t>(unit & 0xFF));
    Fnv(hash, static_cast<std::uint8_t>(unit >> 8));
}

} // namespace

int PlatformLoadImage(const std::string& path) { return platform::Graphics().LoadImage(path); }
int PlatformLoadImageInBackground(const std::string& path)
{
    return platform::Graphics().LoadImageInBackground(path);
}
// A reset may let go of cached images after the platform is gone; there is nothing to delete then.
int PlatformDeleteImage(int handle)
{
    // 0 only when the platform is installed and its delete succeeded, else -1.
    return platform::IsInstalled() && platform::Graphics().DeleteImage(handle) ? 0 : -1;
}

std::uint32_t HashImagePath(const std::string& utf8Path)
{
    // The UTF-16 form of the path, unit by unit, low byte first; malformed bytes count as U+FFFD.
    std::uint32_t hash = 0x811C9DC5u;
    const auto* s = reinterpret_cast<const unsigned char*>(utf8Path.data());
    const std::size_t n = utf8Path.size();
    for (std::size_t i = 0; i < n;) {
        std::uint32_t cp = 0xFFFD;
        std::size_t len = 1;
        const unsigned char c = s[i];
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            len = 4;
        }
        if (len > 1) {
            bool ok = i + len <= n;
            // The lead byte's payload bits: 0x7F >> 2 = 0x1F for two bytes, 0x0F for three, 0x07
            // for four.
            std::uint32_t v = c & (0x7F >> len);
            for (std::size_t k = 1; ok && k < len; ++k) {
                ok = (s[i + k] & 0xC0) == 0x80;
                v = (v << 6) | (s[i + k] & 0x3F);
            }
            // A cut-off sequence, a bad continuation byte or a value past U+10FFFF hashes as one
            // U+FFFD and advances one byte.
            if (ok && v <= 0x10FFFF)
                cp = v;
            else
                len = 1;
        }
        // E.g. U+1F600: 0xF600 after the subtraction gives the units 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            FnvUnit(hash, 0xD800 + (cp >> 10));
            FnvUnit(hash, 0xDC00 + (cp & 0x3FF));
        } else {
            FnvUnit(hash, cp);
        }
        i += len;
    }
    return hash;
}

int AcquireCachedHandle(const LoadImageFunction& load, UnloadImageFunction unload, const std::string& path)
{
    std::lock_guard lock(g_EngineState.imageCacheMutex);
    const auto found = g_EngineState.imageCache.byPath.find(path);
    if (found != g_EngineState.imageCache.byPath.end()) {
        ImageCacheEntry& entry = g_EngineState.imageCache.byHandle[found->second];
        // A background load that has failed since is not handed out again: load afresh.
        if (platform::IsInstalled() && platform::CheckHandleASyncLoad(entry.handle) == -1) {
            // Only the path index lets go; byHandle keeps the entry and its count so current users
            // can still release it.
            entry.pathIndexed = false;
            g_EngineState.imageCache.byPath.erase(found);
        } else {
            ++entry.referenceCount;
            return entry.handle;
        }
    }
    // A missing load function counts as failed; handles of 0 or below are not cached, and the
    // caller gets -1.
    const int handle = load ? load(path) : -1;
    if (handle <= 0)
        return -1;
    ImageCacheEntry entry;
    entry.handle = handle;
    entry.path = path;
    entry.referenceCount = 1;
    entry.unload = std::move(unload);
    g_EngineState.imageCache.byHandle[handle] = std::move(entry);
    g_EngineState.imageCache.byPath[path] = handle;
    return handle;
}

int ReleaseCachedHandle(int handle)
{
    std::lock_guard lock(g_EngineState.imageCacheMutex);
    const auto it = g_EngineState.imageCache.byHandle.find(handle);
    if (it == g_EngineState.imageCache.byHandle.end())
        return -1;
    ImageCacheEntry& entry = it->second;
    // Two or more users only count down; the last release removes the entry.
    if (entry.referenceCount >= 2) {
        --entry.referenceCount;
        return 0;
    }
    // Without an unload function the entry still goes, with result 0.
    const int result = entry.unload ? entry.unload(handle) : 0;
    if (entry.pathIndexed) {
        const auto byPath = g_EngineState.imageCache.byPath.find(entry.path);
        // Cleared only while the path still leads to this handle.
        if (byPath != g_EngineState.imageCache.byPath.end() && byPath->second == handle)
            g_EngineState.imageCache.byPath.erase(byPath);
    }
    g_EngineState.imageCache.byHandle.erase(it);
    return result;
}

void ForgetFailedCachedHandle(int handle)
{
    std::lock_guard lock(g_EngineState.imageCacheMutex);
    const auto it = g_EngineState.imageCache.byHandle.find(handle);
    // Unknown handles and entries already off the index are left alone, so a repeat call does
    // nothing.
    if (it == g_EngineState.imageCache.byHandle.end() || !it->second.pathIndexed)
        return;
    const auto byPath = g_EngineState.imageCache.byPath.find(it->second.path);
    if (byPath != g_EngineState.imageCache.byPath.end() && byPath->second == handle)
        g_EngineState.imageCache.byPath.erase(byPath);
    it->second.pathIndexed = false;
}

int CachedReferenceCount(int handle)
{
    std::lock_guard lock(g_EngineState.imageCacheMutex);
    const auto it = g_EngineState.imageCache.byHandle.find(handle);
    return it == g_EngineState.imageCache.byHandle.end() ? 0 : it->second.referenceCount;
}

int CachedImageCount()
{
    std::lock_guard lock(g_EngineState.imageCacheMutex);
    return static_cast<int>(g_EngineState.imageCache.byHandle.size());
}

} // namespace Brimel::Resource
