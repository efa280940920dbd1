// Reads a stage file ("stage/W_S.dsm", one msgpack document) into a CStageModel and finds maps in
// it. Owns the model; knows nothing of chips, objects or the world built from them.
//
// Every element converts by its member's type: an int takes an integer within the 32-bit range,
// a float any integer or float, a string a str or bin; each record is an array whose missing
// tail keeps the defaults and whose extra elements are ignored. A file that breaks any rule, is
// missing, short, empty or larger than the limit is logged and leaves the model as it was.
#pragma once

#include "world/CStageModel.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

class CStageInfo
{
public:
    // Largest stage file read: far above any real stage (a full 400 x 300 map with a thousand
    // objects is well under 2 MiB), small enough that a hostile file cannot exhaust memory.
    static constexpr std::size_t kMaxFileBytes = std::size_t {8} << 20;

    // path: UTF-8, found through the engine's mounts. True when the model was replaced.
    bool Load(const std::string& path);
    // The same on bytes already in memory; nameForLog names them in the log line.
    bool LoadFromMemory(const std::uint8_t* data, std::size_t size, const std::string& nameForLog);

    // The first map (in list order) whose mapId is the key, or null.
    const CMapModel* FindMap(int mapId) const;
    CMapModel* FindMap(int mapId);

    // Why the last Load failed ("" after a success).
    const std::string& LastError() const { return m_LastError; }

    CStageModel model;

private:
    std::string m_LastError;
};
