// Access to the active platform backend. Exactly one backend is installed at a time; tests and
// tools install the headless one in code, the game installs SDL.
#pragma once

#include "platform/IAudio.hpp"
#include "platform/IGraphics.hpp"
#include "platform/IInput.hpp"
#include "platform/ISystem.hpp"

#include <memory>

namespace platform {

class Backend
{
public:
    virtual ~Backend() = default;
    virtual ISystem& System() = 0;
    virtual IGraphics& Graphics() = 0;
    virtual IAudio& Audio() = 0;
    virtual IInput& Input() = 0;
};

// Installs a backend (replacing and destroying the previous one) and returns it.
Backend& Install(std::unique_ptr<Backend> backend);
// Removes the installed backend.
void Uninstall();
bool IsInstalled();

// The installed backend's parts. Calling these with no backend installed is a programming error.
Backend& Current();
ISystem& System();
IGraphics& Graphics();
IAudio& Audio();
IInput& Input();

} // namespace platform
