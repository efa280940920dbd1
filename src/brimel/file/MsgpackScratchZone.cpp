#include "brimel/file/MsgpackScratchZone.hpp"

#include <utility>

namespace Brimel::File {
namespace {

// Cleared whenever it is given back, so that it keeps only its first chunk, never a large
// file's objects.
thread_local std::unique_ptr<msgpack::zone> t_Spare;

// The first chunk, the one a cleared zone keeps. The library's 8 KiB is outgrown by the objects
// of even a small stage, so every decode took further chunks from the heap and gave them back
// at the end; 64 KiB keeps a stage's objects in the chunk that stays.
constexpr std::size_t kFirstChunkBytes = std::size_t {64} << 10;

} // namespace

MsgpackScratchZone::MsgpackScratchZone()
    : m_Zone(std::move(t_Spare))
{
    if (!m_Zone)
        m_Zone = std::make_unique<msgpack::zone>(kFirstChunkBytes);
}

MsgpackScratchZone::~MsgpackScratchZone()
{
    m_Zone->clear();
    if (!t_Spare)
        t_Spare = std::move(m_Zone);
}

msgpack::object MsgpackScratchZone::Unpack(const char* data, std::size_t size, std::size_t& offset,
                                           const msgpack::unpack_limit& limit)
{
    return msgpack::unpack(*m_Zone, data, size, offset, nullptr, nullptr, limit);
}

} // namespace Brimel::File
