#include "brimel/EngineState.hpp"

#include "brimel/core/ScreenTransform.hpp"

#include <memory>

// Built before the program's other globals (after the platform's, at 1000), so that no
// initializer or destructor anywhere else can meet it unbuilt or gone.
EngineState g_EngineState __attribute__((init_priority(1100)));

// The published names, bound once (constant initialization) and valid across every rebuild: the
// rebuild puts a new record into the same storage.
EngineSettings& g_EngineSettings = g_EngineState.settings;
int& g_TargetFps = g_EngineState.targetFps;
bool& g_EngineInitialized = g_EngineState.engineInitialized;
bool& g_SoundEnabled = g_EngineState.soundEnabled;

std::vector<int>& g_WindowScalePresets = g_EngineState.windowScalePresets;
double& g_ContentScale = g_EngineState.contentScale;
double& g_WindowScale = g_EngineState.windowScale;
float& g_LetterboxX = g_EngineState.letterboxX;
float& g_LetterboxY = g_EngineState.letterboxY;
std::uint32_t& g_LetterboxColor = g_EngineState.letterboxColor;

std::vector<CSpriteSheet>& SpriteSheetTable = g_EngineState.spriteSheets;
std::vector<DrawCommand>& g_DrawQueue = g_EngineState.drawQueue;
std::array<SpriteSheetDef, 2>& g_Bg01SpriteDefs = g_EngineState.bg01SpriteDefs;
std::array<SpriteSheetDef, 65>& g_DotSpriteDefs = g_EngineState.dotSpriteDefs;
std::array<SpriteSheetDef, 21>& g_SystemSpriteDefs = g_EngineState.systemSpriteDefs;
std::array<SpriteSheetDef, 2>& g_TitleSpriteDefs = g_EngineState.titleSpriteDefs;

namespace Brimel {
std::vector<std::unique_ptr<CFontSprite2D>>& g_FontTable = g_EngineState.fonts;
}

namespace Brimel::Resource {
std::vector<std::shared_ptr<IAsyncLoader>>& g_AsyncLoaderList = g_EngineState.asyncLoaders;
}

namespace SoundPlayer {
std::vector<ISoundPlayer*>& SoundPlayerList = g_EngineState.soundPlayers;
SoundPtr<CPlayerGroupe>& g_DefaultPlayerGroupe = g_EngineState.defaultPlayerGroupe;
} // namespace SoundPlayer

namespace Brimel::Input {
KeyMap& KeyboardKeyMap = g_EngineState.keyboardKeyMap;
std::array<bool, kPlayerCount>& KeyboardEnabled = g_EngineState.keyboardEnabled;
KeyMap& PadButtonMap = g_EngineState.padButtonMap;
std::array<std::int8_t, kPlayerCount>& PlayerPadIndex = g_EngineState.playerPadIndex;
std::array<PlayerButtonMasks, kPlayerCount>& g_PlayerMasks = g_EngineState.playerMasks;
std::array<std::uint8_t, 256>& g_KeyState = g_EngineState.keyState;
std::array<std::uint8_t, 256>& g_PreviousKeyState = g_EngineState.previousKeyState;
std::array<std::uint8_t, 256>& g_NewKeys = g_EngineState.newKeys;
int& g_NewKeyCount = g_EngineState.newKeyCount;
int& g_NewKeyReadPosition = g_EngineState.newKeyReadPosition;
MouseRecord& g_Mouse = g_EngineState.mouse;
std::array<std::uint32_t, kMaxPads>& g_PadRawBits = g_EngineState.padRawBits;
std::array<double, kMaxPads>& g_PadStickX = g_EngineState.padStickX;
std::array<double, kMaxPads>& g_PadStickY = g_EngineState.padStickY;
std::uint8_t& g_InputSuppress = g_EngineState.inputSuppress;
} // namespace Brimel::Input

void ResetEngineState() noexcept
{
    // The platform's stream table leads into the mounts about to go.
    Brimel::File::ReleaseMounts();
    std::destroy_at(&g_EngineState);
    std::construct_at(&g_EngineState);
}
