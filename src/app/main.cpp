// The game's entry: installs the SDL backend, wires the higher layers into the application
// core's hooks, and runs the program. Reads no command line or environment of its own.
#include "app/Application.hpp"
#include "app/FrameStep.hpp"
#include "app/GameHooks.hpp"
#include "app/QuitSignal.hpp"
#include "platform/sdl/SdlBackend.hpp"
#include "world/GameLayer.hpp"

namespace {

// Until the title scene is built, its frame shows the background colour, so the window is
// presented and paced like any drawn frame.
void BlankTitleFrame()
{
    platform::Graphics().ClearScreen();
    PresentFrame();
}

} // namespace

int main(int, char**)
{
    platform::sdl::InstallSdl();
    InstallQuitSignalHandlers();
    WireGameHooks();
    g_GameHooks.updateTitle = &BlankTitleFrame;
    const int result = ApplicationMain();
    platform::Uninstall();
    return result;
}
