// Joins the game layer to the application core: fills the GameHooks the core calls at start-up,
// shutdown and reset. The game binary and the tests wire the game through this one function, so
// both run the same code. Holds no state of its own.
#pragma once

// Sets this layer's hooks in g_GameHooks (the hooks other layers own are left as they are). The
// game layer's own reset, ResetGameState (game/GameState.hpp), is one of them.
void WireGameHooks();

// The object manager's five pools, as the game start builds them: the world's effects, and the
// enemy bullets, player shots and coins, whose classes stand above the world.
void BuildObjectPools();

// Program-start state of every layer, this layer's hooks set again: what the process is when
// the game's entry starts the application (tests, benchmarks).
void ResetGameProgram();
