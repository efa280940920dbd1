/*
 * Defines the hook table that the game's entry fills and the core calls.
 */
#include "app/GameHooks.hpp"

GameHooks g_GameHooks;
