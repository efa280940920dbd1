// Compiles a replay script (readable text: frames and the buttons held in them) into the twelve
// replay channels the game plays back, as the hold counters the game's input channels would
// count for those buttons. Errors name the file and line; nothing is written for a script with
// an error.
//
// A script is read a line at a time:
//
//   # A line that starts with '#' is a comment; blank lines are ignored.
//   30 right               Hold right for 30 frames.
//   12 right jump          Then right and jump together for 12 frames (right stays held).
//   20 -                   Then 20 frames with nothing held.
//
// Buttons: up down left right decide cancel decoy jump. Frame 0 is the first frame the replay
// plays; every button is up before it. A button held on consecutive lines stays held (its
// counter goes on); left with right, or up with down, on one line is an error. After the last
// line nothing is held. At most 7200 frames in all.
//
// Counting follows the game's input channels: a button's counter is 0 on the frame it goes down,
// then 1, 2, 3...; directions and jump drop to 0 on the frame they are let go, decide, cancel
// and decoy one frame later (and a press in that one frame carries on counting); cancel does not
// count while decide does.
#pragma once

#include "common/ReplayFileWriter.hpp"

#include <string>

namespace toolkit {

// fileName names the script in error messages ("replays/2_1.txt:12: ...").
bool CompileReplayScript(const std::string& text, const std::string& fileName, ReplayDocument& out,
                         std::string& error);

// Reads scriptPath, compiles it and writes the replay file at outPath (parent folders made).
bool CompileReplayScriptFile(const std::string& scriptPath, const std::string& outPath, std::string& error);

} // namespace toolkit
