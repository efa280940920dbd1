/*
 * Builds a stage's file path from its world and stage numbers, and turns one object chip into an
 * object request. The chip's integer fields widen to floats, its parameter and angle go through a
 * saturating truncation, and the caller supplies the position.
 */
#include "world/StageObjectPlacement.hpp"

#include "brimel/math/SaturatingCast.hpp"
#include "world/CObjectChip.hpp"

std::string StageFilePath(int world, int stage)
{
    // Numbers are written without padding, so world 3, stage 12 gives "stage/3_12.dsm".
    return "stage/" + std::to_string(world) + "_" + std::to_string(stage) + ".dsm";
}

ObjectRequest PlacedObjectRequest(const CObjectChip& chip, float x, float y)
{
    return {
        .kind = chip.kind,
        .param = Brimel::SaturatingFloatToInt(chip.param),
        .placeMark = 1,
        .speed = chip.speed,
        .angle = Brimel::SaturatingFloatToInt(chip.angle),
        .direction = static_cast<float>(chip.direction),
        .option = static_cast<float>(chip.option),
        .oscArg = 0.0f,
        .range = static_cast<float>(chip.p0),
        .p1 = static_cast<float>(chip.p1),
        .p2 = static_cast<float>(chip.p2),
        .extra0 = static_cast<float>(chip.p4),
        .extra1 = static_cast<float>(chip.p5),
        .extra2 = static_cast<float>(chip.p6),
        .extra3 = static_cast<float>(chip.p7),
        .extra4 = static_cast<float>(chip.p8),
        .x = x,
        .y = y,
    };
}
