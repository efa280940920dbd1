// Audio of the headless backend.
#pragma once

#include "platform/IAudio.hpp"

namespace platform::headless {

class HeadlessAudio final : public IAudio
{
public:
};

} // namespace platform::headless
