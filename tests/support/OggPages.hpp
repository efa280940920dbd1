// Rewrites an Ogg file's last page the way tools that cut or join files leave it: its granule
// position claiming more frames (or fewer) than the packets hold, the checksum made good again
// so that every reader takes the page as intact.
#pragma once

#include <ogg/ogg.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace testsupport {

// Where the last page of an Ogg file without anything after its pages begins; npos when a page
// is cut short.
inline std::size_t LastOggPage(const std::string& ogg)
{
    std::size_t last = std::string::npos;
    for (std::size_t at = 0; at + 27 <= ogg.size();) {
        const auto* p = reinterpret_cast<const unsigned char*>(ogg.data() + at);
        const std::size_t segments = p[26];
        if (at + 27 + segments > ogg.size())
            return std::string::npos;
        std::size_t length = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i)
            length += p[27 + i];
        last = at;
        at += length;
    }
    return last;
}

inline std::int64_t LastOggGranule(const std::string& ogg)
{
    const std::size_t at = LastOggPage(ogg);
    std::int64_t granule = 0;
    if (at != std::string::npos)
        std::memcpy(&granule, ogg.data() + at + 6, 8); // little-endian, as on the machines we run on
    return granule;
}

// Sets the checksum of the page that starts at p to what its bytes give; its length in bytes.
inline std::size_t SetOggPageChecksum(unsigned char* p)
{
    const std::size_t segments = p[26];
    std::size_t body = 0;
    for (std::size_t i = 0; i < segments; ++i)
        body += p[27 + i];
    ogg_page page {};
    page.header = p;
    page.header_len = static_cast<long>(27 + segments);
    page.body = p + 27 + segments;
    page.body_len = static_cast<long>(body);
    ogg_page_checksum_set(&page);
    return 27 + segments + body;
}

// The file with its last page's granule position moved by `frames` (more frames when positive),
// and that page marked as the end of its stream or not.
inline std::string WithLastGranuleMoved(std::string ogg, std::int64_t frames, bool endOfStream = true)
{
    const std::size_t at = LastOggPage(ogg);
    if (at == std::string::npos)
        return ogg;
    auto* p = reinterpret_cast<unsigned char*>(ogg.data() + at);
    const std::int64_t granule = LastOggGranule(ogg) + frames;
    std::memcpy(p + 6, &granule, 8);
    p[5] = static_cast<unsigned char>(endOfStream ? (p[5] | 4) : (p[5] & ~4));
    SetOggPageChecksum(p);
    return ogg;
}

} // namespace testsupport
