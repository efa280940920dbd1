// Replay files: save_replay.dat, which the stage scene writes when it leaves a stage for the stage
// select, and the demo replays the title's attract demo reads from the game data. Both hold
// ReplayData's twelve channels as msgpack: the version, then an array of the channels, each an
// array of up to 7200 unsigned 32-bit values. This reads and writes the files only; playing a
// replay back is ReplayData's.
#pragma once

#include "app/ReplayData.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

#include <msgpack/object_fwd_decl.hpp>

using ReplayChannels = ReplayData::ChannelTable;

// The version SaveReplay writes; a reader takes any non-negative integer in its place.
inline constexpr std::uint32_t kReplayFileVersion = 20220721;
inline constexpr const char* kSaveReplayFileName = "save_replay.dat";
// The largest replay file read. The largest legal file (every number in msgpack's widest form)
// is under 800 KB; more cannot be a replay, and msgpack would spend 16 bytes per element on it.
inline constexpr std::size_t kMaxReplayFileBytes = std::size_t {1} << 20;

// Writes save folder + "save_replay.dat" from ReplayData through a temporary file. False when it
// could not be written (logged; the previous file stays).
bool SaveReplay();

// Reads the demo replay of the stage scene's current world and stage ("txt/save_replay<W>_<S>.dat"
// through the data mounts) into ReplayData. Missing or malformed: logged, ReplayData unchanged,
// false.
bool LoadDemoReplay();

// The demo replay's name for a world and stage ("txt/save_replay3_8.dat").
std::string DemoReplayPath(int world, int stage);

// The file image of a set of channels (what SaveReplay writes).
std::string EncodeReplay(const ReplayChannels& channels);

// The file image of the first channelCount channels, each cut to its first frameCount values
// (both at most the full counts): a file that sets those frames only. The full image above is
// this with every channel and frame.
std::string EncodeReplay(const ReplayChannels& channels, std::size_t channelCount, std::size_t frameCount);

// Converts a whole file image into channels, only when the whole file converts: on false the
// channels are as they were and error says why.
bool DecodeReplay(const std::uint8_t* data, std::size_t size, ReplayChannels& channels, std::string& error);

// Converts the file's second object into channels, in place: channels past the array's length
// and frames past a channel's length keep their values. Every value is checked before any is
// written, so on false (error says why) the channels are as they were.
bool UnpackReplay(const msgpack::object& object, ReplayChannels& channels, std::string& error);
