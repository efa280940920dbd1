#include "scenes/ReplayFiles.hpp"

void SaveReplay() {}
