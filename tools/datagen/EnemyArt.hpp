// The generator's pictures for the turrets, the laser current, the bomb, the deployment house, the
// rabbits and the rabbit apprentice (their definition cells), and the enemy-bullet picture with
// one distinct drawing in every rectangle the bullets' draw table reads. Pictures only; which
// slot holds which is the slot manifest's.
#pragma once

#include "datagen/ArtCanvas.hpp"

namespace datagen {

// Paints cell `cell` of a definition sheet when it is one of the enemies' cells; false (nothing
// painted) otherwise.
bool PaintEnemyCell(ArtCanvas& c, int x, int y, int w, int h, int slot, int cell);

// img/dot/enemybullet.png. Its sheet draws with the brightness-times-four blend and the bullets
// draw it in white, so it is painted at a quarter of the colour it shows.
void PaintEnemyBulletPicture(ArtCanvas& c);

} // namespace datagen
