// Holds a save folder for one process at a time: an advisory lock on the file ".lock" in it,
// which the system lets go of when the process ends however it ends, so a crash never leaves the
// folder held. The file is only ever a regular file of its own: opened without following a link,
// never written, never cut. Never logs; the caller says what the outcome means to it.
#pragma once

#include <string>

namespace platform {

class SaveFolderLock
{
public:
    enum class eResult
    {
        Held,          // this process holds the folder
        HeldElsewhere, // another process holds it
        Unavailable,   // no lock could be had (why says so); nothing stops a second process either
    };

    static constexpr const char* kFileName = ".lock";

    SaveFolderLock() = default;
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;
    ~SaveFolderLock() { Release(); }

    // Takes the lock on folder (UTF-8, with or without a trailing separator). Held at once when
    // this object already holds that folder; a lock on another folder is let go of first. A link,
    // FIFO, folder or anything else standing where the lock file belongs is moved aside first
    // (notice then says where to); that is the one change this ever makes to the folder besides
    // making the empty lock file where none is. why says what stopped an Unavailable lock.
    eResult Take(const std::string& folder, std::string& notice, std::string& why);
    void Release();

    bool IsHeld() const { return m_Descriptor >= 0; }
    // The lock file's path, empty when nothing is held.
    const std::string& Path() const { return m_Path; }

    // By what is held, as a record compares after a reset: a descriptor is no value.
    friend bool operator==(const SaveFolderLock& a, const SaveFolderLock& b) { return a.m_Path == b.m_Path; }

private:
    int m_Descriptor = -1;
    std::string m_Path;
};

} // namespace platform
