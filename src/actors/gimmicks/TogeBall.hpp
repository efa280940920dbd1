// The fixed spike ball (kind 36, stored 149): any body whose hit box reaches into its 20-px
// square is hurt; the heroine's hurt ends her attempt, the decoy and the mirrored body vanish.
#pragma once

#include "world/DrawPriority.hpp"
#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class TogeBall : public cEnemyObjectBase
{
public:
    static constexpr int kSheet = 254;
    static constexpr std::uint16_t kPriority = DrawPriority::kBody;

    void Update() override;
    // Cell param of the spike-ball sheet at its place.
    void Draw() override;
};

// The spike balls' picture: cell `param` centred `lift` px above the ball, turned by `turn`, in
// the ball's colour. Shared with the moving spike ball.
void DrawSpikeBall(const cEnemyObjectBase& ball, float lift, std::int32_t turn);
