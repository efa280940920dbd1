// Replay files: the stage scene saves the replay of a stage it leaves. Writing save_replay.dat is
// the replay files' own code; until it lands SaveReplay writes nothing.
#pragma once

// Writes the replay of the stage just left (does nothing until the replay files land).
void SaveReplay();
