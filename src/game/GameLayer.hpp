// Joins the game layer to the application core: fills the GameHooks the core calls at start-up,
// shutdown and reset. The game binary and the tests wire the game through this one function, so
// both run the same code. Holds no state of its own.
#pragma once

// Sets this layer's hooks in g_GameHooks (the hooks other layers own are left as they are).
void WireGameHooks();

// Puts every global of the game layer back to its program-start value (through the core's
// ResetApplicationState once wired; callable directly).
void ResetGameState();
