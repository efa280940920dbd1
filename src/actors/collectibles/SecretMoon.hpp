// A moon piece (kind 212): collected by the heroine or the mirrored body while it is in view,
// it counts toward the stage's goal, bursts and puts the collector in the moon pose. A collected
// piece stays listed, flagged removed, so the stage still counts it.
#pragma once

#include "world/cEnemyObjectBase.hpp"

class cPlayer;

class SecretMoon : public cEnemyObjectBase
{
public:
    void Update() override;
    void Draw() override;

    // The moon pose a collector takes: 16, or 17 from an odd (left-facing) animation.
    static void StrikeMoonPose(cPlayer& body);
};
