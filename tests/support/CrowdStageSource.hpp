// A stage source for the frame-cost benchmarks and the broad-phase checks: a map of the given
// size filled with solid chips except for one open room at its top-left, 16 x 16 cells, where
// `objects` walkers (kind 1) start stacked over the room's floor, a few per cell. The heroine
// starts shut in a one-cell chamber in the room's corner, so the crowd never reaches her and a
// frame stays a frame of the same work however long it runs; the room's one moon piece keeps
// the stage from being cleared. The view rests on the room.
#pragma once

#include <algorithm>
#include <string>

namespace testsupport {

struct CrowdStage
{
    int columns = 40; // 17 to 400
    int rows = 40;    // 18 to 300
    int objects = 50;
    // Every fourth row of the filled part made of thin platforms, so that chips of both
    // collision kinds are in the list.
    bool platformRows = false;
};

inline std::string CrowdStageSource(const CrowdStage& s)
{
    constexpr int kRoom = 16; // open cells 1..16, floor at row 17
    const int columns = std::clamp(s.columns, kRoom + 2, 400);
    const int rows = std::clamp(s.rows, kRoom + 2, 300);
    std::string text = "chip # 32\nchip = 288\nmark @ 300\nmark m 212\nmap 0\n";
    for (int r = 0; r < rows; ++r) {
        std::string row(static_cast<std::size_t>(columns), '#');
        for (int c = 0; c < columns; ++c) {
            const bool room = c >= 1 && c <= kRoom && r >= 1 && r <= kRoom;
            // The heroine's chamber: cell (2, 15) inside the room's walls.
            const bool chamber = c >= 1 && c <= 3 && r >= 14 && r <= kRoom;
            if (room && !chamber)
                row[static_cast<std::size_t>(c)] = '.';
            else if (s.platformRows && !room && r % 4 == 2)
                row[static_cast<std::size_t>(c)] = '=';
        }
        if (r == 15)
            row[2] = '@';
        if (r == 1)
            row[kRoom] = 'm'; // a moon piece nobody takes: the stage is never cleared
        text += "|" + row + "|\n";
    }
    // Columns 5..16, rows 2..13, a few objects per cell once every cell holds one.
    for (int i = 0; i < s.objects; ++i) {
        const int cell = i % (12 * 12);
        text += "object 1 " + std::to_string(5 + cell % 12) + " " + std::to_string(2 + cell / 12) + "\n";
    }
    return text;
}

} // namespace testsupport
