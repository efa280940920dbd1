#include "scenes/Achievements.hpp"

void UnlockAchievement(int index) {}
