// Fuzzes the key-map loader over whole file bytes, as the game reads KeyMap.json at start-up:
// never a crash or an exception; whatever the file says, every binding stays in range (pad
// buttons 0..19 or none, keys 0..255, no pad beyond those connected) and the keyboard stays on;
// the bindings save back to text that loads to the same bindings. Refused files are kept
// aside, as in the game, and cleared away after each run.
#include "FuzzSupport.hpp"

#include "app/AppGlobals.hpp"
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
    static const std::string keyMap = folder + "KeyMap.json";
    WriteWhole(keyMap, data, size);

    g_KeyConfigMenu.Init();
    In::SetDefaultBindings();
    g_KeyConfigMenu.LoadKeyConfig();
    CheckInRange();

    // Bindings that came from the file survive a save and a load; the pad only while it is
    // connected (none are here, so a saved pad 0 comes back as none).
    Bindings loaded = Current();
    if (loaded.padIndex >= In::GetPadCount())
        loaded.padIndex = -1;
    if (g_KeyConfigMenu.SaveKeyConfig()) {
        In::SetDefaultBindings();
        g_KeyConfigMenu.Init();
        g_KeyConfigMenu.LoadKeyConfig();
        CheckInRange();
        if (!(Current() == loaded))
            __builtin_trap();
    }

    // Refused files were copied aside, as the game keeps them; this run's copies go.
    EmptyFolder(folder);
    SaveFile::ResetRunState();
    return 0;
}
