#include "platform/VorbisSource.hpp"

#include "platform/Streams.hpp"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string_view>

namespace platform {
namespace {

// One logical stream of the file as vorbisfile sees it: bytes [begin, end) of the file, which
// vorbisfile takes for a whole file of its own. The window ends at or before the file's last
// intact Ogg page (see FindEndOfLastPage). The handle belongs to the source and is shared by the
// windows of all its streams: vorbisfile reads on from where it last read without seeking, so
// each window keeps its own place and puts the handle there when another has moved it.
struct Window
{
    StreamHandle handle = nullptr;
    std::int64_t begin = 0;
    std::int64_t end = 0;
    std::int64_t at = 0; // in the file
};

std::size_t ReadCb(void* ptr, std::size_t size, std::size_t count, void* datasource)
{
    auto* window = static_cast<Window*>(datasource);
    if (size == 0 || window->at < window->begin || window->at >= window->end)
        return 0;
    if (Streams().tell(window->handle) != window->at && Streams().seek(window->handle, window->at, SeekSet) != 0)
        return 0;
    const std::uint64_t left = static_cast<std::uint64_t>(window->end - window->at) / size;
    const std::size_t got = Streams().read(ptr, size, std::min<std::uint64_t>(count, left), window->handle);
    window->at += static_cast<std::int64_t>(got * size);
    return got;
}

int SeekCb(void* datasource, ogg_int64_t offset, int whence)
{
    auto* window = static_cast<Window*>(datasource);
    std::int64_t base = 0;
    switch (whence) {
    case SeekSet:
        base = window->begin;
        break;
    case SeekCur:
        base = window->at;
        break;
    case SeekEnd:
        base = window->end;
        break;
    default:
        return -1;
    }
    if (offset < window->begin - base || offset > window->end - base)
        return -1;
    if (Streams().seek(window->handle, base + static_cast<std::int64_t>(offset), SeekSet) != 0)
        return -1;
    window->at = base + static_cast<std::int64_t>(offset);
    return 0;
}

long TellCb(void* datasource)
{
    auto* window = static_cast<Window*>(datasource);
    return static_cast<long>(window->at - window->begin);
}

constexpr ov_callbacks kCallbacks {ReadCb, SeekCb, nullptr, TellCb};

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

// Notes a page found by FindStreamStarts: a page that begins a stream (BOS) after pages of data
// begins the next link of the chain.
void NotePage(bool bos, std::int64_t at, bool& begun, bool& data, std::vector<std::int64_t>& starts)
{
    if (!bos) {
        data = begun;
        return;
    }
    if (data)
        starts.push_back(at);
    begun = true;
    data = false;
}

// Hands each page of [from, end) to onPage (the page and where it begins) as vorbisfile finds
// them: libogg's sync, which skips what is not a page and checks every page's checksum.
template <class OnPage>
void SyncPages(StreamHandle h, std::int64_t from, std::int64_t end, OnPage&& onPage)
{
    constexpr long kChunkBytes = 64 * 1024;
    if (Streams().seek(h, from, SeekSet) != 0)
        return;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    std::int64_t at = from; // where the sync looks next
    std::int64_t read = from;
    for (;;) {
        ogg_page page {};
        const long n = ogg_sync_pageseek(&sync, &page);
        if (n < 0) {
            at -= n;
            continue;
        }
        if (n > 0) {
            onPage(page, at);
            at += n;
            continue;
        }
        const long want = static_cast<long>(std::min<std::int64_t>(kChunkBytes, end - read));
        char* buffer = want > 0 ? ogg_sync_buffer(&sync, want) : nullptr;
        const std::size_t got = buffer ? Streams().read(buffer, 1, static_cast<std::size_t>(want), h) : 0;
        if (got == 0 || ogg_sync_wrote(&sync, static_cast<long>(got)) != 0)
            break;
        read += static_cast<std::int64_t>(got);
    }
    ogg_sync_clear(&sync);
}

// Granule positions (-1 for none) of the last two pages of the stream `serial` in bytes
// [begin, end) that carry one, and whether its very last page carries one.
struct TailGranules
{
    std::int64_t last = -1;
    std::int64_t before = -1;
    bool lastPageHasOne = false;
};

// Looks back from the end, a chunk at first and twice as far each time the pages seen do not
// show both.
TailGranules FindTailGranules(StreamHandle h, std::int64_t begin, std::int64_t end, long serial)
{
    constexpr std::int64_t kFirstSpan = 64 * 1024;
    for (std::int64_t span = kFirstSpan;; span *= 2) {
        const std::int64_t from = std::max(begin, end - span);
        TailGranules tail;
        bool seen = false;
        SyncPages(h, from, end, [&](const ogg_page& page, std::int64_t) {
            if (ogg_page_serialno(&page) != serial)
                return;
            seen = true;
            const std::int64_t granule = ogg_page_granulepos(&page);
            tail.lastPageHasOne = granule >= 0;
            if (granule >= 0) {
                tail.before = tail.last;
                tail.last = granule;
            }
        });
        if (from == begin || tail.before >= 0 || (seen && !tail.lastPageHasOne))
            return tail;
    }
}

// Where each logical stream of [0, end) begins: the first at 0, each further one at a page that
// begins a stream after pages of data. A file of streams put one after the other is a chain that
// vorbisfile would read as one stream of several sections, handing each section's samples in
// that section's channel count; each stream is given to it on its own instead.
//
// Pages normally follow each other without a gap, so the scan steps from header to header and
// checks the checksum only of the pages that would begin a stream: checking every page (libogg's
// sync) cost eight times as much as opening the file. Where a page does not begin right after
// the one before, the rest is left to libogg's sync.
std::vector<std::int64_t> FindStreamStarts(StreamHandle h, std::int64_t end)
{
    constexpr std::size_t kChunkBytes = 64 * 1024;
    std::vector<std::int64_t> starts {0};
    bool begun = false; // a stream has begun
    bool data = false;  // pages of data followed its beginning
    // Bytes [held, held + buffer.size()) of the file; the stream stands at their end.
    std::vector<unsigned char> buffer;
    std::int64_t held = 0;
    if (Streams().seek(h, 0, SeekSet) != 0)
        return starts;
    // n bytes from `at` (never before what was asked last) in one piece, or null past the end.
    auto bytes = [&](std::int64_t at, std::size_t n) -> unsigned char* {
        if (n > static_cast<std::uint64_t>(end - at))
            return nullptr;
        const std::int64_t heldEnd = held + static_cast<std::int64_t>(buffer.size());
        if (at + static_cast<std::int64_t>(n) <= heldEnd)
            return buffer.data() + (at - held);
        if (at < heldEnd) {
            buffer.erase(buffer.begin(), buffer.begin() + (at - held));
        } else {
            buffer.clear();
            if (at > heldEnd && Streams().seek(h, at, SeekSet) != 0)
                return nullptr;
        }
        held = at;
        const std::size_t have = buffer.size();
        const std::size_t want = static_cast<std::size_t>(
            std::min<std::uint64_t>(std::max(n - have, kChunkBytes), static_cast<std::uint64_t>(end - at) - have));
        buffer.resize(have + want);
        buffer.resize(have + Streams().read(buffer.data() + have, 1, want, h));
        return buffer.size() >= n ? buffer.data() : nullptr;
    };
    std::int64_t at = 0;
    while (at < end) {
        unsigned char* page = bytes(at, 27);
        if (!page || std::memcmp(page, "OggS", 4) != 0 || page[4] != 0)
            break;
        const std::size_t segments = page[26];
        if (!(page = bytes(at, 27 + segments)))
            break;
        std::size_t length = 27 + segments;
        for (std::size_t i = 0; i < segments; ++i)
            length += page[27 + i];
        const bool bos = (page[5] & 2) != 0;
        if (bos) {
            if (!(page = bytes(at, length)))
                break;
            // ogg_page_checksum_set computes the checksum in place: the stored one is put back.
            unsigned char stored[4];
            std::memcpy(stored, page + 22, 4);
            ogg_page check {page, static_cast<long>(27 + segments), page + 27 + segments,
                            static_cast<long>(length - 27 - segments)};
            ogg_page_checksum_set(&check);
            const bool intact = std::memcmp(stored, page + 22, 4) == 0;
            std::memcpy(page + 22, stored, 4);
            if (!intact)
                break;
        } else if (static_cast<std::uint64_t>(end - at) < length) {
            break;
        }
        NotePage(bos, at, begun, data, starts);
        at += static_cast<std::int64_t>(length);
    }
    if (at < end) {
        SyncPages(h, at, end, [&](const ogg_page& page, std::int64_t pageAt) {
            NotePage(ogg_page_bos(&page) != 0, pageAt, begun, data, starts);
        });
    }
    return starts;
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

// The file, read by one link's decoder at a time.
struct VorbisSource::Stream
{
    StreamHandle handle = nullptr;
    ~Stream()
    {
        if (handle)
            Streams().close(handle);
    }
};

struct VorbisSource::Decoder
{
    OggVorbis_File vf {};
    Window window;
    std::size_t link = 0;
    bool open = false;
    ~Decoder()
    {
        if (open)
            ov_clear(&vf);
    }
};

namespace {

// Appends frames [first, count) of a stream of `from` channels in the layout of `channels`: a
// mono stream on both sides, a stereo one mixed down to one.
void AppendFrames(float* const* pcm, long first, long count, int from, int channels, std::vector<float>& out)
{
    for (long i = first; i < count; ++i) {
        if (from == channels) {
            for (int c = 0; c < channels; ++c)
                out.push_back(pcm[c][i]);
        } else if (channels == 2) {
            out.push_back(pcm[0][i]);
            out.push_back(pcm[0][i]);
        } else {
            out.push_back((pcm[0][i] + pcm[1][i]) * 0.5f);
        }
    }
}

// Where frame j of a stream played at another rate falls among its own frames: between
// `before` and `after`, t of the way (a linear resampler: deterministic, and exact on the frames
// whose moments coincide). A stream at the source's rate is copied frame for frame.
struct SourcePoint
{
    std::int64_t before = 0;
    std::int64_t after = 0;
    float t = 0.0f;
};

SourcePoint PointOf(std::int64_t j, int rate, int sourceRate, std::int64_t frames)
{
    if (rate == sourceRate)
        return {j, j, 0.0f};
    const std::int64_t moment = j * rate;
    const std::int64_t before = moment / sourceRate;
    const std::int64_t rest = moment % sourceRate;
    if (rest == 0 || before + 1 >= frames)
        return {before, before, 0.0f};
    // Both are below 2^24, so exact as floats.
    return {before, before + 1, static_cast<float>(rest) / static_cast<float>(sourceRate)};
}

void Interpolate(const float* a, const float* b, float t, int channels, float* out)
{
    for (int c = 0; c < channels; ++c)
        out[c] = t == 0.0f ? a[c] : a[c] + (b[c] - a[c]) * t;
}

// Frames of a stream of `frames` frames at `rate` when played at sourceRate, keeping its length in
// time; -1 when that overflows.
std::int64_t LengthAt(std::int64_t frames, int rate, int sourceRate)
{
    if (rate == sourceRate)
        return frames;
    if (frames > (INT64_MAX - rate) / sourceRate)
        return -1;
    return (frames * sourceRate + rate - 1) / rate;
}

} // namespace

std::unique_ptr<VorbisSource::Decoder> VorbisSource::OpenDecoder(StreamHandle handle, std::int64_t begin,
                                                                std::int64_t end, std::string& error)
{
    auto decoder = std::make_unique<Decoder>();
    decoder->window = {handle, begin, end, begin};
    if (Streams().seek(handle, begin, SeekSet) != 0) {
        error = "cannot be read from its start";
        return nullptr;
    }
    if (const int code = ov_open_callbacks(&decoder->window, &decoder->vf, nullptr, 0, kCallbacks); code != 0) {
        error = VorbisError(code);
        return nullptr;
    }
    decoder->open = true;
    return decoder;
}

VorbisSource::~VorbisSource() = default;

std::unique_ptr<VorbisSource> VorbisSource::Open(const std::string& path, std::string* error)
{
    return OpenFile(path, error, true);
}

bool VorbisSource::MeasureEnd(Decoder& decoder, Link& link, std::int64_t declared) const
{
    // vorbisfile counts a stream's frames from its last page's granule position, which files cut
    // or joined by tools leave claiming more frames than the packets hold (or, on a last page not
    // marked as the end, fewer). Frames that decode are what a whole decode plays: they are
    // counted from the granule position of the page before the last, which vorbisfile's seek
    // trusts. vorbisfile puts the last page's position `declared` frames in, so the page before
    // lies as many frames earlier as their positions differ.
    OggVorbis_File& vf = decoder.vf;
    const TailGranules tail = FindTailGranules(m_Stream->handle, link.begin, link.end, ov_serialnumber(&vf, 0));
    std::int64_t trusted = 0;
    if (tail.lastPageHasOne && tail.before >= 0)
        trusted = tail.last >= tail.before ? declared - std::min(declared, tail.last - tail.before) : declared;
    // A decoder that fails to set itself up fails this seek or the first read, before it could
    // be harmed by another call.
    if (trusted > 0 && ov_pcm_seek(&vf, trusted) != 0)
        return false;
    std::int64_t frames = trusted;
    for (;;) {
        float** pcm = nullptr;
        int section = 0;
        const long got = ov_read_float(&vf, &pcm, 4096, &section);
        if (got == OV_HOLE)
            continue;
        if (got < 0)
            return false;
        // Pages of other streams mixed in after its end are not played (as in the whole decode).
        if (got == 0 || section != 0)
            break;
        frames += got;
    }
    link.frames = frames;
    link.trusted = trusted;
    return true;
}

std::unique_ptr<VorbisSource> VorbisSource::OpenFile(const std::string& path, std::string* error, bool measureEnds)
{
    std::unique_ptr<VorbisSource> source(new VorbisSource());
    source->m_Stream = std::make_unique<Stream>();
    StreamHandle handle = Streams().open(path.c_str(), 0, 1, 0);
    source->m_Stream->handle = handle;
    if (!handle) {
        Fail(error, LastOpenFailure());
        return nullptr;
    }
    const std::int64_t size = Streams().seek(handle, 0, SeekEnd) == 0 ? Streams().tell(handle) : -1;
    if (size < 0) {
        Fail(error, "its size cannot be told");
        return nullptr;
    }
    if (static_cast<std::uint64_t>(size) > kMaxOggFileBytes) {
        Fail(error, "larger than " + std::to_string(kMaxOggFileBytes) + " bytes (" + std::to_string(size) + ")");
        return nullptr;
    }
    const std::int64_t end = FindEndOfLastPage(handle, size);
    if (end < 0) {
        Fail(error, "Ogg Vorbis whose last pages are broken");
        return nullptr;
    }
    const std::vector<std::int64_t> starts = FindStreamStarts(handle, end);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // The first stream's refusals say what the file is; a later one's which stream it is.
        const std::string what = i == 0 ? std::string("Ogg Vorbis")
                                        : "Ogg Vorbis chain whose stream " + std::to_string(i + 1);
        Link link;
        link.begin = starts[i];
        link.end = i + 1 < starts.size() ? starts[i + 1] : end;
        std::string why;
        std::unique_ptr<Decoder> decoder = OpenDecoder(handle, link.begin, link.end, why);
        if (!decoder) {
            Fail(error, what + (i == 0 ? " not opened: " : " is not opened: ") + why);
            return nullptr;
        }
        OggVorbis_File& vf = decoder->vf;
        // A stream of its own as vorbisfile reads it has one section; pages of other streams
        // mixed into it would make more, which are not played.
        const vorbis_info* info = ov_info(&vf, 0);
        const ogg_int64_t total = ov_pcm_total(&vf, 0);
        if (!info) {
            Fail(error, what + " without stream information");
            return nullptr;
        }
        if (info->channels < 1 || info->channels > 2) {
            Fail(error, i == 0 ? "Ogg Vorbis with " + std::to_string(info->channels) + " channels is not supported (1 or 2)"
                               : what + " has " + std::to_string(info->channels) + " channels (1 or 2 are supported)");
            return nullptr;
        }
        if (info->rate <= 0 || info->rate > 384000) {
            Fail(error, i == 0 ? "Ogg Vorbis sample rate " + std::to_string(info->rate) + " is not supported"
                               : what + " has sample rate " + std::to_string(info->rate) + ", which is not supported");
            return nullptr;
        }
        if (total < 0) {
            Fail(error, what + (i == 0 ? " of unknown length (" : " is of unknown length (")
                            + VorbisError(static_cast<int>(total)) + ")");
            return nullptr;
        }
        link.channels = info->channels;
        link.rate = static_cast<int>(info->rate);
        link.frames = total;
        link.trusted = total;
        // Where the end cannot be measured, the claimed length stands, and reading finds the
        // fault where it lies, on a decoder of its own.
        const bool measured = measureEnds && source->MeasureEnd(*decoder, link, total);
        if (i == 0) {
            source->m_Channels = link.channels;
            source->m_Rate = link.rate;
            if (const vorbis_comment* vc = ov_comment(&vf, 0)) {
                for (int c = 0; c < vc->comments; ++c) {
                    if (vc->user_comments[c])
                        source->m_Comments.emplace_back(vc->user_comments[c],
                                                        static_cast<std::size_t>(vc->comment_lengths[c]));
                }
            }
            // The first stream is where playing starts: its decoder stays, and seeks back to its
            // start when the measure moved it.
            if (measured || !measureEnds) {
                decoder->link = 0;
                source->m_Decoder = std::move(decoder);
                source->m_DecoderPos = measured ? -1 : 0;
            }
        }
        link.first = source->m_Total;
        link.length = LengthAt(link.frames, link.rate, source->m_Rate);
        if (link.length < 0 || link.length > INT64_MAX - link.first) {
            Fail(error, what + " claims more frames than can be played (" + std::to_string(link.frames) + ")");
            return nullptr;
        }
        source->m_Total += link.length;
        source->m_Links.push_back(link);
    }
    return source;
}

bool VorbisSource::UseLink(std::size_t link, std::string& why)
{
    if (m_Decoder && m_Decoder->link == link)
        return true;
    // One decoder at a time: the one in use is closed before the next is opened.
    m_Decoder.reset();
    m_Decoder = OpenDecoder(m_Stream->handle, m_Links[link].begin, m_Links[link].end, why);
    if (!m_Decoder)
        return false;
    m_Decoder->link = link;
    m_DecoderPos = 0;
    return true;
}

bool VorbisSource::Refill(std::size_t link, std::int64_t from)
{
    // After a failed call libvorbis is not safe to call again on the same file: a decoder that
    // failed to set up keeps half-built codebooks, and the next seek or read divides by their
    // zero dimension. A source that failed once stays silent.
    if (m_Failed)
        return false;
    if (std::string why; !UseLink(link, why)) {
        m_Failed = true;
        return false;
    }
    OggVorbis_File& vf = m_Decoder->vf;
    if (from != m_DecoderPos) {
        // vorbisfile finds a frame by the granule positions of the pages around it, and the last
        // page's may claim frames that never decode: past the last position it can trust, it
        // seeks there and the frames up to `from` are decoded and dropped.
        const std::int64_t to = std::min(from, m_Links[link].trusted);
        if (ov_pcm_seek(&vf, to) != 0) {
            m_Failed = true;
            return false;
        }
        m_DecoderPos = to;
    }
    m_Block.clear();
    m_BlockLink = link;
    m_BlockStart = from;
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
        if (section != 0) {
            // Past the stream's end into pages mixed in from elsewhere: where the decoder now
            // stands is no frame of this stream.
            m_DecoderPos = -1;
            break;
        }
        // Frames before `from`, decoded on from where the seek could go, are not kept.
        const long skip = static_cast<long>(std::clamp<std::int64_t>(from - m_DecoderPos, 0, got));
        AppendFrames(pcm, skip, got, m_Links[link].channels, m_Channels, m_Block);
        m_DecoderPos += got;
    }
    return !m_Block.empty();
}

bool VorbisSource::ReadFrame(std::int64_t index, float& left, float& right)
{
    if (index < 0 || index >= m_Total)
        return false;
    // The link whose frames hold index: the last one that begins at or before it.
    const auto after = std::upper_bound(m_Links.begin(), m_Links.end(), index,
                                        [](std::int64_t i, const Link& l) { return i < l.first; });
    const std::size_t linkIndex = static_cast<std::size_t>(after - m_Links.begin()) - 1;
    const Link& link = m_Links[linkIndex];
    const SourcePoint point = PointOf(index - link.first, link.rate, m_Rate, link.frames);
    auto held = [&] {
        const std::int64_t frames = static_cast<std::int64_t>(m_Block.size()) / m_Channels;
        return m_BlockLink == linkIndex && point.before >= m_BlockStart && point.after < m_BlockStart + frames;
    };
    if (!held() && (!Refill(linkIndex, point.before) || !held()))
        return false;
    const auto channels = static_cast<std::size_t>(m_Channels);
    float frame[2] = {};
    Interpolate(m_Block.data() + static_cast<std::size_t>(point.before - m_BlockStart) * channels,
                m_Block.data() + static_cast<std::size_t>(point.after - m_BlockStart) * channels, point.t, m_Channels,
                frame);
    left = frame[0];
    right = m_Channels > 1 ? frame[1] : left;
    return true;
}

bool DecodeVorbis(const std::string& path, PcmData& out, std::vector<std::string>& comments, std::string* error)
{
    // The decode goes to each stream's end anyway: it is not measured beforehand.
    std::unique_ptr<VorbisSource> source = VorbisSource::OpenFile(path, error, false);
    if (!source)
        return false;
    out.channels = source->Channels();
    out.rate = source->Rate();
    out.samples.clear();
    // The header's length only sizes the first allocation when it is plausible (under ~25 min).
    if (source->TotalFrames() < (std::int64_t {1} << 26))
        out.samples.reserve(static_cast<std::size_t>(source->TotalFrames()) * static_cast<std::size_t>(out.channels));
    const auto channels = static_cast<std::size_t>(out.channels);
    std::vector<float> atItsRate; // a link at another rate, before it is resampled
    for (std::size_t l = 0; l < source->m_Links.size(); ++l) {
        const VorbisSource::Link& link = source->m_Links[l];
        if (std::string why; !source->UseLink(l, why))
            return Fail(error, "Ogg Vorbis chain whose stream " + std::to_string(l + 1) + " is not opened: " + why);
        OggVorbis_File& vf = source->m_Decoder->vf;
        const bool resampled = link.rate != out.rate;
        std::vector<float>& to = resampled ? atItsRate : out.samples;
        atItsRate.clear();
        for (;;) {
            float** pcm = nullptr;
            int section = 0;
            const long got = ov_read_float(&vf, &pcm, 4096, &section);
            if (got == OV_HOLE)
                continue;
            if (got < 0)
                return Fail(error, "Ogg Vorbis data broken after "
                                       + std::to_string((out.samples.size() + atItsRate.size()) / channels) + " frames ("
                                       + VorbisError(static_cast<int>(got)) + ")");
            if (got == 0 || section != 0)
                break;
            AppendFrames(pcm, 0, got, link.channels, out.channels, to);
        }
        if (resampled) {
            const auto frames = static_cast<std::int64_t>(atItsRate.size() / channels);
            const std::int64_t length = LengthAt(frames, link.rate, out.rate);
            float frame[2] = {};
            for (std::int64_t j = 0; j < length; ++j) {
                const SourcePoint point = PointOf(j, link.rate, out.rate, frames);
                Interpolate(atItsRate.data() + static_cast<std::size_t>(point.before) * channels,
                            atItsRate.data() + static_cast<std::size_t>(point.after) * channels, point.t, out.channels,
                            frame);
                out.samples.insert(out.samples.end(), frame, frame + channels);
            }
        }
    }
    comments = source->Comments();
    return true;
}

} // namespace platform
