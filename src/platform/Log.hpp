// The log file "Log.txt" in the save folder, standing in for the platform kit's own log.
// Thread-safe: the background loading thread logs refused files too. It writes only into a
// regular file of its own: a link, a FIFO or a folder in its place is moved aside, and where the
// file cannot be had the log goes to standard error, saying why once.
#pragma once

#include <cstddef>
#include <string>

namespace platform::Log {

// Sets the folder that holds Log.txt (UTF-8, with or without a trailing separator).
// The file is started afresh the first time something is written after this call.
void SetFolder(const std::string& folder);
// Switches writing to the file on or off. Messages are always echoed to standard error
// when no folder is set, so tests and tools still see them.
void Enable(bool on);
bool IsEnabled();

// Writes one line, prefixed with the time since the log started.
void Write(const std::string& line);
void Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Opens the file now where the log goes to one (lines held for it go first), so that
// WriteFromSignalHandler finds it: a signal handler cannot open it.
void OpenNow();
// Safe in a signal handler: writes one line (length bytes, no newline), stamped as Write stamps
// it, straight into the file, without the log's lock. Nothing when the file was never opened or
// the log went elsewhere since; the file opened last still gets it after Close, as a Write would.
void WriteFromSignalHandler(const char* line, std::size_t length);

// Flushes and closes the file (shutdown and tests).
void Close();

} // namespace platform::Log
