// The one WAV decoder of both backends, over the sample formats a WAV file may hold: what it
// decodes, the values it gives, and how it names what it refuses.
#include "platform/WavReader.hpp"

#include "common/WavWriter.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// Builds a byte string from small integers, each cut to one char, so 255 becomes byte 0xFF;
// little-endian fields and chunk sizes are spelled out with it byte by byte.
std::string Bytes(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s.push_back(static_cast<char>(v));
    return s;
}

// Lays out each value's bytes as they sit in memory; WAV samples are little-endian, so these
// strings match the file on a little-endian host.
template <typename T>
std::string Raw(std::initializer_list<T> values)
{
    std::string s;
    for (T v : values) {
        char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        s.append(b, sizeof(T));
    }
    return s;
}

// ReadWav takes bytes, not a string, so every case file is copied into a vector first.
std::vector<std::uint8_t> Vec(const std::string& s) { return {s.begin(), s.end()}; }

// An extensible fmt chunk (40 bytes) whose sub-format starts with tag.
std::string Extensible(int tag, int bits, const std::string& data)
{
    // Only the fmt body and the data chunk of this file are reused; its header is rebuilt below
    // with a longer fmt chunk.
    std::string wav = toolkit::EncodeWavOfFormat(0xFFFE, 1, 8000, bits, data);
    // The 16-byte fmt body follows the 12-byte RIFF header and the 8-byte fmt chunk header, so it
    // spans bytes 20 to 35.
    std::string fmt = wav.substr(20, 16);
    fmt[0] = static_cast<char>(0xFE);
    fmt[1] = static_cast<char>(0xFF);
    // Extension of 22 bytes: valid bits, a channel mask of 4, then the 16-byte sub-format whose
    // first two bytes are tag; the other 14 are filler, so 16 + 2 + 22 = 40 bytes in all.
    fmt += Bytes({22, 0, bits, 0, 4, 0, 0, 0, tag, 0}) + std::string(14, '\x10');
    // wav.substr(36) is the data chunk, header included; the RIFF size is left zero until the
    // whole length is known.
    std::string out = "RIFF" + std::string(4, '\0') + "WAVEfmt " + Bytes({40, 0, 0, 0}) + fmt + wav.substr(36);
    // The RIFF size counts everything after the "RIFF" id and the size field itself, hence the 8.
    const std::uint32_t riff = static_cast<std::uint32_t>(out.size() - 8);
    std::memcpy(&out[4], &riff, 4);
    return out;
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Expected values come from full scale: 8-bit is unsigned around 128, so 255 gives 127/128; 24-bit
// 0xFFFFFF is -1 and gives -1/8388608. All are exact binary fractions, so whole vectors compare
// with ==.
TEST(WavReaderTest, DecodesEverySupportedSampleFormat)
{
    const struct
    {
        const char* what;
        std::string file;
        std::vector<float> samples;
    } cases[] = {
        {"8-bit", toolkit::EncodeWavOfFormat(1, 1, 8000, 8, Bytes({0, 128, 255})), {-1.0f, 0.0f, 127.0f / 128.0f}},
        {"16-bit", toolkit::EncodeWavOfFormat(1, 1, 8000, 16, Raw<std::int16_t>({-32768, 0, 16384})), {-1.0f, 0.0f, 0.5f}},
        {"24-bit", toolkit::EncodeWavOfFormat(1, 1, 8000, 24, Bytes({0, 0, 0x80, 0, 0, 0x40, 0xFF, 0xFF, 0xFF})),
         {-1.0f, 0.5f, -1.0f / 8388608.0f}},
        {"32-bit", toolkit::EncodeWavOfFormat(1, 1, 8000, 32, Raw<std::int32_t>({INT32_MIN, 1 << 30})), {-1.0f, 0.5f}},
        {"32-bit float", toolkit::EncodeWavOfFormat(3, 1, 8000, 32, Raw<float>({0.25f, -2.0f})), {0.25f, -2.0f}},
        // Non-finite samples are silence, never a full-scale click.
        {"float NaN and infinity", toolkit::EncodeWavOfFormat(3, 1, 8000, 32, Raw<float>({kNaN, 0.5f, kInf, -kInf, -kNaN})),
         {0.0f, 0.5f, 0.0f, 0.0f, 0.0f}},
        {"extensible PCM", Extensible(1, 16, Raw<std::int16_t>({16384})), {0.5f}},
        {"extensible float", Extensible(3, 32, Raw<float>({kNaN, 0.75f})), {0.0f, 0.75f}},
        {"stereo keeps whole frames", toolkit::EncodeWavOfFormat(1, 2, 8000, 16, Raw<std::int16_t>({1, 2, 3})),
         {1.0f / 32768.0f, 2.0f / 32768.0f}},
        {"data cut short keeps what is there",
         [] {
             std::string w = toolkit::EncodeWavOfFormat(1, 1, 8000, 16, Raw<std::int16_t>({16384, 16384}));
             // Byte 40 is the low byte of the data chunk's size; 100 claims far more than the 4
             // bytes that follow, and both samples must still come back.
             w[40] = 100;
             return w;
         }(),
         {0.5f, 0.5f}},
        {"odd chunk before the data is padded",
         [] {
             std::string w = toolkit::EncodeWavOfFormat(1, 1, 8000, 16, Raw<std::int16_t>({-16384}));
             // A 3-byte LIST chunk plus its pad byte goes between fmt (ending at 36) and data; the
             // reader must step over 4 bytes to find "data".
             return w.substr(0, 36) + "LIST" + Bytes({3, 0, 0, 0}) + "abc" + '\0' + w.substr(36);
         }(),
         {-0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::PcmData pcm;
        std::string error;
        // A refusal here would fail the case with the reader's own error text.
        ASSERT_TRUE(platform::ReadWav(Vec(c.file), pcm, &error)) << error;
        EXPECT_EQ(pcm.rate, 8000);
        EXPECT_EQ(pcm.samples, c.samples);
    }
}

// Each file must be refused with exactly this message, naming the format number, bit depth,
// channel count, rate or chunk id it found.
TEST(WavReaderTest, RefusalsNameWhatWasFound)
{
    // Two 16-bit samples, 4 bytes of data, used where the data itself does not matter.
    const std::string sample = Raw<std::int16_t>({1, 2});
    // The RIFF header and fmt chunk of a 16-bit mono file, before any other chunk.
    const std::string header = toolkit::EncodeWavOfFormat(1, 1, 8000, 16, "").substr(0, 36);
    const struct
    {
        const char* what;
        std::string file;
        const char* error;
    } cases[] = {
        {"64-bit float", toolkit::EncodeWavOfFormat(3, 1, 8000, 64, Raw<double>({0.5})),
         "WAV format 3 with 64-bit samples is not supported"},
        {"12-bit PCM", toolkit::EncodeWavOfFormat(1, 1, 8000, 12, sample), "WAV format 1 with 12-bit samples is not supported"},
        {"MS ADPCM", toolkit::EncodeWavOfFormat(2, 1, 8000, 4, sample),
         "WAV format 2 (MS ADPCM) with 4-bit samples is not supported"},
        {"A-law", toolkit::EncodeWavOfFormat(6, 1, 8000, 8, sample), "WAV format 6 (A-law) with 8-bit samples is not supported"},
        {"mu-law", toolkit::EncodeWavOfFormat(7, 1, 8000, 8, sample), "WAV format 7 (mu-law) with 8-bit samples is not supported"},
        {"IMA ADPCM", toolkit::EncodeWavOfFormat(0x11, 1, 8000, 4, sample),
         "WAV format 17 (IMA ADPCM) with 4-bit samples is not supported"},
        {"MP3 in WAV", toolkit::EncodeWavOfFormat(0x55, 1, 8000, 0, sample),
         "WAV format 85 (MPEG layer 3) with 0-bit samples is not supported"},
        {"extensible float 64", Extensible(3, 64, Raw<double>({0.5})), "WAV format 3 with 64-bit samples is not supported"},
        {"three channels", toolkit::EncodeWavOfFormat(1, 3, 8000, 16, sample + sample + sample),
         "WAV with 3 channels is not supported (1 or 2)"},
        {"no channels", toolkit::EncodeWavOfFormat(1, 0, 8000, 16, sample), "WAV with 0 channels is not supported (1 or 2)"},
        {"rate 0", toolkit::EncodeWavOfFormat(1, 1, 0, 16, sample), "WAV sample rate 0 is not supported"},
        {"rate too high", toolkit::EncodeWavOfFormat(1, 1, 1000000, 16, sample), "WAV sample rate 1000000 is not supported"},
        {"no data chunk", toolkit::EncodeWavOfFormat(1, 1, 8000, 16, "").substr(0, 36), "WAV file has no data chunk"},
        {"no fmt chunk", "RIFF" + Bytes({12, 0, 0, 0}) + "WAVEdata" + Bytes({0, 0, 0, 0}), "WAV file has no fmt chunk"},
        {"fmt cut short", toolkit::EncodeWavOfFormat(1, 1, 8000, 16, "").substr(0, 30), "WAV fmt chunk is cut short"},
        {"chunk cut short", header + "LIST" + Bytes({0, 1, 0, 0}) + "INFO", "WAV chunk \"LIST\" is cut short"},
        // A chunk of odd length written without its pad byte: the next id is read one byte
        // late, and its bytes are shown as they are only where they are printable.
        {"misaligned chunk", header + "junk" + Bytes({3, 0, 0, 0}) + "abc" + "data" + Bytes({4, 0, 0, 0}) + sample,
         "WAV chunk \"ata\\x04\" is cut short"},
        {"chunk id of quotes and high bytes", header + "\"\\" + Bytes({0xFF, 0x7F}) + Bytes({0, 1, 0, 0}),
         "WAV chunk \"\\x22\\x5C\\xFF\\x7F\" is cut short"},
        {"RIFF of another kind", "RIFF" + Bytes({4, 0, 0, 0}) + "AVI ", "not a WAV file"},
        {"Ogg text", "OggS" + std::string(40, 'x'), "not a WAV file"},
        {"empty", "", "not a WAV file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        platform::PcmData pcm;
        std::string error;
        // The result and the text are both checked, so a refusal with a different message fails
        // the case.
        EXPECT_FALSE(platform::ReadWav(Vec(c.file), pcm, &error));
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
