// Where start-up, shutdown and the program reset of the application core reach the talk
// system: the game's entry installs these into its hook table.
#pragma once

struct GameHooks;

// Sets the key-binding step of start-up and the talk shutdown (the game layer's reset calls
// ResetTalkSystem).
void InstallTalkHooks(GameHooks& hooks);

// The game start's key-binding step: player 0's current bindings go to the talk manager, which
// is made then.
void ApplyKeyBindingsToTalk();
// The main loop's exit: the talk manager lets go of its talk layer.
void ShutdownTalk();
// Program start again: no talk manager, no recycled effect lists, the talk pools given back.
void ResetTalkSystem();
