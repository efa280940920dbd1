#include "actors/cPlayer.hpp"

cPlayer cPlayerObj;
