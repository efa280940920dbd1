// The stream table the engine hands to the platform, so that the platform's image and sound
// decoders find files through OpenEngineFile (the handle is the IReadFile*).
#pragma once

#include "platform/Streams.hpp"

namespace Brimel::File {

const platform::StreamFunctions& GetEngineStreamFunctions();

} // namespace Brimel::File
