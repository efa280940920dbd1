/*
 * Checks that a file stem has the form digits_digits and extracts the world and stage numbers.
 */
#include "common/StageName.hpp"

#include <cctype>

namespace toolkit {

bool ParseStageName(const std::string& stem, int& world, int& stage)
{
    const std::size_t bar = stem.find('_');
    // The '_' must sit at index 1 to 4 and be followed by 1 to 4 characters. Example: "12_3" gives
    // world 12 and stage 3, while "_3", "1_" and "12345_1" fail. The digit loop also refuses a
    // second '_', and four digits always fit in stoi.
    if (bar == std::string::npos || bar == 0 || bar > 4 || bar + 1 == stem.size() || stem.size() - bar - 1 > 4)
        return false;
    for (std::size_t i = 0; i < stem.size(); ++i)
        if (i != bar && !std::isdigit(static_cast<unsigned char>(stem[i])))
            return false;
    world = std::stoi(stem.substr(0, bar));
    stage = std::stoi(stem.substr(bar + 1));
    return true;
}

} // namespace toolkit
