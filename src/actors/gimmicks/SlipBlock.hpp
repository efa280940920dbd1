// The slippery block (kinds 97, 98, 117, 118; stored 78): a solid block that puts the heroine
// standing exactly on it on slippery footing for the frame. The decoy and the mirrored body are
// not affected. It draws nothing of its own: a stage shows it with the tiles it lays under it.
#pragma once

#include "world/cEnemyObjectBase.hpp"

class SlipBlock : public cEnemyObjectBase
{
public:
    void Update() override;
};
