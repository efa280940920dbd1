// Whole-file writes of the data tools: parent folders created, bytes written to a temporary
// beside the target and renamed over it, so a failed run never leaves half a file behind.
// Not for the game, which has its own file layer.
#pragma once

#include <string>

namespace toolkit {

// False (with a message on stderr) on failure.
bool WriteFileReplacing(const std::string& path, const std::string& bytes);

} // namespace toolkit
