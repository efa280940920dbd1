// The game's entry: installs the SDL backend, wires the higher layers into the application
// core's hooks, and runs the program. Reads no command line or environment of its own.
#include "app/AppGlobals.hpp"
#include "app/Application.hpp"
#include "game/GameLayer.hpp"
#include "platform/QuitSignal.hpp"
#include "platform/Watchdog.hpp"
#include "platform/sdl/SdlBackend.hpp"

#include <cstdlib>

int main(int, char**)
{
    platform::sdl::InstallSdl();
    platform::InstallQuitSignalHandlers();
    // Only the game's own process may be ended by its bounds (the window opening, the teardown).
    platform::Watchdog::AllowEndingTheProcess();
    WireGameHooks();
    // Only the game itself cannot do without its data; the tests run the start on folders without.
    RequireGameData(true);
    const int result = ApplicationMain();
    // Saves and log are done. A loading thread stuck in a read would keep the backend's teardown
    // (and the exit's own) waiting for it.
    if (g_LoadersLeftRunning)
        std::_Exit(result);
    platform::Uninstall();
    // The bound on the teardown ends here, with the last step that could wait on the display or
    // the sound device: what is left is the process's own exit, which waits on nothing outside it
    // (and in a sanitizer build, its leak check, which stops every thread while it reads memory).
    platform::Watchdog::Disarm();
    return result;
}
