// The game's entry: installs the SDL backend, wires the higher layers into the application
// core's hooks, and runs the program. Reads no command line or environment of its own.
#include "app/Application.hpp"
#include "app/QuitSignal.hpp"
#include "game/GameLayer.hpp"
#include "platform/sdl/SdlBackend.hpp"

int main(int, char**)
{
    platform::sdl::InstallSdl();
    InstallQuitSignalHandlers();
    WireGameHooks();
    const int result = ApplicationMain();
    platform::Uninstall();
    return result;
}
