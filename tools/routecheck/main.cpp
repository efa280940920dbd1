// Route checker: plays every demo stage's recorded route headless on the generated data set, as
// the title's attract demo feeds a replay, and prints one row a stage: cleared or not, the frame
// of the clear, moon pieces and coins taken, deaths. Fails (exit 1) when a route no longer clears
// its stage, a stage does not load, or a run is not deterministic. Stages and routes are found in
// the data sources' folders, so a stage added there is checked with no edit here.
//
// usage: routecheck --data <tools/data> [--stage W_S] [--determinism] [--contact-sheet out.png]
//        routecheck --data <tools/data> --stage W_S --trace-out <file>   (one run's frame hashes)
#include "common/HeadlessSandbox.hpp"
#include "common/PngWriter.hpp"
#include "gamerun/ContactSheet.hpp"
#include "gamerun/HeadlessGame.hpp"
#include "gamerun/RoutePlayer.hpp"
#include "gamerun/RouteScript.hpp"
#include "scenes/cTitleScene.hpp"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

// A running game in a sandbox of its own (the game goes before the sandbox that holds it).
struct Session
{
    toolkit::HeadlessSandbox sandbox;
    gamerun::HeadlessGame game {sandbox.Backend()};

    bool Start() { return game.Prepare(sandbox.Folder().Path()) && game.Start(); }
};

struct Arguments
{
    std::string data;
    std::string only; // "W_S", or empty for every stage
    bool determinism = false;
    std::string contactSheet;
    std::string traceOut;
};

bool Parse(int argc, char** argv, Arguments& a)
{
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--data" && hasValue)
            a.data = argv[++i];
        else if (arg == "--stage" && hasValue)
            a.only = argv[++i];
        else if (arg == "--determinism")
            a.determinism = true;
        else if (arg == "--contact-sheet" && hasValue)
            a.contactSheet = argv[++i];
        else if (arg == "--trace-out" && hasValue)
            a.traceOut = argv[++i];
        else
            return false;
    }
    return !a.data.empty() && (a.traceOut.empty() || !a.only.empty());
}

std::string SelfPath()
{
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).string();
}

// The summary line a trace file starts with, then one hash a frame.
std::string Summary(const gamerun::RouteOutcome& o)
{
    char line[256];
    std::snprintf(line, sizeof line,
                  "cleared=%d clear=%d moons=%d coins=%d deaths=%d x=%.9g y=%.9g objects=%016" PRIx64,
                  o.cleared ? 1 : 0, o.clearFrame, o.moons, o.coins, o.deaths, static_cast<double>(o.x),
                  static_cast<double>(o.y), o.objectHash);
    return line;
}

bool WriteTrace(const std::string& path, const gamerun::RouteOutcome& o)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << Summary(o) << '\n';
    for (const std::uint64_t h : o.frameHashes) {
        char hex[24];
        std::snprintf(hex, sizeof hex, "%016" PRIx64 "\n", h);
        out << hex;
    }
    return static_cast<bool>(out);
}

bool ReadTrace(const std::string& path, std::string& summary, std::vector<std::uint64_t>& hashes)
{
    std::ifstream in(path, std::ios::binary);
    if (!std::getline(in, summary))
        return false;
    std::string line;
    while (std::getline(in, line))
        hashes.push_back(std::strtoull(line.c_str(), nullptr, 16));
    return true;
}

// "" when the two runs agree, else what differs, naming the first frame that does.
std::string Compare(const std::string& what, const std::string& summaryA, const std::vector<std::uint64_t>& a,
                    const std::string& summaryB, const std::vector<std::uint64_t>& b)
{
    if (const int frame = gamerun::RoutePlayer::FirstDifferingFrame(a, b); frame > 0)
        return what + ": first differs at route frame " + std::to_string(frame) + " (" + std::to_string(a.size())
            + " and " + std::to_string(b.size()) + " frames played; " + summaryA + " | " + summaryB + ")";
    if (summaryA != summaryB)
        return what + ": the ends differ (" + summaryA + " | " + summaryB + ")";
    return "";
}

bool IsAttractStage(const gamerun::StageSource& s)
{
    return std::any_of(kAttractStages.begin(), kAttractStages.end(),
                       [&](const AttractStageRow& row) { return row.world == s.world && row.stage == s.stage; });
}

gamerun::RouteOptions OptionsFor(const gamerun::RouteScript& script, bool trace, int pictureFrame = -1)
{
    return {.routeFrames = script.frames, .traceFrames = trace, .pictureFrame = pictureFrame};
}

// Two runs in this process, each in a freshly started game (the second after the whole game was
// shut down and every global reset), and one in a fresh process: the same frames, the same end.
// Then the stage is played once more in the second game, as the attract demo plays a stage again
// in a running game: the random generator is seeded once at start-up and goes on from where the
// last run left it, so only the outcome is compared, and a difference is reported, not failed.
bool CheckDeterminism(const gamerun::StageSource& s, const gamerun::RouteScript& script, const Arguments& args)
{
    std::optional<gamerun::RouteOutcome> first;
    std::optional<gamerun::RouteOutcome> second;
    std::optional<gamerun::RouteOutcome> again;
    for (int run = 0; run < 2; ++run) {
        Session session;
        if (!session.Start()) {
            std::printf("%s: the game did not start\n", s.Name().c_str());
            return false;
        }
        gamerun::RoutePlayer player(session.game);
        std::optional<gamerun::RouteOutcome>& outcome = run == 0 ? first : second;
        outcome = player.Play(s.world, s.stage, OptionsFor(script, true));
        if (!outcome->error.empty()) {
            std::printf("%s: %s\n", s.Name().c_str(), outcome->error.c_str());
            return false;
        }
        if (run == 1)
            again = player.Play(s.world, s.stage, OptionsFor(script, false));
    }
    const std::string trace = std::filesystem::temp_directory_path().string() + "/routecheck-" + s.FileStem() + "-"
        + std::to_string(::getpid()) + ".trace";
    // Appended piece by piece: GCC 12 warns (-Wrestrict) on a chain of string + at -O2.
    std::string command = "'";
    command += SelfPath();
    command += "' --data '";
    command += args.data;
    command += "' --stage ";
    command += s.FileStem();
    command += " --trace-out '";
    command += trace;
    command += "'";
    std::fflush(stdout);
    const int status = std::system(command.c_str());
    std::string freshSummary;
    std::vector<std::uint64_t> fresh;
    const bool read = status == 0 && ReadTrace(trace, freshSummary, fresh);
    std::filesystem::remove(trace);

    bool ok = true;
    const std::string againDiff = Compare("played again in a new game in the same process", Summary(*first),
                                          first->frameHashes, Summary(*second), second->frameHashes);
    if (!againDiff.empty()) {
        std::printf("%s: NOT DETERMINISTIC, %s\n", s.Name().c_str(), againDiff.c_str());
        ok = false;
    }
    if (!read) {
        std::printf("%s: the fresh process failed (status %d)\n", s.Name().c_str(), status);
        ok = false;
    } else if (const std::string freshDiff =
                   Compare("played in a fresh process", Summary(*first), first->frameHashes, freshSummary, fresh);
               !freshDiff.empty()) {
        std::printf("%s: NOT DETERMINISTIC, %s\n", s.Name().c_str(), freshDiff.c_str());
        ok = false;
    }
    if (again->cleared != first->cleared || again->clearFrame != first->clearFrame || again->moons != first->moons
        || again->coins != first->coins || again->deaths != first->deaths)
        std::printf("%s: note: entered again in a running game the route ends otherwise (%s | %s)\n", s.Name().c_str(),
                    Summary(*first).c_str(), Summary(*again).c_str());
    if (ok)
        std::printf("%s: deterministic over %zu frames, three runs alike (%s)\n", s.Name().c_str(),
                    first->frameHashes.size(), Summary(*first).c_str());
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    Arguments args;
    if (!Parse(argc, argv, args)) {
        std::fprintf(stderr, "usage: routecheck --data <tools/data> [--stage W_S] [--determinism] "
                             "[--contact-sheet out.png] [--trace-out file]\n");
        return 2;
    }
    if (!std::filesystem::exists(gamerun::HeadlessGame::DataBin())) {
        std::fprintf(stderr, "routecheck: no generated data set at %s\n", gamerun::HeadlessGame::DataBin().c_str());
        return 2;
    }
    std::vector<gamerun::StageSource> stages = gamerun::FindStageSources(args.data);
    if (!args.only.empty())
        std::erase_if(stages, [&](const gamerun::StageSource& s) { return s.FileStem() != args.only; });
    if (stages.empty()) {
        std::fprintf(stderr, "routecheck: no stage sources%s under %s/stages\n",
                     args.only.empty() ? "" : (" named " + args.only).c_str(), args.data.c_str());
        return 1;
    }

    // One fresh process's run, for the determinism check of another.
    if (!args.traceOut.empty()) {
        const gamerun::RouteScript script = gamerun::ReadRouteScript(stages.front().routePath);
        Session session;
        if (!script.error.empty() || !session.Start())
            return 1;
        gamerun::RoutePlayer player(session.game);
        const gamerun::StageSource& s = stages.front();
        const gamerun::RouteOutcome outcome = player.Play(s.world, s.stage, OptionsFor(script, true));
        if (!outcome.error.empty()) {
            std::fprintf(stderr, "%s: %s\n", s.Name().c_str(), outcome.error.c_str());
            return 1;
        }
        return WriteTrace(args.traceOut, outcome) ? 0 : 1;
    }

    bool ok = true;
    if (args.determinism) {
        for (const gamerun::StageSource& s : stages) {
            if (s.routePath.empty())
                continue;
            const gamerun::RouteScript script = gamerun::ReadRouteScript(s.routePath);
            if (!script.error.empty()) {
                std::printf("%s: %s\n", s.Name().c_str(), script.error.c_str());
                ok = false;
                continue;
            }
            ok = CheckDeterminism(s, script, args) && ok;
        }
        return ok ? 0 : 1;
    }

    // The table: every stage in one game, one after the other, as a player would go through them.
    Session session;
    if (!session.Start()) {
        std::fprintf(stderr, "routecheck: the game did not start\n");
        return 1;
    }
    gamerun::RoutePlayer player(session.game);
    gamerun::ContactSheet sheet(6, 2);
    bool sawPreviewRoom = false;
    std::vector<std::string> failed;
    std::printf("%-6s %6s  %-10s %6s  %-6s %5s  %6s  %s\n", "stage", "route", "result", "clear", "moons", "coins",
                "deaths", "attract demo");
    for (const gamerun::StageSource& s : stages) {
        if (s.routePath.empty()) {
            std::string error;
            const bool loads = player.LoadOnly(s.world, s.stage, error);
            std::printf("%-6s %6s  %-10s %s\n", s.Name().c_str(), "-", loads ? "loads" : "LOAD FAIL", error.c_str());
            if (!loads)
                failed.push_back(s.Name());
            sawPreviewRoom = sawPreviewRoom || (s.world == 0 && s.stage == 0 && loads);
            continue;
        }
        const gamerun::RouteScript script = gamerun::ReadRouteScript(s.routePath);
        if (!script.error.empty()) {
            std::printf("%-6s %6s  %-10s %s\n", s.Name().c_str(), "?", "BAD ROUTE", script.error.c_str());
            failed.push_back(s.Name());
            continue;
        }
        const gamerun::RouteOutcome o = player.Play(s.world, s.stage, OptionsFor(script, false));
        // The contact sheet's frame comes from the middle of the route as far as it was played
        // (a demo route goes on past its clear): the stage is played once more up to there.
        if (!args.contactSheet.empty() && o.loaded) {
            const int middle = std::max(1, (o.cleared ? o.clearFrame : o.framesPlayed) / 2);
            const gamerun::RouteOutcome shown = player.Play(s.world, s.stage, OptionsFor(script, false, middle));
            if (!shown.picture.pixels.empty())
                sheet.Add(shown.picture, s.Name());
        }
        // An attract stage is played once more as the demo itself: it must end by its clear or,
        // where the stage allows no clear in time, by its length; never by idling or a death.
        std::string demo = "-";
        bool demoOk = true;
        if (IsAttractStage(s) && o.loaded) {
            gamerun::RouteOptions asDemo = OptionsFor(script, false);
            asDemo.attractDemo = true;
            const gamerun::RouteOutcome d = player.Play(s.world, s.stage, asDemo);
            demoOk = d.demoEnd == "clear" || d.demoEnd == "length";
            demo = (demoOk ? d.demoEnd : "ENDS BY " + d.demoEnd) + " " + std::to_string(d.framesPlayed);
        }
        const std::string moons = std::to_string(o.moons) + "/" + std::to_string(o.moonCount);
        const char* result = !o.loaded ? "LOAD FAIL" : o.cleared ? "cleared" : "NOT CLEARED";
        std::printf("%-6s %6d  %-10s %6s  %-6s %5d  %6d  %s%s%s\n", s.Name().c_str(), script.frames, result,
                    o.cleared ? std::to_string(o.clearFrame).c_str() : "-", moons.c_str(), o.coins, o.deaths,
                    demo.c_str(), o.error.empty() ? "" : "  ", o.error.c_str());
        if (!o.cleared || !demoOk)
            failed.push_back(s.Name());
    }
    std::fflush(stdout);
    if (args.only.empty() && !sawPreviewRoom) {
        std::printf("the stage-select preview room 0-0 is missing or does not load\n");
        ok = false;
    }
    if (!args.contactSheet.empty() && sheet.Count() > 0) {
        if (toolkit::WritePngFile(args.contactSheet, sheet.Compose()))
            std::printf("contact sheet: %s (%d stages, the middle frame of each route)\n", args.contactSheet.c_str(),
                        sheet.Count());
        else {
            std::printf("contact sheet: cannot write %s\n", args.contactSheet.c_str());
            ok = false;
        }
    }
    std::string names;
    for (const std::string& name : failed)
        names += (names.empty() ? "" : ", ") + name;
    ok = ok && failed.empty();
    if (ok)
        std::printf("every route clears its stage\n");
    else
        std::printf("ROUTE CHECK FAILED%s%s\n", names.empty() ? "" : ": ", names.c_str());
    return ok ? 0 : 1;
}
