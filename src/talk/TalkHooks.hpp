// Where start-up, shutdown and the program reset of the application core reach the talk
// system: the game's entry installs these into its hook table.
#pragma once

struct GameHooks;

// Sets the talk shutdown (the game layer's reset calls ResetTalkSystem; the key-binding load at
// start-up, which makes the talk manager, belongs to the key configuration).
void InstallTalkHooks(GameHooks& hooks);

// Player 0's current bindings go to the talk manager (made on the first call, by the key-binding
// load at start-up); run after every change of the bindings or the button layout.
void ApplyKeyBindingsToTalk();
// The main loop's exit: the talk manager lets go of its talk layer.
void ShutdownTalk();
// Program start again: no talk manager, no recycled effect lists; what they held goes back into
// the talk pools, which the game state's rebuild then gives back.
void ResetTalkSystem();
