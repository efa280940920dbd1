// The name a refused file is kept aside under, beside it: its path, a tag saying why (".broken-",
// ".other-version-", ".unsaved-"), the local time, and a number added when that name is taken.
// Shared by the save files and the log, so whatever the game sets aside reads alike. Creates
// nothing and never logs (the log itself asks).
#pragma once

#include <string>

namespace platform {

std::string AsideName(const std::string& path, const char* tag);

} // namespace platform
