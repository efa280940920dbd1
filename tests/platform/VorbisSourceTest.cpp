// Ogg Vorbis through the platform's reader when libvorbis itself fails: a stream whose decoder
// could not set itself up is never handed back to it, and both readers say why. Junk after the
// music costs one pass over it, and a file too large for music is refused unread.
#include "platform/Streams.hpp"
#include "platform/VorbisSource.hpp"

#include "common/OggWriter.hpp"
#include "support/OggPages.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A stereo Ogg Vorbis file whose first codebook claims all its codewords have length 1, a Huffman tree
// that cannot exist: the headers read, but the decoder fails to set itself up.
std::string OggWithImpossibleCodebook()
{
    std::vector<std::int16_t> tone(4000 * 2);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<std::int16_t>((i % 50) * 300 - 7500);
    std::string ogg = toolkit::EncodeOgg(tone, 2, 44100, {});
    const std::size_t setup = ogg.find("\x05vorbis");
    EXPECT_NE(setup, std::string::npos);
    auto* bits = reinterpret_cast<unsigned char*>(ogg.data() + setup + 7);
    auto get = [&](int at, int count) {
        unsigned v = 0;
        for (int i = 0; i < count; ++i)
            v |= static_cast<unsigned>((bits[(at + i) >> 3] >> ((at + i) & 7)) & 1) << i;
        return v;
    };
    // Book 0 starts after the 8-bit book count: sync, dimension, entries, then the unordered,
    // dense length list (flags 0, 0) of 5-bit fields, which are all set to 0 (length 1).
    EXPECT_EQ(get(8, 24), 0x564342u);
    const unsigned entries = get(48, 24);
    EXPECT_EQ(get(72, 2), 0u) << "the encoder's first book is expected to list its lengths densely";
    for (unsigned i = 0; i < entries * 5; ++i) {
        const int at = 74 + static_cast<int>(i);
        bits[at >> 3] = static_cast<unsigned char>(bits[at >> 3] & ~(1u << (at & 7)));
    }
    for (std::size_t at = 0; at + 27 <= ogg.size();)
        at += testsupport::SetOggPageChecksum(reinterpret_cast<unsigned char*>(ogg.data() + at));
    return ogg;
}

TEST(VorbisSourceTest, DecoderThatFailedToSetUpIsNotCalledAgain)
{
    // libvorbis keeps half-built codebooks after it failed to set up, and a seek on the same
    // stream then divides by their zero dimension (SIGFPE). Every later read is refused instead.
    testsupport::TempFolder folder;
    ASSERT_TRUE(folder.Write("broken.ogg", OggWithImpossibleCodebook()));
    platform::ChangeStreamFunctions(nullptr);
    std::string error;
    std::unique_ptr<platform::VorbisSource> source = platform::VorbisSource::Open(folder / "broken.ogg", &error);
    ASSERT_NE(source, nullptr) << error;
    EXPECT_EQ(source->TotalFrames(), 4000);
    for (const std::int64_t index : {0, 1, 2000, 0, 3999}) {
        float left = 1.0f, right = 1.0f;
        EXPECT_FALSE(source->ReadFrame(index, left, right)) << index;
    }

    platform::PcmData pcm;
    std::vector<std::string> comments;
    EXPECT_FALSE(platform::DecodeVorbis(folder / "broken.ogg", pcm, comments, &error));
    EXPECT_EQ(error.rfind("Ogg Vorbis data broken after 0 frames", 0), 0u) << error;
}

TEST(VorbisSourceTest, RefusalsNameWhatWasFound)
{
    testsupport::TempFolder folder;
    ASSERT_TRUE(folder.Write("text.ogg", "OggS but nothing after it that an Ogg reader could use"));
    platform::ChangeStreamFunctions(nullptr);
    std::string error;
    EXPECT_EQ(platform::VorbisSource::Open(folder / "text.ogg", &error), nullptr);
    EXPECT_EQ(error.rfind("Ogg Vorbis not opened: ", 0), 0u) << error;
    EXPECT_EQ(platform::VorbisSource::Open(folder / "missing.ogg", &error), nullptr);
    EXPECT_EQ(error, "not found");
}

// The plain stream table, counting the bytes it reads.
std::atomic<std::uint64_t> g_BytesRead {0};
const platform::StreamFunctions* g_Plain = nullptr;

std::size_t CountingRead(void* buffer, std::size_t size, std::size_t count, platform::StreamHandle h)
{
    const std::size_t got = g_Plain->read(buffer, size, count, h);
    g_BytesRead += got * size;
    return got;
}

class CountedStreams
{
public:
    CountedStreams()
    {
        platform::ChangeStreamFunctions(nullptr);
        g_Plain = &platform::Streams();
        m_Table = *g_Plain;
        m_Table.read = &CountingRead;
        platform::ChangeStreamFunctions(&m_Table);
        g_BytesRead = 0;
    }
    ~CountedStreams() { platform::ChangeStreamFunctions(nullptr); }

private:
    platform::StreamFunctions m_Table;
};

std::string OneSecondOfTone()
{
    std::vector<std::int16_t> tone(44100 * 2);
    for (std::size_t i = 0; i < tone.size(); ++i)
        tone[i] = static_cast<std::int16_t>((i % 100) * 200 - 10000);
    return toolkit::EncodeOgg(tone, 2, 44100, {});
}

// Bytes that hold no Ogg page, the same every run.
std::string Junk(std::size_t size)
{
    std::string junk(size, '\0');
    std::uint32_t x = 12345;
    for (char& c : junk) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 24);
    }
    return junk;
}

TEST(VorbisSourceTest, JunkAfterTheMusicIsReadOnceAndNotPlayed)
{
    // vorbisfile looks for the last page backwards from the end, scanning again up to the end
    // at every step: 4 MiB of junk cost it some 130 MiB of reads, 64 MiB a minute of time.
    testsupport::TempFolder folder;
    const std::string music = OneSecondOfTone();
    const std::string junk = Junk(std::size_t {4} << 20);
    ASSERT_TRUE(folder.Write("music.ogg", music));
    ASSERT_TRUE(folder.Write("junk.ogg", music + junk));
    CountedStreams counted;
    std::string error;
    const std::unique_ptr<platform::VorbisSource> clean = platform::VorbisSource::Open(folder / "music.ogg", &error);
    ASSERT_NE(clean, nullptr) << error;
    g_BytesRead = 0;
    const std::unique_ptr<platform::VorbisSource> source = platform::VorbisSource::Open(folder / "junk.ogg", &error);
    ASSERT_NE(source, nullptr) << error;
    EXPECT_LT(g_BytesRead.load(), 2 * (music.size() + junk.size())) << "read over and over";
    EXPECT_EQ(source->TotalFrames(), clean->TotalFrames());
    for (const std::int64_t index : {std::int64_t {0}, clean->TotalFrames() - 1, std::int64_t {0}}) {
        float left = 0, right = 0, cleanLeft = 0, cleanRight = 0;
        ASSERT_TRUE(source->ReadFrame(index, left, right)) << index;
        ASSERT_TRUE(clean->ReadFrame(index, cleanLeft, cleanRight)) << index;
        EXPECT_EQ(left, cleanLeft) << index;
        EXPECT_EQ(right, cleanRight) << index;
    }
    float left = 0, right = 0;
    EXPECT_FALSE(source->ReadFrame(clean->TotalFrames(), left, right));
}

// One logical stream of a chained file, and its samples: a saw per channel whose slope differs
// between the channels, so that a lost or swapped channel shows.
struct Section
{
    int channels;
    int rate;
    int frames;
};

std::vector<std::int16_t> Saw(const Section& s)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(s.frames) * static_cast<std::size_t>(s.channels));
    for (int i = 0; i < s.frames; ++i)
        for (int c = 0; c < s.channels; ++c)
            samples[static_cast<std::size_t>(i * s.channels + c)]
                = static_cast<std::int16_t>((i * (40 + 70 * c)) % 14000 - 7000);
    return samples;
}

// What libvorbisfile's own reader gives for a file of one stream, interleaved.
platform::PcmData ReferenceDecode(const std::string& path)
{
    platform::PcmData pcm;
    OggVorbis_File vf;
    if (ov_fopen(path.c_str(), &vf) != 0) {
        ADD_FAILURE() << "libvorbisfile cannot open " << path;
        return pcm;
    }
    pcm.channels = ov_info(&vf, -1)->channels;
    pcm.rate = static_cast<int>(ov_info(&vf, -1)->rate);
    for (;;) {
        float** data = nullptr;
        int link = 0;
        const long got = ov_read_float(&vf, &data, 1024, &link);
        if (got <= 0)
            break;
        for (long i = 0; i < got; ++i)
            for (int c = 0; c < pcm.channels; ++c)
                pcm.samples.push_back(data[c][i]);
    }
    ov_clear(&vf);
    return pcm;
}

// Frame f of a section in the first section's channel layout: a mono section on both sides of a
// stereo file, a stereo section mixed down for a mono one.
std::vector<float> InLayout(const platform::PcmData& section, std::int64_t f, int channels)
{
    const float* p = section.samples.data() + f * section.channels;
    if (section.channels == channels)
        return {p, p + channels};
    if (channels == 2)
        return {p[0], p[0]};
    return {(p[0] + p[1]) * 0.5f};
}

TEST(VorbisSourceTest, ChainedStreamsPlayEachSectionInTheFirstSectionsLayoutAndRate)
{
    // Sections read by the first one's channel count ran past their buffers (more channels) or
    // lost a channel (fewer), and a faster section played slowed down.
    struct Case
    {
        const char* what;
        std::vector<Section> sections;
        bool sameSerial;     // two files of one writer put together
        std::size_t between; // bytes of junk between the sections
    };
    const Case cases[] = {
        // Long enough that vorbisfile reads the first stream on after the others were looked at.
        {"mono, then stereo, then mono twice as fast", {{1, 22050, 60000}, {2, 22050, 900}, {1, 44100, 1100}}, false, 0},
        {"stereo, then mono at half the rate, then stereo at 32 kHz", {{2, 44100, 900}, {1, 22050, 500}, {2, 32000, 800}},
         false, 0},
        {"stereo then mono under one serial number", {{2, 44100, 600}, {1, 44100, 700}}, true, 0},
        {"mono, junk, then stereo at 48 kHz", {{1, 22050, 500}, {2, 48000, 600}}, false, 3000},
    };
    testsupport::TempFolder folder;
    platform::ChangeStreamFunctions(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string chain;
        std::vector<platform::PcmData> references;
        for (std::size_t i = 0; i < c.sections.size(); ++i) {
            const Section& s = c.sections[i];
            const std::uint32_t serial = c.sameSerial ? toolkit::kOggSerial : 0x5EED0000u + static_cast<std::uint32_t>(i);
            const std::string section = toolkit::EncodeOgg(Saw(s), s.channels, s.rate, {}, 0.3f, serial);
            const std::string name = "section" + std::to_string(i) + ".ogg";
            ASSERT_TRUE(folder.Write(name, section));
            references.push_back(ReferenceDecode(folder / name));
            ASSERT_EQ(references.back().Frames(), s.frames);
            chain += (i > 0 ? Junk(c.between) : std::string()) + section;
        }
        ASSERT_TRUE(folder.Write("chain.ogg", chain));

        platform::PcmData whole;
        std::vector<std::string> comments;
        std::string error;
        ASSERT_TRUE(platform::DecodeVorbis(folder / "chain.ogg", whole, comments, &error)) << error;
        const int channels = c.sections[0].channels;
        const std::int64_t rate = c.sections[0].rate;
        ASSERT_EQ(whole.channels, channels);
        ASSERT_EQ(whole.rate, rate);

        // Section by section: a section at the first one's rate is the reference's frames in
        // the first one's layout; another keeps its length in time, and each output frame lies
        // on the straight line between the two source frames around its moment, on the source
        // frame itself where the moment is one.
        std::int64_t at = 0;
        for (std::size_t i = 0; i < c.sections.size(); ++i) {
            SCOPED_TRACE("section " + std::to_string(i));
            const platform::PcmData& ref = references[i];
            const std::int64_t frames = (ref.Frames() * rate + ref.rate - 1) / ref.rate;
            ASSERT_LE(at + frames, whole.Frames());
            for (std::int64_t j = 0; j < frames; ++j) {
                const std::int64_t moment = j * ref.rate;
                const std::int64_t before = moment / rate;
                const std::int64_t after = std::min(before + 1, ref.Frames() - 1);
                const std::vector<float> a = InLayout(ref, before, channels);
                const std::vector<float> b = InLayout(ref, after, channels);
                for (int ch = 0; ch < channels; ++ch) {
                    const float got = whole.samples[static_cast<std::size_t>((at + j) * channels + ch)];
                    if (moment % rate == 0) {
                        ASSERT_EQ(got, a[static_cast<std::size_t>(ch)]) << "frame " << j << " channel " << ch;
                    } else {
                        ASSERT_GE(got, std::min(a[static_cast<std::size_t>(ch)], b[static_cast<std::size_t>(ch)]))
                            << "frame " << j << " channel " << ch;
                        ASSERT_LE(got, std::max(a[static_cast<std::size_t>(ch)], b[static_cast<std::size_t>(ch)]))
                            << "frame " << j << " channel " << ch;
                    }
                }
            }
            at += frames;
        }
        EXPECT_EQ(at, whole.Frames());

        // Streamed, read in order and then out of order across the sections' joins (the seeks of
        // a loop), the same frames.
        const std::unique_ptr<platform::VorbisSource> source = platform::VorbisSource::Open(folder / "chain.ogg", &error);
        ASSERT_NE(source, nullptr) << error;
        EXPECT_EQ(source->Channels(), channels);
        EXPECT_EQ(source->Rate(), rate);
        ASSERT_EQ(source->TotalFrames(), whole.Frames());
        auto sample = [&](std::int64_t f, int ch) { return whole.samples[static_cast<std::size_t>(f * channels + ch)]; };
        std::vector<std::int64_t> order;
        for (std::int64_t f = 0; f < whole.Frames(); ++f)
            order.push_back(f);
        for (std::int64_t f = whole.Frames() - 1; f >= 0; f -= 97)
            order.push_back(f);
        for (const std::int64_t f : order) {
            float left = 0.0f, right = 0.0f;
            ASSERT_TRUE(source->ReadFrame(f, left, right)) << f;
            ASSERT_EQ(left, sample(f, 0)) << f;
            ASSERT_EQ(right, sample(f, channels - 1)) << f;
        }
        float left = 0.0f, right = 0.0f;
        EXPECT_FALSE(source->ReadFrame(whole.Frames(), left, right));
    }
}

TEST(VorbisSourceTest, StreamedAndWholeReadsAgreeWhereALastPageClaimsOtherThanWhatDecodes)
{
    // Files cut or joined by tools keep a last page whose granule position claims more frames
    // than its packets hold (or fewer, where that page is not marked as the end). The streamed
    // reader took that claim for its length and failed at the real end, where the whole-file
    // reader, which plays what decodes, ended; a loop then went silent. Both now give the frames
    // that decode, and seeks (out of order, into the last pages as well) land on the same frame.
    struct Case
    {
        const char* what;
        std::vector<Section> sections;
        std::vector<std::int64_t> moved; // frames each section's last page claims beyond its own
        bool endOfStream;                // the last pages stay marked as their stream's end
    };
    const Case cases[] = {
        {"one stream claiming a minute more", {{2, 44100, 30000}}, {44100 * 60}, true},
        {"a chain whose first stream claims more", {{2, 44100, 9000}, {1, 22050, 900}}, {100000, 0}, true},
        {"a chain whose second stream, resampled, claims more", {{1, 22050, 5000}, {2, 44100, 3000}}, {0, 50000}, true},
        {"one stream claiming fewer, its last page not marked as the end", {{1, 44100, 12000}}, {-700}, false},
    };
    testsupport::TempFolder folder;
    platform::ChangeStreamFunctions(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // What decodes is what libvorbisfile's own reader gives for each section on its own:
        // where the claim exceeds the packets, the last packet is not cut down to the claim.
        std::string file;
        std::int64_t expected = 0; // frames at the first section's rate
        for (std::size_t i = 0; i < c.sections.size(); ++i) {
            const Section& s = c.sections[i];
            std::string section = toolkit::EncodeOgg(Saw(s), s.channels, s.rate, {}, 0.3f, 0x5EED0000u + static_cast<std::uint32_t>(i));
            if (c.moved[i] != 0)
                section = testsupport::WithLastGranuleMoved(section, c.moved[i], c.endOfStream);
            ASSERT_TRUE(folder.Write("section.ogg", section));
            const std::int64_t frames = ReferenceDecode(folder / "section.ogg").Frames();
            expected += (frames * c.sections[0].rate + s.rate - 1) / s.rate;
            file += section;
        }
        ASSERT_TRUE(folder.Write("cut.ogg", file));

        platform::PcmData whole;
        std::vector<std::string> comments;
        std::string error;
        ASSERT_TRUE(platform::DecodeVorbis(folder / "cut.ogg", whole, comments, &error)) << error;
        ASSERT_EQ(whole.Frames(), expected);

        const std::unique_ptr<platform::VorbisSource> source = platform::VorbisSource::Open(folder / "cut.ogg", &error);
        ASSERT_NE(source, nullptr) << error;
        ASSERT_EQ(source->TotalFrames(), expected);
        const int channels = whole.channels;
        auto sample = [&](std::int64_t f, int ch) { return whole.samples[static_cast<std::size_t>(f * channels + ch)]; };
        std::vector<std::int64_t> order;
        for (std::int64_t f = 0; f < expected; ++f)
            order.push_back(f);
        for (std::int64_t f = expected - 1; f >= 0; f -= 97)
            order.push_back(f);
        for (const std::int64_t f : {expected - 1, expected - 2000, expected - 1, std::int64_t {0}, expected - 300})
            order.push_back(f);
        for (const std::int64_t f : order) {
            float left = 0.0f, right = 0.0f;
            ASSERT_TRUE(source->ReadFrame(f, left, right)) << f;
            ASSERT_EQ(left, sample(f, 0)) << f;
            ASSERT_EQ(right, sample(f, channels - 1)) << f;
        }
        float left = 0.0f, right = 0.0f;
        EXPECT_FALSE(source->ReadFrame(expected, left, right));
    }
}

TEST(VorbisSourceTest, ChainWithASectionOfMoreChannelsThanTwoIsRefusedWithItsReason)
{
    testsupport::TempFolder folder;
    const Section first {2, 44100, 300};
    const Section surround {3, 44100, 300};
    ASSERT_TRUE(folder.Write("chain.ogg", toolkit::EncodeOgg(Saw(first), 2, 44100, {}, 0.3f, 1)
                                              + toolkit::EncodeOgg(Saw(surround), 3, 44100, {}, 0.3f, 2)));
    platform::ChangeStreamFunctions(nullptr);
    const std::string expected = "Ogg Vorbis chain whose stream 2 has 3 channels (1 or 2 are supported)";
    std::string error;
    EXPECT_EQ(platform::VorbisSource::Open(folder / "chain.ogg", &error), nullptr);
    EXPECT_EQ(error, expected);
    platform::PcmData pcm;
    std::vector<std::string> comments;
    error.clear();
    EXPECT_FALSE(platform::DecodeVorbis(folder / "chain.ogg", pcm, comments, &error));
    EXPECT_EQ(error, expected);
}

TEST(VorbisSourceTest, FilesTooLargeForMusicOrEndingInBrokenPagesAreRefusedUnread)
{
    testsupport::TempFolder folder;
    const std::string music = OneSecondOfTone();
    // Page headers without their pages: each would cost a page's read and checksum.
    std::string fakePages;
    for (int i = 0; i < 200; ++i)
        fakePages += std::string("OggS\0\0", 6) + Junk(1000);
    ASSERT_TRUE(folder.Write("large.ogg", music));
    ASSERT_EQ(::truncate((folder / "large.ogg").c_str(), platform::VorbisSource::kMaxOggFileBytes + 1), 0);
    ASSERT_TRUE(folder.Write("fake_pages.ogg", music + fakePages));
    struct Case
    {
        const char* file;
        std::string error;
        std::uint64_t maxBytesRead;
    };
    const Case cases[] = {
        {"large.ogg", "larger than 67108864 bytes (67108865)", 0},
        {"fake_pages.ogg", "Ogg Vorbis whose last pages are broken", 256 * 1024},
    };
    CountedStreams counted;
    for (const Case& c : cases) {
        g_BytesRead = 0;
        std::string error;
        EXPECT_EQ(platform::VorbisSource::Open(folder / c.file, &error), nullptr) << c.file;
        EXPECT_EQ(error, c.error) << c.file;
        EXPECT_LE(g_BytesRead.load(), c.maxBytesRead) << c.file;
    }
}

} // namespace
