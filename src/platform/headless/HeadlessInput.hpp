// Input of the headless backend.
#pragma once

#include "platform/IInput.hpp"

namespace platform::headless {

class HeadlessInput final : public IInput
{
public:
};

} // namespace platform::headless
