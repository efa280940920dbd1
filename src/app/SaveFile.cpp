/*
 * Keeps damaged or foreign save files aside and writes saves, remembering per run in
 * g_AppState.saveFiles which files were kept aside, which are held in place and which writes
 * failed. Load calls KeepAside for a refused file. Write then leaves a held file untouched and
 * sends its bytes to a fixed aside name. Bytes of a failed write stay in unwrittenFiles until a
 * later Write of that path succeeds or RetryUnwritten writes them at shutdown.
 */
#include "app/SaveFile.hpp"

#include "app/AppState.hpp"
#include "platform/AsideName.hpp"
#include "platform/Log.hpp"
#include "platform/RegularFileReader.hpp"
#include "platform/SafeFileWriter.hpp"

#include <map>
#include <set>
#include <sys/stat.h>

namespace {

// Builds the key that lets KeepAside act once per file content per run: path, size on disk, a hash
// of the bytes read, and the modification time when those bytes are not the whole file.
std::string Identity(const std::string& path, const std::string& bytes)
{
    // A 32-bit FNV-1a hash; empty bytes always give the starting value, so the stamp below is what
    // tells such files apart.
    std::uint32_t hash = 0x811C9DC5u;
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x01000193u;
    struct stat info {};
    long long size = -1;
    long long stamp = 0;
    // When lstat fails the size stays -1 and the stamp 0, so the key rests on path and hash alone.
    if (::lstat(path.c_str(), &info) == 0) {
        size = static_cast<long long>(info.st_size);
        // Example: a read that failed leaves bytes empty while the file holds 5 bytes; 5 != 0, so
        // the time stamp is added and an edited file counts as new content.
        if (static_cast<std::size_t>(size) != bytes.size())
            stamp = static_cast<long long>(info.st_mtim.tv_sec) * 1'000'000'000LL + info.st_mtim.tv_nsec;
    }
    return path + '|' + std::to_string(size) + '|' + std::to_string(hash) + '|' + std::to_string(stamp);
}

} // namespace

bool SaveFile::Exists(const std::string& path)
{
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

bool SaveFile::HasContent(const std::string& path) { return g_AppState.saveFiles.unwrittenFiles.count(path) != 0 || Exists(path); }

void SaveFile::ResetRunState() { g_AppState.saveFiles = SaveFileRunState {}; }

bool SaveFile::Write(const std::string& path, std::string_view bytes)
{
    bool written = false;
    // A held file stays in place for the whole run, so it is never the target here.
    const auto held = g_AppState.saveFiles.heldFiles.find(path);
    if (held == g_AppState.saveFiles.heldFiles.end()) {
        written = platform::SafeFileWriter::Write(path, bytes);
    } else {
        // The aside name is chosen once, at the first write, and reused for every later write in
        // the run.
        if (held->second.empty()) {
            held->second = platform::AsideName(path, ".unsaved-");
            platform::Log::Printf("%s was not kept aside, so it is not replaced in this run; saved as %s instead",
                                  path.c_str(), held->second.c_str());
        }
        // Its result is ignored: written stays false, so the bytes are kept in unwrittenFiles for
        // later loads, as the game cannot find them under the aside name.
        platform::SafeFileWriter::Write(held->second, bytes);
    }
    // A success drops the kept bytes, so the next Load reads the file again; a failure replaces
    // any older kept bytes with these newer ones.
    if (written)
        g_AppState.saveFiles.unwrittenFiles.erase(path);
    else
        g_AppState.saveFiles.unwrittenFiles.insert_or_assign(path, std::string(bytes));
    return written;
}

const std::string* SaveFile::UnwrittenBytes(const std::string& path)
{
    const auto it = g_AppState.saveFiles.unwrittenFiles.find(path);
    return it == g_AppState.saveFiles.unwrittenFiles.end() ? nullptr : &it->second;
}

void SaveFile::LogUnwrittenLoad(const std::string& path, eSaveLoadResult result, const std::string& error)
{
    if (result == eSaveLoadResult::Loaded)
        platform::Log::Printf("%s: its last save could not be written; the progress of that save is kept instead "
                              "of the file",
                              path.c_str());
    else
        platform::Log::Printf("%s: the bytes of its last, unwritten save did not load (%s)", path.c_str(),
                              error.c_str());
}

bool SaveFile::RetryUnwritten()
{
    // Write changes the map: work on a copy.
    const std::map<std::string, std::string> unwritten = g_AppState.saveFiles.unwrittenFiles;
    for (const auto& [path, bytes] : unwritten)
        if (Write(path, bytes))
            platform::Log::Printf("%s: the save that had failed is written now", path.c_str());
    // True only when every retried write succeeded.
    return g_AppState.saveFiles.unwrittenFiles.empty();
}

std::vector<std::string> SaveFile::UnwrittenFiles()
{
    std::vector<std::string> paths;
    for (const auto& entry : g_AppState.saveFiles.unwrittenFiles)
        paths.push_back(entry.first);
    return paths;
}

SaveFile::eRead SaveFile::ReadWhole(const std::string& path, std::string& bytes)
{
    std::string reason;
    switch (platform::RegularFileReader::Read(path, kMaxFileBytes, bytes, reason)) {
    case platform::RegularFileReader::eResult::Ok:
        return eRead::Ok;
    case platform::RegularFileReader::eResult::Missing:
        return eRead::Missing;
    case platform::RegularFileReader::eResult::Refused:
        break;
    }
    platform::Log::Printf("%s: %s", path.c_str(), reason.c_str());
    return eRead::Failed;
}

void SaveFile::KeepAside(const std::string& path, const std::string& bytes, eSaveLoadResult why,
                         const std::string& reason)
{
    // The same broken save.dat loaded again at each return to the title gives the same key and
    // only logs.
    const std::string identity = Identity(path, bytes);
    if (g_AppState.saveFiles.keptFiles.count(identity) != 0) {
        platform::Log::Printf("%s not loaded (%s); it was kept aside before", path.c_str(), reason.c_str());
        return;
    }

    // A copy leaves the file where the player expects it. Only a regular file within the size
    // the reader accepts is copied; anything else, or a copy the disk has no room for, is moved
    // aside instead: a rename needs no room and never reads the file. Bytes at hand are the
    // whole file, just read by a reader with the same rules, so they are written as they are
    // rather than read a second time; an empty or unread file is copied from the disk.
    const std::string aside =
        platform::AsideName(path, why == eSaveLoadResult::OtherVersion ? ".other-version-" : ".broken-");
    // Bytes over the cap never occur after a successful read; empty bytes mean nothing usable was
    // read, so the copy comes from disk, capped at kMaxFileBytes.
    const bool copied = bytes.empty() || bytes.size() > kMaxFileBytes
        ? platform::SafeFileWriter::Copy(path, aside, kMaxFileBytes)
        : platform::SafeFileWriter::Write(aside, bytes);
    if (copied) {
        g_AppState.saveFiles.keptFiles.insert(identity);
        // A file that is kept aside may be replaced again, so later Writes go to its real path.
        g_AppState.saveFiles.heldFiles.erase(path);
        platform::Log::Printf("%s not loaded (%s); kept a copy as %s", path.c_str(), reason.c_str(), aside.c_str());
    } else if (platform::SafeFileWriter::MoveAside(path, aside)) {
        g_AppState.saveFiles.heldFiles.erase(path);
        platform::Log::Printf("%s not loaded (%s); moved aside as %s", path.c_str(), reason.c_str(), aside.c_str());
    } else {
        // emplace keeps an aside name already chosen by Write earlier in the run.
        g_AppState.saveFiles.heldFiles.emplace(path, std::string {});
        platform::Log::Printf("%s not loaded (%s); it could not be kept aside, so it stays in place and is not "
                              "replaced in this run",
                              path.c_str(), reason.c_str());
    }
}
