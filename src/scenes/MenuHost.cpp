/*
 * The single MenuHost, its four pointers null until a host hands its fields over.
 */
#include "scenes/MenuHost.hpp"

MenuHost g_MenuHost;
