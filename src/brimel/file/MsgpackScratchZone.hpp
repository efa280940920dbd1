// Memory for the objects of one msgpack decode, lent from a spare kept per thread and given back
// cleared. msgpack::unpack's own handle makes a zone, and with it an 8 KiB chunk, for every
// call; a loader that decodes record by record, or is handed thousands of small files, would
// spend more on those chunks than on the decoding. The objects live until the lender goes.
// A decode started while another is still lent out gets a zone of its own.
#pragma once

#include <msgpack.hpp>

#include <cstddef>
#include <memory>

namespace Brimel::File {

class MsgpackScratchZone
{
public:
    MsgpackScratchZone();
    ~MsgpackScratchZone();
    MsgpackScratchZone(const MsgpackScratchZone&) = delete;
    MsgpackScratchZone& operator=(const MsgpackScratchZone&) = delete;

    // One object from data at offset, which moves past it; throws as msgpack::unpack does.
    msgpack::object Unpack(const char* data, std::size_t size, std::size_t& offset, const msgpack::unpack_limit& limit);

private:
    std::unique_ptr<msgpack::zone> m_Zone;
};

} // namespace Brimel::File
