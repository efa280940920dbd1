// Every mutable value of the engine layer, in one record built before any other global of the
// program and rebuilt whole by ResetEngineState, so nothing of the engine can be left out of a
// reset. The names the engine's modules publish (g_EngineSettings, g_DrawQueue, KeyboardKeyMap...)
// are references into it, defined in EngineState.cpp; new engine state goes here, never beside it.
#pragma once

#include "brimel/core/EngineSettings.hpp"
#include "brimel/file/FileSystem.hpp"
#include "brimel/file/MemoryFileRegistry.hpp"
#include "brimel/font/FontTable.hpp"
#include "brimel/input/InputDevices.hpp"
#include "brimel/math/Random.hpp"
#include "brimel/resource/AsyncLoaderList.hpp"
#include "brimel/resource/ImageCache.hpp"
#include "brimel/sound/SoundPlayerFactory.hpp"
#include "brimel/sound/SoundPlayerList.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "brimel/sprite/SpriteSheetDefinitions.hpp"
#include "brimel/sprite/SpriteSheetTable.hpp"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

// A lock kept beside the tables it guards. It has no value of its own, so any two compare equal;
// a rebuilt state gets a new one (nothing may hold it then).
struct StateMutex : std::mutex
{
    friend bool operator==(const StateMutex&, const StateMutex&) { return true; }
};

struct EngineState
{
    // Start-up settings and switches (core).
    EngineSettings settings;
    int targetFps = 60;
    bool engineInitialized = false;
    bool soundEnabled = false;

    // The logical screen's mapping onto the window (core).
    std::vector<int> windowScalePresets = std::vector<int>(10, 0);
    double contentScale = 1.0;
    double windowScale = 1.0;
    float letterboxX = 0.0f;
    float letterboxY = 0.0f;
    std::uint32_t letterboxColor = 0xFF000000;

    // Text conversion selectors (text).
    int sourceCodePageSelector = 0;
    int targetCodePageSelector = 0;

    // The game's one random generator, at its default seed until the engine start seeds it (math).
    Brimel::RandomGenerator random;

    // Mount slots, mounted archives and memory files (file).
    std::array<Brimel::File::ArchiveMountSlot, Brimel::File::kArchiveMountSlotCount> mountSlots {};
    std::vector<Brimel::File::MountedArchive> mounts;
    std::string baseFolder;
    // Per slot: why the archive that stood there was not mounted (empty: mounted, or none there).
    std::array<std::string, Brimel::File::kArchiveMountSlotCount> archiveRefusals {};
    StateMutex memoryFilesMutex;
    Brimel::File::MemoryFileTable memoryFiles;
    StateMutex refusalsMutex;
    std::unordered_set<std::string> loggedRefusals; // data files refused, each logged once

    // Input devices and bindings (input).
    Brimel::Input::KeyMap keyboardKeyMap = Brimel::Input::DefaultKeyboardKeyMap();
    std::array<bool, Brimel::Input::kPlayerCount> keyboardEnabled = Brimel::Input::kDefaultKeyboardEnabled;
    Brimel::Input::KeyMap padButtonMap = Brimel::Input::DefaultPadButtonMap();
    std::array<std::int8_t, Brimel::Input::kPlayerCount> playerPadIndex = Brimel::Input::kDefaultPlayerPadIndex;
    std::array<Brimel::Input::PlayerButtonMasks, Brimel::Input::kPlayerCount> playerMasks {};
    std::array<std::uint8_t, 256> keyState {};
    std::array<std::uint8_t, 256> previousKeyState {};
    std::array<std::uint8_t, 256> newKeys {};
    int newKeyCount = 0;
    int newKeyReadPosition = 0;
    Brimel::Input::MouseRecord mouse;
    std::array<std::uint32_t, Brimel::Input::kMaxPads> padRawBits {};
    std::array<double, Brimel::Input::kMaxPads> padStickX {};
    std::array<double, Brimel::Input::kMaxPads> padStickY {};
    std::uint8_t inputSuppress = 0;
    Brimel::Input::PadMapTable padMaps;
    std::vector<std::string> padNames;
    int padCount = 0;
    bool padsAwaitStart = false;
    std::array<bool, 3> previousMouseDown {};

    // The image-handle cache and the loaders stepped every frame (resource).
    StateMutex imageCacheMutex;
    Brimel::Resource::ImageCacheTables imageCache;
    std::vector<std::shared_ptr<Brimel::Resource::IAsyncLoader>> asyncLoaders;

    // Sprite-sheet definitions, slots and the draw queue (sprite). The slots point into the
    // definitions, so they are declared after them and go first.
    std::array<SpriteSheetDef, 2> bg01SpriteDefs {};
    std::array<SpriteSheetDef, 65> dotSpriteDefs {};
    std::array<SpriteSheetDef, 21> systemSpriteDefs {};
    std::array<SpriteSheetDef, 2> titleSpriteDefs {};
    std::vector<CSpriteSheet> spriteSheets;
    std::vector<DrawCommand> drawQueue;
    std::vector<DrawCommand> drawSortBuffer;
    int platformBlendMode = 0;

    // Font slots (font): their pages release images into the cache above, so they go before it.
    std::vector<std::unique_ptr<Brimel::CFontSprite2D>> fonts;

    // Sound (sound). Players leave the list when they go, and group members leave their group:
    // the list is declared first so that it is the last to go.
    std::vector<SoundPlayer::ISoundPlayer*> soundPlayers;
    SoundPlayer::SoundPtr<SoundPlayer::CPlayerGroupe> defaultPlayerGroupe;
    bool noSoundDeviceLogged = false;

    bool operator==(const EngineState&) const = default;
};

// The engine's state, built before any other global of the program (after the platform's) and
// destroyed after every other.
extern EngineState g_EngineState;

// Program-start state: the record destroyed and built anew. Whatever the engine still holds goes
// with it (fonts, sound players' group, loaders); call with the loading thread idle.
void ResetEngineState() noexcept;
