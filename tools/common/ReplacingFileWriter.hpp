// Whole-file writes of the data tools: parent folders created, then the platform's safe writer
// (temporary file, flush, rename), so a failed run never leaves half a file behind.
#pragma once

#include <string>

namespace toolkit {

// False (with a logged message) on failure.
bool WriteFileReplacing(const std::string& path, const std::string& bytes);

} // namespace toolkit
