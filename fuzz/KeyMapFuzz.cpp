// Fuzzes the key-map loader over whole file bytes, as the game reads KeyMap.json at start-up:
// never a crash or an exception; whatever the file says, every binding stays in range (pad
// buttons 0..19 or none, keys 0..255, no pad beyond those connected) and the keyboard stays on.
// A file that loads saves back to text that loads to the same bindings; a refused file is kept
// aside, as in the game, and leaves exactly the defaults (whose own save and load back is checked
// once). The copies aside are cleared away after each run.
#include "FuzzSupport.hpp"

#include "app/AppGlobals.hpp"
#include "app/AppState.hpp"
#include "app/SaveFile.hpp"
#include "brimel/input/InputDevices.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "scenes/cKeyConfigMenu.hpp"

#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

namespace In = Brimel::Input;

// The save folder in memory where the machine has one: every save is flushed to the disk, which
// on a real disk would hold each run for milliseconds.
std::string MakeSaveFolder()
{
    const char* base = std::getenv("TMPDIR");
    std::error_code ec;
    const std::string root = base && *base ? base : (std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : "/tmp");
    std::string folder = root + "/fuzz-keymap-XXXXXX";
    if (!::mkdtemp(folder.data()))
        std::abort();
    return folder + "/";
}

void WriteWhole(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        std::abort();
    for (std::size_t done = 0; done < size;) {
        const ssize_t n = ::write(fd, data + done, size - done);
        if (n <= 0)
            std::abort();
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

// Removes every file in the folder. Read with getdents64 into a buffer on the stack: opendir's
// 32 KiB buffer from the heap cost the sanitizer more than the rest of the clean-up.
void EmptyFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        std::abort();
    alignas(8) char buffer[4096];
    for (;;) {
        const long got = ::syscall(SYS_getdents64, fd, buffer, sizeof buffer);
        if (got <= 0)
            break;
        for (long at = 0; at < got;) {
            const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
            at += entry->d_reclen;
            const std::string_view name(entry->d_name);
            if (name != "." && name != "..")
                ::unlinkat(fd, entry->d_name, 0);
        }
    }
    ::close(fd);
}

struct Bindings
{
    std::array<int, In::kLogicalButtonCount> keys;
    std::array<int, In::kLogicalButtonCount> pad;
    std::int8_t padIndex;
    bool operator==(const Bindings&) const = default;
};

Bindings Current() { return {In::KeyboardKeyMap[0], In::PadButtonMap[0], In::PlayerPadIndex[0]}; }

void CheckInRange()
{
    for (const int key : In::KeyboardKeyMap[0])
        if (key < 0 || key > 255)
            __builtin_trap();
    for (const int button : In::PadButtonMap[0])
        if (button != In::kNoPadButton && (button < 0 || button >= In::kVirtualPadButtonCount))
            __builtin_trap();
    // No pads are connected here: the file can only say none, or leave the default pad 0.
    if (In::PlayerPadIndex[0] != -1 && In::PlayerPadIndex[0] != 0)
        __builtin_trap();
    if (!In::KeyboardEnabled[0])
        __builtin_trap();
}

// Loads the key map the game's way from what the save folder holds now.
void LoadAsAtStartUp()
{
    g_KeyConfigMenu.Init();
    In::SetDefaultBindings();
    g_KeyConfigMenu.LoadKeyConfig();
    CheckInRange();
}

// Bindings that came from the file survive a save and a load; the pad only while it is connected
// (none are here, so a saved pad 0 comes back as none). False when the save failed.
bool SaveAndLoadBack()
{
    Bindings loaded = Current();
    if (loaded.padIndex >= In::GetPadCount())
        loaded.padIndex = -1;
    if (!g_KeyConfigMenu.SaveKeyConfig())
        return false;
    LoadAsAtStartUp();
    if (!(Current() == loaded))
        __builtin_trap();
    return true;
}

// A refused file leaves these: the game's defaults as a load with no file sets them. Their own
// save and load back is the same for every refused file, so it is checked once, here.
const Bindings& DefaultsAfterLoad(const std::string& folder)
{
    static const Bindings defaults = [&folder] {
        EmptyFolder(folder);
        LoadAsAtStartUp();
        const Bindings found = Current();
        if (!SaveAndLoadBack())
            __builtin_trap();
        EmptyFolder(folder);
        SaveFile::ResetRunState();
        return found;
    }();
    return defaults;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::QuietLog();
    // Loading the key map makes the talk manager, which asks the platform for its pictures (there
    // are none here; it goes on without them), as a game started without its data would.
    static const bool platformUp = [] {
        return platform::headless::InstallHeadless().HeadlessSystemPart().Start(platform::WindowSettings {});
    }();
    if (!platformUp)
        __builtin_trap();
    static const std::string folder = MakeSaveFolder();
    static const bool cleanUpAtExit = [] {
        std::atexit([] { std::filesystem::remove_all(folder); });
        return true;
    }();
    (void)cleanUpAtExit;
    g_SaveFolder = folder;
    const Bindings& defaults = DefaultsAfterLoad(folder);
    static const std::string keyMap = folder + "KeyMap.json";
    WriteWhole(keyMap, data, size);

    LoadAsAtStartUp();
    const SaveFileRunState& run = g_AppState.saveFiles;
    const bool refused = !run.keptFiles.empty() || !run.heldFiles.empty();
    if (refused) {
        // The file was kept aside and the defaults run, whatever the file said before it failed.
        if (!(Current() == defaults))
            __builtin_trap();
    }
    // Only a refused file leaves anything but the key map itself: its copy aside (the next run
    // writes the key map afresh). A save that failed may have left anything.
    if (refused || !SaveAndLoadBack())
        EmptyFolder(folder);
    SaveFile::ResetRunState();
    // The loaded document goes with the run that made it: memory a run keeps past its end makes
    // the fuzzer run it again to look for a leak.
    g_KeyConfigMenu.Init();
    return 0;
}
