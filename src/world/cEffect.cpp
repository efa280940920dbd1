#include "world/cEffect.hpp"

void cEffect::UpdateAndDraw()
{
    // Extension point: filled by the visual-effects work (the kinds, their motion, fades, draws
    // and ends). Until then an effect keeps its started state and draws nothing.
}
