// Achievements: the stage clear unlocks one. Unlocking, the pop-up it raises and Achievement.bin
// are the achievements' own code; until it lands UnlockAchievement does nothing.
#pragma once

// Unlocks achievement `index` (does nothing until the achievements land).
void UnlockAchievement(int index);
