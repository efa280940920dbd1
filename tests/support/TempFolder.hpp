// The tests' temporary folders are the toolkit's, which the headless tools share.
#pragma once

#include "common/TempFolder.hpp"

namespace testsupport {

using toolkit::TempFolder;

} // namespace testsupport
