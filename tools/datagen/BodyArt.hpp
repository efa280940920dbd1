// Generator art of the three playable bodies on the heroine's picture (slot 16): the heroine (a
// pink-haired girl in a navy dress, column x 0), the mirrored body (a green slime, column x 36)
// and the decoy (a lilac rag doll with a star, rows y 28, 88 and 152), each at every rectangle its
// cell table cuts, with the slippery-stop strip, the hurt poses and the death's tumble and fade;
// and the homing ring (slot 48, cell 0). Every figure faces right (the drawing mirrors odd ids)
// and stands with its feet on the row its draw offset puts at the body's feet. Pictures only.
#pragma once

#include "datagen/ArtCanvas.hpp"

namespace datagen {

// Every body frame into the heroine's picture; leaves the effect strips' areas alone.
void PaintBodies(ArtCanvas& c);

// The homing ring: a broken ring whose gaps show it turning with the flight's heading.
void PaintHomingRing(ArtCanvas& c, int x, int y, int w, int h);

} // namespace datagen
