// Ogg Vorbis through the platform's reader when libvorbis itself fails: a stream whose decoder
// could not set itself up is never handed back to it, and both readers say why.
#include "platform/Streams.hpp"
#include "platform/VorbisSource.hpp"

#include "common/OggWriter.hpp"
#include "support/TempFolder.hpp"

#include <gtest/gtest.h>
#include <ogg/ogg.h>

#include <string>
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
    for (std::size_t at = 0; at + 27 <= ogg.size();) {
        auto* p = reinterpret_cast<unsigned char*>(ogg.data() + at);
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
        at += 27 + segments + body;
    }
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

} // namespace
