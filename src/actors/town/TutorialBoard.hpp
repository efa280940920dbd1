// The tutorial board (kind 217): a sign on which two miniature bodies loop a demonstration, a
// run and a jump up to a moon piece (param 0) or a figure overtaken by a second one speeding
// after it (param 1); any other param shows the sign alone. Everything happens in the draw, so
// the demonstration moves with the drawn frames; the board itself never moves or saves anything.
#pragma once

#include "world/DrawPriority.hpp"
#include "world/cEnemyObjectBase.hpp"

#include <cstdint>

class TutorialBoard : public cEnemyObjectBase
{
public:
    static constexpr int kSignSheet = 299;
    static constexpr int kMoonSheet = 248;
    static constexpr int kBodySheet = 16;
    static constexpr std::uint16_t kSignPriority = 40367;
    static constexpr std::uint16_t kGlassPriority = 38667;
    static constexpr std::uint16_t kMoonPriority = DrawPriority::kEffects;
    static constexpr std::uint16_t kFigurePriority = DrawPriority::kHeroine;

    // A miniature body of the demonstration.
    struct Figure
    {
        float x = 0.0f;
        float y = 0.0f;
        float verticalSpeed = 0.0f; // figure 2: its horizontal speed
        std::int32_t animationId = 0; // odd ids are drawn mirrored
        std::int32_t animationFrame = 0;
        float scaleX = 1.0f;
        float scaleY = 1.0f;
        float scaleXSpeed = 0.0f;
        float scaleYSpeed = 0.0f;
        std::int32_t xHold = 0;
        std::int32_t yHold = 0;
    };

    // The sign, then the demonstration of the param and its figures.
    void Draw() override;
    void TutorialBoardFigure1Draw();
    void TutorialBoardFigure2Draw();

    Figure figure1;
    Figure figure2;

    // The demonstration's phase (0 to 3) lives in pauseFrames (where the stage file's p0 lands),
    // whether figure 1 has been placed in extra0 (p4) and the timer in subCounter; these name
    // them.
    std::int32_t& Phase() { return pauseFrames; }
    std::int32_t Phase() const { return pauseFrames; }
    float& FigurePlaced() { return extra0; }

private:
    void ChaseDemonstration();
    void JumpDemonstration();
    // standY: the row of the standing cell for this figure (negative: the table's own row).
    void DrawFigure(Figure& f, float standY);
};
