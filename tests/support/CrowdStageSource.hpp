// A stage source for the frame-cost benchmarks and the broad-phase checks: a map of the given
// size filled with solid chips except for one open room at its top-left, as large as the view,
// where `objects` map objects start stacked over the room's floor, a few per cell. The heroine
// stands on solid ground in a one-cell chamber in the room's lower-left corner, inside the view:
// the crowd and its shots never reach her, so she lives and the stage stays in play however long
// it runs, and a frame stays a frame of the same work. The room's one moon piece keeps the stage
// from being cleared. The view rests on the room.
#pragma once

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct CrowdStage
{
    int columns = 40; // 16 to 400
    int rows = 40;    // 15 to 300
    int objects = 50;
    // Every fourth row of the filled part made of thin platforms, so that chips of both
    // collision kinds are in the list.
    bool platformRows = false;
    // Seven kinds in turn in place of walkers alone: walkers, chasers, dashers, apprentices
    // casting at the heroine, rolling needles, push blocks and turrets aiming at the heroine.
    bool mixed = false;
};

// Where the crowd's room and the heroine's chamber lie, in cells.
struct CrowdRoom
{
    static constexpr int kLastColumn = 14; // open columns 1..14, wall at column 15
    static constexpr int kLastRow = 13;    // open rows 1..13, floor at row 14
    static constexpr int kHeroineColumn = 2;
    static constexpr int kHeroineRow = 12; // the chamber: columns 1..3, rows 11..13, solid but her cell
    // Where objects start: columns 4..14, rows 1..12. Blocks of the mixed crowd stand in cells of
    // their own (stacked when there are more blocks than cells), so that the others start free:
    // turrets hang in row 1, push blocks in row 7, every other column.
    static constexpr int kFirstObjectColumn = 4;
    static constexpr int kTurretRow = 1;
    static constexpr int kPushBlockRow = 7;
    static constexpr int kLastObjectRow = 12;

    static bool BlockCell(int column, int row)
    {
        return (row == kTurretRow || row == kPushBlockRow) && column % 2 == 0;
    }
};

// The object lines of the mixed crowd's kinds, in the order they take turns.
struct CrowdKind
{
    const char* kind;
    const char* parameters;
};
inline constexpr std::array<CrowdKind, 7> kCrowdKinds {{
    {"1", ""},                         // walker
    {"2", ""},                         // chaser
    {"3", ""},                         // dasher
    {"26", " param=0 option=90"},      // apprentice casting at the heroine
    {"37", " speed=2"},                // rolling needle
    {"145", ""},                       // push block
    {"180", " param=1 option=120"},    // turret aiming at the heroine
}};
inline constexpr std::size_t kCrowdPushBlock = 5;
inline constexpr std::size_t kCrowdTurret = 6;

inline std::string CrowdStageSource(const CrowdStage& s)
{
    using R = CrowdRoom;
    const int columns = std::clamp(s.columns, R::kLastColumn + 2, 400);
    const int rows = std::clamp(s.rows, R::kLastRow + 2, 300);
    std::string text = "chip # 32\nchip = 288\nmark @ 300\nmark m 212\nmap 0\n";
    for (int r = 0; r < rows; ++r) {
        std::string row(static_cast<std::size_t>(columns), '#');
        for (int c = 0; c < columns; ++c) {
            const bool room = c >= 1 && c <= R::kLastColumn && r >= 1 && r <= R::kLastRow;
            const bool chamber = c >= R::kHeroineColumn - 1 && c <= R::kHeroineColumn + 1 && r >= R::kHeroineRow - 1
                && r <= R::kHeroineRow + 1;
            if (room && !chamber)
                row[static_cast<std::size_t>(c)] = '.';
            else if (s.platformRows && !room && r % 4 == 2)
                row[static_cast<std::size_t>(c)] = '=';
        }
        if (r == R::kHeroineRow)
            row[R::kHeroineColumn] = '@';
        if (r == 1)
            row[1] = 'm'; // a moon piece nobody takes: the stage is never cleared
        text += "|" + row + "|\n";
    }
    std::vector<std::pair<int, int>> freeCells;
    for (int r = 1; r <= R::kLastObjectRow; ++r)
        for (int c = R::kFirstObjectColumn; c <= R::kLastColumn; ++c)
            if (!R::BlockCell(c, r))
                freeCells.emplace_back(c, r);
    const auto place = [&](const CrowdKind& kind, int column, int row) {
        text += std::string("object ") + kind.kind + " " + std::to_string(column) + " " + std::to_string(row)
            + kind.parameters + "\n";
    };
    std::array<int, kCrowdKinds.size()> placed {};
    constexpr int kBlockColumns = (R::kLastColumn - R::kFirstObjectColumn) / 2 + 1;
    for (int i = 0; i < s.objects; ++i) {
        const std::size_t k = s.mixed ? static_cast<std::size_t>(i) % kCrowdKinds.size() : 0;
        const int n = placed[k]++;
        const int blockColumn = R::kFirstObjectColumn + 2 * (n % kBlockColumns);
        if (k == kCrowdTurret)
            place(kCrowdKinds[k], blockColumn, R::kTurretRow);
        else if (k == kCrowdPushBlock)
            place(kCrowdKinds[k], blockColumn, R::kPushBlockRow);
        else {
            // The other kinds share the free cells, one cell after another.
            const int cell = (i - placed[kCrowdTurret] - placed[kCrowdPushBlock]) % static_cast<int>(freeCells.size());
            place(kCrowdKinds[k], freeCells[static_cast<std::size_t>(cell)].first,
                  freeCells[static_cast<std::size_t>(cell)].second);
        }
    }
    return text;
}

} // namespace testsupport
