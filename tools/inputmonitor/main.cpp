// Input monitor: opens a real window on the SDL backend and prints, whenever they change, the
// keys down (DirectInput codes), the game's input channels and the mouse. Used to check by hand
// or under Xvfb with xdotool that keys reach the input channels.
//
// usage: inputmonitor [--seconds N]   (runs until the window closes, or N seconds)
#include "app/GlobalSaveData.hpp"
#include "app/cInputFunc.hpp"
#include "brimel/input/InputDevices.hpp"
#include "platform/Platform.hpp"
#include "platform/sdl/SdlBackend.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

namespace In = Brimel::Input;

// Builds one line of the whole input state, which main compares as text so that only changes are
// printed. Held keys come out as two-digit hex codes from 1 to 255 (code 0 is never listed).
// snprintf cuts off text beyond the 512-byte buffer.
std::string Describe()
{
    const cInputFunc& f = g_InputFunc;
    std::string keys;
    char part[512];
    for (int code = 1; code < 256; ++code)
        if (In::g_KeyState[static_cast<std::size_t>(code)]) {
            std::snprintf(part, sizeof part, "%s%02X", keys.empty() ? "" : " ", code);
            keys += part;
        }
    std::snprintf(part, sizeof part,
                  "keys [%s]; up %d down %d left %d right %d decide %d cancel %d decoy %d jump %d look %d pause %d; "
                  "mouse %d,%d buttons %d%d%d; pads %d",
                  keys.c_str(), f.HoldUp, f.HoldDown, f.HoldLeft, f.HoldRight, f.HoldDecide, f.HoldCancel, f.HoldDecoy,
                  f.HoldJump, f.HoldLook, f.HoldPause, In::g_Mouse.x, In::g_Mouse.y, In::g_Mouse.down[0] ? 1 : 0,
                  In::g_Mouse.down[1] ? 1 : 0, In::g_Mouse.down[2] ? 1 : 0, In::GetPadCount());
    return part;
}

} // namespace

int main(int argc, char** argv)
{
    // A value of 0 means running until the window closes. Any other argument, or --seconds without
    // a value, prints the usage and exits with 2.
    double seconds = 0.0;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: %s [--seconds N]\n", argv[0]);
            return 2;
        }
    }

    platform::sdl::InstallSdl();
    platform::ISystem& system = platform::System();
    platform::WindowSettings window;
    window.title = "input monitor";
    window.width = 640;
    window.height = 480;
    window.waitVSync = false;
    window.runWhileInactive = true;
    if (!system.Start(window)) {
        std::fprintf(stderr, "inputmonitor: the window could not be opened\n");
        return 1;
    }
    // These settings are made before InitInput, which comes after them: the mouse is switched on
    // and the window size is recorded in the global save data.
    g_GlobalSaveData.MouseEnabled = 1;
    g_GlobalSaveData.WindowWidth = window.width;
    g_GlobalSaveData.WindowHeight = window.height;
    In::InitInput();
    std::printf("ready: %d pad(s)\n", In::GetPadCount());
    std::fflush(stdout);

    const std::int64_t start = system.NowMicroseconds();
    std::string last;
    // A false return from ProcessMessages (the window closed) ends the loop. The raw devices are
    // read before g_InputFunc updates its channels, so each line shows one pass's state.
    for (int frame = 0; system.ProcessMessages(); ++frame) {
        In::UpdateInput();
        g_InputFunc.Update();
        const std::string now = Describe();
        // Stdout is flushed on each line so that a piped or scripted caller sees it at once.
        if (now != last) {
            std::printf("frame %d: %s\n", frame, now.c_str());
            std::fflush(stdout);
            last = now;
        }
        platform::Graphics().ClearScreen();
        platform::Graphics().Flip();
        // About 16 ms between passes gives roughly 60 passes a second.
        system.SleepMilliseconds(16);
        // For example, --seconds 2.5 stops once 2,500,000 microseconds have passed since start.
        if (seconds > 0.0 && static_cast<double>(system.NowMicroseconds() - start) >= seconds * 1e6)
            break;
    }
    // The window is ended before the backend is uninstalled.
    system.End();
    platform::Uninstall();
    return 0;
}
