#include "platform/VorbisSource.hpp"

#include "platform/Streams.hpp"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

namespace platform {
namespace {

// The stream as vorbisfile sees it: the file cut after its last intact Ogg page (see
// FindEndOfLastPage). Owned by the source; vorbisfile's close only closes the file.
struct CutStream
{
    StreamHandle handle = nullptr;
    std::int64_t end = 0;
};

std::size_t ReadCb(void* ptr, std::size_t size, std::size_t count, void* datasource)
{
    auto* cut = static_cast<CutStream*>(datasource);
    const std::int64_t at = Streams().tell(cut->handle);
    if (size == 0 || at < 0 || at >= cut->end)
        return 0;
    const std::uint64_t left = static_cast<std::uint64_t>(cut->end - at) / size;
    return Streams().read(ptr, size, std::min<std::uint64_t>(count, left), cut->handle);
}

int SeekCb(void* datasource, ogg_int64_t offset, int whence)
{
    auto* cut = static_cast<CutStream*>(datasource);
    if (whence == SeekEnd) {
        if (offset > 0 || offset < -cut->end)
            return -1;
        return Streams().seek(cut->handle, cut->end + offset, SeekSet);
    }
    return Streams().seek(cut->handle, static_cast<std::int64_t>(offset), whence);
}

int CloseCb(void* datasource)
{
    auto* cut = static_cast<CutStream*>(datasource);
    const int result = cut->handle ? Streams().close(cut->handle) : 0;
    cut->handle = nullptr;
    return result;
}

long TellCb(void* datasource) { return static_cast<long>(Streams().tell(static_cast<CutStream*>(datasource)->handle)); }

constexpr ov_callbacks kCallbacks {ReadCb, SeekCb, CloseCb, TellCb};

// The length of the intact Ogg page (capture pattern, version 0, checksum) at `at`, or 0.
std::int64_t IntactPageLength(StreamHandle h, std::int64_t at, std::int64_t size)
{
    unsigned char header[27 + 255];
    if (size - at < 27 || Streams().seek(h, at, SeekSet) != 0 || Streams().read(header, 1, 27, h) != 27)
        return 0;
    const std::size_t segments = header[26];
    if (header[4] != 0 || size - at < static_cast<std::int64_t>(27 + segments)
        || Streams().read(header + 27, 1, segments, h) != segments)
        return 0;
    std::int64_t length = static_cast<std::int64_t>(27 + segments);
    for (std::size_t i = 0; i < segments; ++i)
        length += header[27 + i];
    if (length > size - at)
        return 0;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(length));
    if (!buffer) {
        ogg_sync_clear(&sync);
        return 0;
    }
    std::memcpy(buffer, header, 27 + segments);
    const std::size_t body = static_cast<std::size_t>(length) - 27 - segments;
    bool whole = Streams().read(buffer + 27 + segments, 1, body, h) == body;
    ogg_page page {};
    whole = whole && ogg_sync_wrote(&sync, static_cast<long>(length)) == 0
        && ogg_sync_pageseek(&sync, &page) == static_cast<long>(length);
    ogg_sync_clear(&sync);
    return whole ? length : 0;
}

// Where the last intact Ogg page of a file ends. vorbisfile looks for that page itself, backwards
// from the end of the stream, and every step back scans again up to the end: with junk after the
// music its cost grows with the square of the junk (a minute for 64 MiB). One backward pass here
// finds it, and vorbisfile is shown a stream that ends there. Returns size when the file has no
// intact page (vorbisfile then says what it is not), -1 when too many pages near the end are
// broken to go on looking.
std::int64_t FindEndOfLastPage(StreamHandle h, std::int64_t size)
{
    constexpr std::int64_t kChunkBytes = 64 * 1024;
    // Each broken candidate costs a page read and a checksum; a file full of fake page headers
    // must not cost more than a few of them.
    constexpr int kMaxBrokenPages = 16;
    // A pattern that runs over the end of a chunk is found in the chunk after it, which reaches
    // this far past its own end.
    constexpr std::int64_t kOverlap = 4;
    std::vector<char> chunk(static_cast<std::size_t>(kChunkBytes + kOverlap));
    int broken = 0;
    for (std::int64_t end = size; end > 0;) {
        const std::int64_t begin = std::max<std::int64_t>(0, end - kChunkBytes);
        const std::int64_t readEnd = std::min(size, end + kOverlap);
        const std::size_t count = static_cast<std::size_t>(readEnd - begin);
        if (Streams().seek(h, begin, SeekSet) != 0 || Streams().read(chunk.data(), 1, count, h) != count)
            return size;
        const std::string_view view(chunk.data(), count);
        // Candidates start inside [begin, end); from the right.
        std::size_t from = static_cast<std::size_t>(end - begin) - 1;
        for (;;) {
            const std::size_t found = view.rfind("OggS", from);
            if (found == std::string_view::npos)
                break;
            const std::int64_t at = begin + static_cast<std::int64_t>(found);
            // Version 0 is the only Ogg there is; anything else is not a page and costs nothing.
            if (found + 4 >= view.size() || view[found + 4] == 0) {
                if (const std::int64_t length = IntactPageLength(h, at, size); length > 0)
                    return at + length;
                if (++broken > kMaxBrokenPages)
                    return -1;
            }
            if (found == 0)
                break;
            from = found - 1;
        }
        end = begin;
    }
    return size;
}

bool Fail(std::string* error, std::string why)
{
    if (error)
        *error = std::move(why);
    return false;
}

// vorbisfile's error codes in words.
std::string VorbisError(int code)
{
    switch (code) {
    case OV_EREAD:
        return "a read failed";
    case OV_ENOTVORBIS:
        return "an Ogg stream that is not Vorbis";
    case OV_EVERSION:
        return "a Vorbis version that is not supported";
    case OV_EBADHEADER:
        return "a broken Vorbis header";
    case OV_EFAULT:
        return "a fault inside the Vorbis decoder";
    case OV_EBADLINK:
        return "a broken link between Ogg streams";
    case OV_ENOSEEK:
        return "a stream that cannot be sought";
    default:
        return "Vorbis error " + std::to_string(code);
    }
}

// Reads a decimal the way C's conversions do (leading blanks, a sign, digits, anything after
// them ignored); false without digits or on overflow.
bool ParseInt64(const char* text, std::int64_t& value)
{
    while (*text == ' ' || *text == '\t')
        ++text;
    bool negative = false;
    if (*text == '-' || *text == '+')
        negative = *text++ == '-';
    if (*text < '0' || *text > '9')
        return false;
    std::int64_t v = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        const int digit = *text - '0';
        if (v > (INT64_MAX - digit) / 10)
            return false;
        v = v * 10 + digit;
    }
    value = negative ? -v : v;
    return true;
}

} // namespace

bool LoopFromOggComments(const std::vector<std::string>& comments, std::int64_t totalFrames,
                         std::int64_t& start, std::int64_t& end)
{
    std::int64_t loopStart = -1;
    std::int64_t loopLength = -1;
    for (const std::string& c : comments) {
        std::int64_t v = 0;
        if (c.rfind("LOOPSTART=", 0) == 0 && ParseInt64(c.c_str() + 10, v))
            loopStart = v;
        else if (c.rfind("LOOPLENGTH=", 0) == 0 && ParseInt64(c.c_str() + 11, v))
            loopLength = v;
    }
    if (loopStart >= 0 && loopLength > 0) {
        if (loopLength > INT64_MAX - loopStart)
            return false;
        start = loopStart;
        end = loopStart + loopLength;
    } else if (loopStart >= 0) {
        start = loopStart;
        end = totalFrames;
    } else if (loopLength > 0) {
        start = 0;
        end = loopLength;
    } else {
        return false;
    }
    return true;
}

struct VorbisSource::File
{
    OggVorbis_File vf {};
    bool open = false;
    CutStream stream;
    ~File()
    {
        if (open)
            ov_clear(&vf);
        else
            CloseCb(&stream);
    }
};

VorbisSource::~VorbisSource() = default;

std::unique_ptr<VorbisSource> VorbisSource::Open(const std::string& path, std::string* error)
{
    std::unique_ptr<VorbisSource> source(new VorbisSource());
    source->m_File = std::make_unique<File>();
    CutStream& stream = source->m_File->stream;
    stream.handle = Streams().open(path.c_str(), 0, 1, 0);
    if (!stream.handle) {
        Fail(error, LastOpenFailure());
        return nullptr;
    }
    const std::int64_t size = Streams().seek(stream.handle, 0, SeekEnd) == 0 ? Streams().tell(stream.handle) : -1;
    if (size < 0) {
        Fail(error, "its size cannot be told");
        return nullptr;
    }
    if (static_cast<std::uint64_t>(size) > kMaxOggFileBytes) {
        Fail(error, "larger than " + std::to_string(kMaxOggFileBytes) + " bytes (" + std::to_string(size) + ")");
        return nullptr;
    }
    stream.end = FindEndOfLastPage(stream.handle, size);
    if (stream.end < 0) {
        Fail(error, "Ogg Vorbis whose last pages are broken");
        return nullptr;
    }
    if (Streams().seek(stream.handle, 0, SeekSet) != 0) {
        Fail(error, "cannot be read from its start");
        return nullptr;
    }
    if (const int code = ov_open_callbacks(&stream, &source->m_File->vf, nullptr, 0, kCallbacks); code != 0) {
        // vorbisfile leaves the stream to us when opening fails; the file closes it.
        Fail(error, "Ogg Vorbis not opened: " + VorbisError(code));
        return nullptr;
    }
    source->m_File->open = true;
    OggVorbis_File& vf = source->m_File->vf;
    const vorbis_info* info = ov_info(&vf, -1);
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    if (!info) {
        Fail(error, "Ogg Vorbis without stream information");
        return nullptr;
    }
    if (info->channels < 1 || info->channels > 2) {
        Fail(error, "Ogg Vorbis with " + std::to_string(info->channels) + " channels is not supported (1 or 2)");
        return nullptr;
    }
    if (info->rate <= 0 || info->rate > 384000) {
        Fail(error, "Ogg Vorbis sample rate " + std::to_string(info->rate) + " is not supported");
        return nullptr;
    }
    if (total < 0) {
        Fail(error, "Ogg Vorbis of unknown length (" + VorbisError(static_cast<int>(total)) + ")");
        return nullptr;
    }
    source->m_Channels = info->channels;
    source->m_Rate = static_cast<int>(info->rate);
    source->m_Total = total;
    if (const vorbis_comment* vc = ov_comment(&vf, -1)) {
        for (int i = 0; i < vc->comments; ++i) {
            if (vc->user_comments[i])
                source->m_Comments.emplace_back(vc->user_comments[i], static_cast<std::size_t>(vc->comment_lengths[i]));
        }
    }
    return source;
}

bool VorbisSource::Refill(std::int64_t index)
{
    // After a failed call libvorbis is not safe to call again on the same file: a decoder that
    // failed to set up keeps half-built codebooks, and the next seek or read divides by their
    // zero dimension. A source that failed once stays silent.
    if (m_Failed)
        return false;
    OggVorbis_File& vf = m_File->vf;
    if (index != m_DecoderPos) {
        if (ov_pcm_seek(&vf, index) != 0) {
            m_Failed = true;
            return false;
        }
        m_DecoderPos = index;
    }
    m_Block.clear();
    m_BlockStart = index;
    // A few decoder packets per refill keep the per-frame cost low without a large buffer.
    while (m_Block.size() < 4096 * static_cast<std::size_t>(m_Channels)) {
        float** pcm = nullptr;
        int section = 0;
        const long got = ov_read_float(&vf, &pcm, 1024, &section);
        if (got == OV_HOLE)
            continue;
        if (got < 0)
            m_Failed = true;
        if (got <= 0)
            break;
        for (long i = 0; i < got; ++i)
            for (int c = 0; c < m_Channels; ++c)
                m_Block.push_back(pcm[c][i]);
        m_DecoderPos += got;
    }
    return !m_Block.empty();
}

bool VorbisSource::ReadFrame(std::int64_t index, float& left, float& right)
{
    if (index < 0 || index >= m_Total)
        return false;
    const std::int64_t frames = static_cast<std::int64_t>(m_Block.size()) / m_Channels;
    if (index < m_BlockStart || index >= m_BlockStart + frames) {
        if (!Refill(index))
            return false;
    }
    const std::size_t at = static_cast<std::size_t>(index - m_BlockStart) * static_cast<std::size_t>(m_Channels);
    left = m_Block[at];
    right = m_Channels > 1 ? m_Block[at + 1] : left;
    return true;
}

bool DecodeVorbis(const std::string& path, PcmData& out, std::vector<std::string>& comments, std::string* error)
{
    std::unique_ptr<VorbisSource> source = VorbisSource::Open(path, error);
    if (!source)
        return false;
    out.channels = source->Channels();
    out.rate = source->Rate();
    out.samples.clear();
    // The header's length only sizes the first allocation when it is plausible (under ~25 min).
    if (source->TotalFrames() < (std::int64_t {1} << 26))
        out.samples.reserve(static_cast<std::size_t>(source->TotalFrames()) * static_cast<std::size_t>(out.channels));
    OggVorbis_File& vf = source->m_File->vf;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long got = ov_read_float(&vf, &pcm, 4096, &section);
        if (got == OV_HOLE)
            continue;
        if (got < 0)
            return Fail(error, "Ogg Vorbis data broken after " + std::to_string(out.samples.size() / static_cast<std::size_t>(out.channels))
                                   + " frames (" + VorbisError(static_cast<int>(got)) + ")");
        if (got == 0)
            break;
        for (long i = 0; i < got; ++i)
            for (int c = 0; c < out.channels; ++c)
                out.samples.push_back(pcm[c][i]);
    }
    comments = source->Comments();
    return true;
}

} // namespace platform
