/*
 * Compiles a line-based input script into a replay. Each line gives a frame count and the buttons
 * held. The lines are expanded into one bitmask per frame, and Counters turns that mask sequence
 * into per-channel counters that fill a full 12-by-7200 replay, with frames past the script's end
 * fed as nothing held. CompileReplayScriptFile reads the script, labels errors with the parent
 * folder and file name, and writes the result through WriteReplayFile.
 */
#include "common/ReplayScript.hpp"

#include <array>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace toolkit {

namespace {

// Script button names by replay channel (0 up, 1 down, 2 left, 3 right, 4 decide, 5 cancel,
// 6 decoy, 7 jump).
constexpr std::array<const char*, 8> kButtonNames {"up", "down", "left", "right", "decide", "cancel", "decoy", "jump"};
constexpr int kUp = 0;
constexpr int kDown = 1;
constexpr int kLeft = 2;
constexpr int kRight = 3;
constexpr int kDecide = 4;
constexpr int kCancel = 5;
constexpr int kDecoy = 6;

using Mask = std::uint32_t;

// Formats "file:line: message" into error and returns false, so callers can return it directly.
bool Fail(std::string& error, const std::string& fileName, int line, const std::string& what)
{
    error = fileName + ":" + std::to_string(line) + ": " + what;
    return false;
}

// One frame of the input channels: held = down now and last frame, idle = up now and last frame.
struct Counters
{
    // Only the eight button channels get counters; channels 8 to 11 of the replay stay zero.
    std::array<std::uint32_t, 8> value {};
    Mask previous = 0;

    // Must be called once per frame, in order, since each step compares against the previous
    // frame's mask.
    void Step(Mask current)
    {
        const Mask held = current & previous;
        const Mask idle = ~current & ~previous;
        const auto bit = [](int channel) { return Mask {1} << channel; };
        // A plain channel counts the consecutive frames held after the first and resets on any
        // frame it is not held: held on frames 0, 1 and 2 gives 0, 1, 2.
        const auto plain = [&](int channel) { value[channel] = (held & bit(channel)) ? value[channel] + 1 : 0; };
        // A sticky channel resets only after two frames up in a row. A frame of release, or of a
        // fresh press, keeps the value: held 0 to 2, released 3, pressed 4 and held 5 give 0, 1,
        // 2, 2, 2, 3.
        const auto sticky = [&](int channel) {
            if (held & bit(channel))
                ++value[channel];
            else if (idle & bit(channel))
                value[channel] = 0;
        };
        for (const int channel : {kUp, kDown, kLeft, kRight})
            plain(channel);
        sticky(kDecide);
        // Cancel is updated only while decide's counter is zero, so cancel's value is frozen while
        // decide is counting.
        if (value[kDecide] == 0)
            sticky(kCancel);
        sticky(kDecoy);
        // Channel 7 (jump) counts like the directions.
        plain(7);
        previous = current;
    }
};

} // namespace

bool CompileReplayScript(const std::string& text, const std::string& fileName, ReplayDocument& out,
                         std::string& error)
{
    std::vector<Mask> frames;
    std::istringstream in(text);
    std::string lineText;
    int line = 0;
    while (std::getline(in, lineText)) {
        ++line;
        // Strips the CR left by CRLF line endings.
        if (!lineText.empty() && lineText.back() == '\r')
            lineText.pop_back();
        std::istringstream words(lineText);
        std::string first;
        // Blank lines and lines whose first word starts with '#' are skipped, but they still count
        // toward the line numbers in error messages.
        if (!(words >> first) || first[0] == '#')
            continue;
        int count = 0;
        const auto [end, ec] = std::from_chars(first.data(), first.data() + first.size(), count);
        // The first word must be entirely a positive decimal number, so "3x", "0" and "-2" are all
        // rejected.
        if (ec != std::errc {} || end != first.data() + first.size() || count <= 0)
            return Fail(error, fileName, line, "a line starts with its number of frames (1 or more), not \"" + first + "\"");
        Mask mask = 0;
        bool nothing = false;
        std::string word;
        while (words >> word) {
            // A word starting with '#' begins a trailing comment.
            if (word[0] == '#')
                break;
            // '-' marks a line with nothing held. It may repeat on the line but cannot be mixed
            // with buttons.
            if (word == "-") {
                nothing = true;
                continue;
            }
            int channel = -1;
            for (std::size_t k = 0; k < kButtonNames.size(); ++k)
                if (word == kButtonNames[k])
                    channel = static_cast<int>(k);
            if (channel < 0)
                return Fail(error, fileName, line,
                            "unknown button \"" + word + "\" (up down left right decide cancel decoy jump, or -)");
            // Naming a button twice on one line does no harm, since its bit is simply set again.
            mask |= Mask {1} << channel;
        }
        if (mask == 0 && !nothing)
            return Fail(error, fileName, line, "no buttons given (write - for a line with nothing held)");
        if (mask != 0 && nothing)
            return Fail(error, fileName, line, "- (nothing held) together with buttons");
        if ((mask & (Mask {1} << kLeft)) && (mask & (Mask {1} << kRight)))
            return Fail(error, fileName, line, "left and right held together");
        if ((mask & (Mask {1} << kUp)) && (mask & (Mask {1} << kDown)))
            return Fail(error, fileName, line, "up and down held together");
        // Widened to long long so the sum cannot overflow int. A script of exactly 7200 frames is
        // allowed.
        if (static_cast<long long>(frames.size()) + count > kReplayFrames)
            return Fail(error, fileName, line, "the script runs past " + std::to_string(kReplayFrames) + " frames");
        frames.insert(frames.end(), static_cast<std::size_t>(count), mask);
    }

    ReplayDocument replay = ReplayDocument::Full();
    Counters counters;
    for (int f = 0; f < kReplayFrames; ++f) {
        // All 7200 frames are stepped, so after the script ends the counters react to nothing
        // held: plain channels reset at once, and sticky ones on the second frame after release.
        counters.Step(f < static_cast<int>(frames.size()) ? frames[static_cast<std::size_t>(f)] : 0);
        for (std::size_t k = 0; k < counters.value.size(); ++k)
            replay.channels[k][static_cast<std::size_t>(f)] = counters.value[k];
    }
    out = std::move(replay);
    return true;
}

bool CompileReplayScriptFile(const std::string& scriptPath, const std::string& outPath, std::string& error)
{
    std::ifstream in(scriptPath, std::ios::binary);
    if (!in) {
        error = scriptPath + ": cannot be read";
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    ReplayDocument replay;
    // Errors name the script as its parent folder's name, a '/', and its file name, rather than
    // the full path.
    const std::string name = std::filesystem::path(scriptPath).parent_path().filename().string() + "/"
        + std::filesystem::path(scriptPath).filename().string();
    if (!CompileReplayScript(text.str(), name, replay, error))
        return false;
    // error is set here so the caller always gets text naming the output path.
    if (!WriteReplayFile(outPath, replay)) {
        error = outPath + ": cannot be written";
        return false;
    }
    return true;
}

} // namespace toolkit
