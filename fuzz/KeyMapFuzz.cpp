// Fuzzes the key-map loader over whole file bytes, as the game reads KeyMap.json at start-up:
// never a crash or an exception; whatever the file says, every binding stays in range (pad
// buttons 0..19 or none, keys 0..255, no pad beyond those connected), the directions, decide
// and cancel keep keys of their own, and the keyboard stays on.
// A text that loads saves to text that loads to the same bindings; a refused text leaves exactly
// the defaults, whose own save and load back is checked once.
//
// Every input is loaded from memory, through the loader's own entry for a text at hand, and its
// save is the text the save writes, made in memory. What the save folder adds (the file read,
// a refused file kept aside, the save through the safe writer and the read back) does not look
// at what the bytes say, only at whether they were refused, so it runs for a fixed share of the
// inputs, picked by their bytes so that an input always takes the same way: there the game's
// own start-up load from a real folder must agree with the load from memory, to the bindings,
// the document and the bytes saved. It runs once at set-up for a refused and an accepted file
// too, whatever the share picks.
#include "FuzzSupport.hpp"

#include "app/AppGlobals.hpp"
#include "app/AppState.hpp"
#include "app/SaveFile.hpp"
#include "brimel/input/InputDevices.hpp"
#include "platform/headless/HeadlessBackend.hpp"
#include "scenes/KeyBindings.hpp"
#include "scenes/cKeyConfigMenu.hpp"

#include <cstdint>
#include <cstdlib>
#include <dirent.h>
#include <exception>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

namespace In = Brimel::Input;

// One input in this many also goes through the save folder.
constexpr std::uint32_t kFolderShare = 32;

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

void WriteWhole(const std::string& path, std::string_view bytes)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        std::abort();
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            std::abort();
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
}

std::string ReadWhole(const std::string& path)
{
    std::string bytes;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return bytes;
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
    // Whatever the file said, the directions, decide and cancel are each a key of their own.
    for (int slot = 0; slot <= kLastEssentialSlot; ++slot)
        if (!KeyFitsEssentialSlot(In::KeyboardKeyMap[0], slot, In::KeyboardKeyMap[0][static_cast<std::size_t>(slot)]))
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

// The same load from the text in memory; false when the game would keep the file aside.
bool LoadFromText(const std::string& text)
{
    g_KeyConfigMenu.Init();
    In::SetDefaultBindings();
    std::string refusal;
    const bool usable = g_KeyConfigMenu.LoadKeyConfigText(text, refusal);
    CheckInRange();
    if (usable != refusal.empty())
        __builtin_trap();
    return usable;
}

// The bindings that come back from a save: the pad only while it is connected (none are here,
// so a saved pad 0 comes back as none).
Bindings AfterSave()
{
    Bindings saved = Current();
    if (saved.padIndex >= In::GetPadCount())
        saved.padIndex = -1;
    return saved;
}

// What a save writes, made in memory as the save makes it; false when the document cannot be
// written out, as the save then fails.
bool SavedText(std::string& text)
{
    StoreKeyMapDocument(g_KeyConfigMenu.config);
    try {
        g_KeyConfigMenu.config.Serialize(text);
    } catch (const std::exception&) {
        return false;
    }
    return true;
}

// The save and load back in memory.
void CheckSavedTextLoadsBack()
{
    const Bindings saved = AfterSave();
    std::string text;
    if (!SavedText(text))
        return;
    if (!LoadFromText(text) || !(Current() == saved))
        __builtin_trap();
}

// Bindings that came from the file survive a real save and a load. False when the save failed.
bool SaveAndLoadBack()
{
    const Bindings saved = AfterSave();
    if (!g_KeyConfigMenu.SaveKeyConfig())
        return false;
    LoadAsAtStartUp();
    if (!(Current() == saved))
        __builtin_trap();
    return true;
}

// The start-up load from the save folder holding text as KeyMap.json agrees with the load from
// memory: the same bindings and document, a refused file kept aside and an accepted one saved
// to the bytes made in memory and loaded back. Leaves the folder empty.
void CheckFolderAgrees(const std::string& folder, const std::string& text)
{
    static const std::string keyMap = folder + "KeyMap.json";
    const bool usable = LoadFromText(text);
    const Bindings fromText = Current();
    const cKeyConfigMenu loadedFromText = g_KeyConfigMenu;
    std::string savedText;
    const bool savable = usable && SavedText(savedText);

    WriteWhole(keyMap, text);
    LoadAsAtStartUp();
    const SaveFileRunState& run = g_AppState.saveFiles;
    const bool keptAside = !run.keptFiles.empty() || !run.heldFiles.empty();
    if (keptAside == usable || !(Current() == fromText) || !(g_KeyConfigMenu == loadedFromText))
        __builtin_trap();
    // Only a refused file leaves anything but the key map itself: its copy aside (the next run
    // writes the key map afresh). A save that failed may have left anything.
    if (usable && savable && SaveAndLoadBack() && ReadWhole(keyMap) != savedText)
        __builtin_trap();
    EmptyFolder(folder);
    SaveFile::ResetRunState();
}

// A refused file leaves these: the game's defaults as a load with no file sets them. Their own
// save and load back is the same for every refused file, so it is checked once, here, with the
// folder's agreement for a file of each kind.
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
        CheckFolderAgrees(folder, "{\"Player0\":");
        std::string accepted;
        if (!SavedText(accepted))
            __builtin_trap();
        CheckFolderAgrees(folder, accepted);
        return found;
    }();
    return defaults;
}

bool TakesTheFolder(std::string_view bytes)
{
    std::uint32_t hash = 0x811C9DC5u;
    for (const char c : bytes)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x01000193u;
    return hash % kFolderShare == 0;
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

    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!LoadFromText(text)) {
        // The defaults run, whatever the text said before it failed.
        if (!(Current() == defaults))
            __builtin_trap();
    } else {
        CheckSavedTextLoadsBack();
    }
    if (TakesTheFolder(text))
        CheckFolderAgrees(folder, text);
    // The loaded document goes with the run that made it: memory a run keeps past its end makes
    // the fuzzer run it again to look for a leak.
    g_KeyConfigMenu.Init();
    return 0;
}
