// Input of the sdl backend.
#pragma once

#include "platform/IInput.hpp"

namespace platform::sdl {

class SdlInput final : public IInput
{
public:
};

} // namespace platform::sdl
