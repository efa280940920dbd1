// Operating-system services both backends share: the executable's folder, folders and time.
#pragma once

#include "platform/ISystem.hpp"

#include <cstdint>
#include <string>

namespace platform::os {

std::string ExecutableFolder();
std::string CurrentFolder();
bool SetCurrentFolder(const std::string& path);
bool FolderExists(const std::string& path);
bool CreateFolder(const std::string& path);
// What keeps path from being a folder, when a part of it is something else: "/a/save is not a
// folder but a regular file". Empty when no part of it is in the way (it is a folder, or it is
// missing under a folder).
std::string WhatBlocksFolder(const std::string& path);
LocalTime Now();
std::int64_t CalendarSeconds();
std::int64_t MonotonicMicroseconds();
// The processor time the calling thread has used, in and out of the kernel.
std::int64_t ThreadCpuMicroseconds();
// When this process started, on the MonotonicMicroseconds clock, so that start-up times count
// the loading of the program and its libraries too. Read once from the kernel.
std::int64_t ProcessStartMicroseconds();

} // namespace platform::os
