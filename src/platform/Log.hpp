// The log file "Log.txt" in the save folder, standing in for the platform kit's own log.
// Thread-safe: the background loading thread logs refused files too. It writes only into a
// regular file of its own: a link, a FIFO or a folder in its place is moved aside, and where the
// file cannot be had the log goes to standard error, saying why once.
#pragma once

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
// Writes one line only when it reaches the file (for a line its caller shows on standard error
// itself); false when the log is off or goes to standard error.
bool WriteToFileOnly(const std::string& line);

// Flushes and closes the file (shutdown and tests).
void Close();

} // namespace platform::Log
