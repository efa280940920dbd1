// Fuzzes Ogg Vorbis through the platform's reader as the mixer uses it: opening a stream, its
// comments (and the loop area they describe), streaming frames with seeks, and decoding a whole
// file into memory. Never a crash, a hang or a read outside the input; what opens has 1 or 2
// channels and a sane rate.
//
// Ogg pages carry checksums that random bytes never pass, so every page's checksum is set before
// the bytes are read. An input that starts with "OggS" is a file as it stands (the seed corpus
// holds small real files); any other input whose first byte is odd is a list of edits to a real
// file (pairs of a 16-bit offset and a byte), so the decoder is reached with real headers and
// packets; the rest are files as they stand.
#include "FuzzSupport.hpp"
#include "common/OggWriter.hpp"
#include "platform/Streams.hpp"
#include "platform/VorbisSource.hpp"

#include <ogg/ogg.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

// One input served as the only file there is, through the platform's stream table.
struct MemoryStream
{
    const std::vector<std::uint8_t>* bytes = nullptr;
    std::int64_t position = 0;
};

const std::vector<std::uint8_t>* g_Input = nullptr;

platform::StreamHandle Open(const char*, int, int, int)
{
    return g_Input ? new MemoryStream {g_Input, 0} : nullptr;
}

int Close(platform::StreamHandle h)
{
    delete static_cast<MemoryStream*>(h);
    return 0;
}

std::int64_t Tell(platform::StreamHandle h) { return h ? static_cast<MemoryStream*>(h)->position : -1; }

int Seek(platform::StreamHandle h, std::int64_t offset, int origin)
{
    auto* s = static_cast<MemoryStream*>(h);
    if (!s)
        return -1;
    const std::int64_t size = static_cast<std::int64_t>(s->bytes->size());
    const std::int64_t base = origin == platform::SeekSet ? 0 : origin == platform::SeekCur ? s->position : size;
    if (origin < platform::SeekSet || origin > platform::SeekEnd || offset < -base || offset > size - base)
        return -1;
    s->position = base + offset;
    return 0;
}

std::size_t Read(void* buffer, std::size_t elementSize, std::size_t count, platform::StreamHandle h)
{
    auto* s = static_cast<MemoryStream*>(h);
    if (!s || elementSize == 0)
        return 0;
    const std::size_t left = s->bytes->size() - static_cast<std::size_t>(s->position);
    const std::size_t elements = std::min(count, left / elementSize);
    if (elements == 0)
        return 0;
    std::memcpy(buffer, s->bytes->data() + s->position, elements * elementSize);
    s->position += static_cast<std::int64_t>(elements * elementSize);
    return elements;
}

int Eof(platform::StreamHandle h)
{
    auto* s = static_cast<MemoryStream*>(h);
    return !s || static_cast<std::size_t>(s->position) >= s->bytes->size() ? -1 : 0;
}

int Idle(platform::StreamHandle) { return 1; }

const platform::StreamFunctions kMemoryStreams {Open, Close, Tell, Seek, Read, Eof, Idle, nullptr, nullptr};

// Sets the checksum of every whole page.
void SetOggChecksums(std::vector<std::uint8_t>& bytes)
{
    std::size_t at = 0;
    while (at + 27 <= bytes.size()) {
        if (std::memcmp(&bytes[at], "OggS", 4) != 0) {
            ++at;
            continue;
        }
        const std::size_t segments = bytes[at + 26];
        if (at + 27 + segments > bytes.size())
            break;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i)
            body += bytes[at + 27 + i];
        const std::size_t header = 27 + segments;
        if (at + header + body > bytes.size())
            break;
        ogg_page page {};
        page.header = &bytes[at];
        page.header_len = static_cast<long>(header);
        page.body = bytes.data() + at + header;
        page.body_len = static_cast<long>(body);
        ogg_page_checksum_set(&page);
        at += header + body;
    }
}

const std::vector<std::uint8_t>& BaseOgg()
{
    static const std::vector<std::uint8_t> ogg = [] {
        // Short (a few pages): its decoding, twice per input, is most of an input's cost.
        std::vector<std::int16_t> samples(1000 * 2);
        for (std::size_t i = 0; i < samples.size(); ++i)
            samples[i] = static_cast<std::int16_t>((i * 37) % 16000 - 8000);
        const std::string bytes =
            toolkit::EncodeOgg(samples, 2, 22050, {"LOOPSTART=100", "LOOPLENGTH=800", "TITLE=fuzz"}, 0.0f);
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }();
    return ogg;
}

void Exercise(const std::vector<std::uint8_t>& bytes, std::uint8_t seed)
{
    g_Input = &bytes;
    std::string error;
    if (std::unique_ptr<platform::VorbisSource> source = platform::VorbisSource::Open("fuzz.ogg", &error)) {
        Check(source->Channels() >= 1 && source->Channels() <= 2 && source->Rate() > 0 && source->TotalFrames() >= 0);
        std::int64_t start = 0, end = 0;
        if (platform::LoopFromOggComments(source->Comments(), source->TotalFrames(), start, end))
            Check(start >= 0 || end >= 0);
        // A few frames from the start, one from a place the input picks, and the last.
        const std::int64_t total = source->TotalFrames();
        const std::int64_t picks[] = {0, 1, total > 0 ? (seed * 7919) % total : 0, total - 1, total};
        for (const std::int64_t index : picks) {
            float left = 0.0f, right = 0.0f;
            source->ReadFrame(index, left, right);
        }
    } else {
        Check(!error.empty());
    }
    platform::PcmData pcm;
    std::vector<std::string> comments;
    error.clear();
    if (platform::DecodeVorbis("fuzz.ogg", pcm, comments, &error))
        Check(pcm.channels >= 1 && pcm.channels <= 2 && pcm.samples.size() % static_cast<std::size_t>(pcm.channels) == 0);
    else
        Check(!error.empty());
    g_Input = nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzzsupport::QuietLog();
    platform::ChangeStreamFunctions(&kMemoryStreams);
    if (size > 0 && (data[0] & 1) && !(size >= 4 && std::memcmp(data, "OggS", 4) == 0)) {
        std::vector<std::uint8_t> ogg = BaseOgg();
        for (std::size_t i = 1; i + 2 < size; i += 3) {
            const std::size_t offset = (data[i] | (std::size_t {data[i + 1]} << 8)) % ogg.size();
            ogg[offset] = data[i + 2];
        }
        SetOggChecksums(ogg);
        Exercise(ogg, size > 1 ? data[1] : 0);
        return 0;
    }
    std::vector<std::uint8_t> bytes(data, data + size);
    SetOggChecksums(bytes);
    Exercise(bytes, size > 1 ? data[1] : 0);
    return 0;
}
