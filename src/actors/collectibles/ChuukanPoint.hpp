// The checkpoint (kind 209, stored kind 72): taken once when the heroine passes near it, it
// records where she was, the camera and the colour switches' states and shows its flag rising.
// It only records: a miss still starts the stage from its beginning.
#pragma once

#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class ChuukanPoint : public cEnemyObjectBase
{
public:
    static constexpr std::int32_t kStoredKind = 72;
    // The heroine's hit centre within this distance of the point 20 px above the checkpoint.
    static constexpr float kTakeDistance = 60.0f;

    // `phase`: 0 waiting, 1 taken (the flag rises), 2 taken silently at the start.
    void Action() override;
    void Draw() override;
};
