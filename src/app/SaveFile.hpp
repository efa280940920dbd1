// The file side of the two save records: reading a save file whole, telling a good file from a
// damaged or foreign one, keeping such a file aside before anything can overwrite it, and
// writing safely. It uses plain POSIX files, since globalsave.dat is read before the engine and
// its file system exist. The records themselves own their members and what loading means.
// A refused file is copied aside, or moved aside when it cannot be copied (not a regular file,
// too large, a full disk); one that can be neither is never replaced in that run.
#pragma once

#include "app/SaveFileReader.hpp"

#include <cstddef>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The version number that starts every save file.
inline constexpr std::uint32_t kSaveFileVersion = 20220721;

enum class eSaveLoadResult
{
    Loaded,       // the whole file converted and was taken over
    Missing,      // no file: the record's defaults stand
    Broken,       // unreadable or malformed: the record is unchanged, the file kept aside
    OtherVersion, // another version: the record is unchanged, the file kept aside
};

// What SaveFile remembers through a run (part of the application's state, AppState.hpp).
struct SaveFileRunState
{
    // Files already kept aside in this run, by path, size and content (or modification time when
    // the content was not read).
    std::set<std::string> keptFiles;
    // Refused files that could not be kept aside, each with the name this run's saves go to
    // instead (empty until the first save).
    std::map<std::string, std::string> heldFiles;
    // The bytes of each file whose last write failed (a full disk, a held file). They are what
    // the game last meant to keep, newer than the file: loads read them and shutdown tries them
    // again.
    std::map<std::string, std::string> unwrittenFiles;

    bool operator==(const SaveFileRunState&) const = default;
};

class SaveFile
{
public:
    // Converts a whole file image into record (its Unpack takes a SaveFileReader). The record
    // may be partly filled when the result is not Loaded, so callers convert into a copy.
    template <typename Record>
    static eSaveLoadResult Decode(const unsigned char* data, std::size_t size, Record& record, std::string& error)
    {
        SaveFileReader reader(data, size);
        std::uint64_t version = 0;
        if (!reader.ReadVersion(version)) {
            error = reader.Error();
            return eSaveLoadResult::Broken;
        }
        if (version != kSaveFileVersion) {
            // Kept as another version only when it is a save at all: its number, then one whole
            // member array that ends the file. Text and other stray files often start with a
            // byte that reads as a small number ("{}" is 123, then 125).
            if (!reader.SkipMembersToTheEnd()) {
                error = "not a save file: " + reader.Error();
                return eSaveLoadResult::Broken;
            }
            error = "version " + std::to_string(version);
            return eSaveLoadResult::OtherVersion;
        }
        if (reader.BeginMembers())
            record.Unpack(reader);
        if (!reader.Ok()) {
            error = reader.Error();
            return eSaveLoadResult::Broken;
        }
        return eSaveLoadResult::Loaded;
    }

    // Reads path and converts it into record. A damaged or foreign file is logged and kept
    // aside (path + ".broken-<time>", or ".other-version-<time>" for a whole save of another
    // version). While the last write of path
    // failed, the bytes of that write are read in place of the file: they are newer than it.
    template <typename Record>
    static eSaveLoadResult Load(const std::string& path, Record& record)
    {
        if (const std::string* unwritten = UnwrittenBytes(path)) {
            std::string error;
            const eSaveLoadResult result =
                Decode(reinterpret_cast<const unsigned char*>(unwritten->data()), unwritten->size(), record, error);
            LogUnwrittenLoad(path, result, error);
            return result;
        }
        std::string bytes;
        switch (ReadWhole(path, bytes)) {
        case eRead::Missing:
            return eSaveLoadResult::Missing;
        case eRead::Failed:
            KeepAside(path, bytes, eSaveLoadResult::Broken, "could not be read");
            return eSaveLoadResult::Broken;
        case eRead::Ok:
            break;
        }
        std::string error;
        const eSaveLoadResult result =
            Decode(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), record, error);
        if (result != eSaveLoadResult::Loaded)
            KeepAside(path, bytes, result, error);
        return result;
    }

    // Replaces path with bytes through a temporary file; false (and logged) on failure. A file
    // refused in this run that could not be kept aside is not replaced: the bytes go to a fresh
    // name beside it (path + ".unsaved-<time>", the same one for the whole run) and the result
    // is false, since the game will not find them there. The bytes of a failed write are kept
    // (Load reads them, RetryUnwritten writes them) until a later write of path succeeds.
    static bool Write(const std::string& path, std::string_view bytes);

    // True when something is to be read from path: a file of any type, or the bytes of a failed
    // write.
    static bool HasContent(const std::string& path);
    // Writes the kept bytes of every failed write once more (shutdown). True when none is left.
    static bool RetryUnwritten();
    // The files whose last write failed, in name order.
    static std::vector<std::string> UnwrittenFiles();
    // The bytes of path's last write when it failed, else null: newer than the file, so a reader
    // of the save folder (the key map) takes them in its place.
    static const std::string* UnwrittenBytes(const std::string& path);

    // Keeps a file that another reader of the save folder refused (the key map) aside as a
    // damaged save is: logged, copied (or moved) to path + ".broken-<time>", once per content per
    // run; one that can be neither is not replaced by Write in this run. bytes are what was read
    // of it (may be empty).
    static void KeepBrokenAside(const std::string& path, const std::string& bytes, const std::string& reason)
    {
        KeepAside(path, bytes, eSaveLoadResult::Broken, reason);
    }

    // True when something (of any type) has that name; nothing is opened.
    static bool Exists(const std::string& path);

    // Forgets which files were kept aside or held in place, and the bytes of failed writes
    // (program start).
    static void ResetRunState();

    // Files larger than this are not save files of ours: neither read nor copied.
    static constexpr std::size_t kMaxFileBytes = 64u << 20;

private:
    enum class eRead
    {
        Ok,
        Missing,
        Failed,
    };
    static eRead ReadWhole(const std::string& path, std::string& bytes);
    static void LogUnwrittenLoad(const std::string& path, eSaveLoadResult result, const std::string& error);
    // Logs why the file was refused and keeps it aside, once per file content per run (a broken
    // save.dat is loaded again at every return to the title).
    static void KeepAside(const std::string& path, const std::string& bytes, eSaveLoadResult why,
                          const std::string& reason);
};
