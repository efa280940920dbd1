// The names the demo data's per-stage files go by: "W_S" (world and stage number in decimal,
// each at most four digits), as in the stage sources "1_3.stage" and route scripts "1_3.txt".
#pragma once

#include <string>

namespace toolkit {

// True when `stem` is such a name; world and stage are then its two numbers.
bool ParseStageName(const std::string& stem, int& world, int& stage);

} // namespace toolkit
