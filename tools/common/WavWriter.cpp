/*
 * Builds a RIFF/WAVE file in memory: a 44-byte header (RIFF size, a 16-byte "fmt " chunk, the
 * "data" chunk size) followed by the data bytes as given, with every multi-byte field written
 * little-endian by Put16 and Put32. EncodeWav turns interleaved samples into that data as 16-bit
 * integer PCM, and WriteWavFile hands the encoded bytes to the replacing file writer.
 */
#include "common/WavWriter.hpp"

#include "common/ReplacingFileWriter.hpp"

namespace toolkit {
namespace {

void Put32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void Put16(std::string& out, std::uint16_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

} // namespace

std::string EncodeWavOfFormat(int formatTag, int channels, int rate, int bitsPerSample, const std::string& data)
{
    // Bytes per frame are the bits rounded up to whole bytes, times channels; 24-bit stereo gives
    // 3 x 2 = 6, so at 44100 Hz the byte rate below is 264600.
    const int blockAlign = channels * ((bitsPerSample + 7) / 8);
    std::string out;
    out.reserve(44 + data.size());
    out += "RIFF";
    // The RIFF size counts everything after this field: 4 ("WAVE") + 24 (fmt chunk) + 8 (data
    // header) + the data, hence 36 plus the data size.
    Put32(out, static_cast<std::uint32_t>(36 + data.size()));
    out += "WAVEfmt ";
    Put32(out, 16);
    Put16(out, static_cast<std::uint16_t>(formatTag));
    Put16(out, static_cast<std::uint16_t>(channels));
    Put32(out, static_cast<std::uint32_t>(rate));
    Put32(out, static_cast<std::uint32_t>(rate * blockAlign));
    Put16(out, static_cast<std::uint16_t>(blockAlign));
    Put16(out, static_cast<std::uint16_t>(bitsPerSample));
    out += "data";
    Put32(out, static_cast<std::uint32_t>(data.size()));
    out += data;
    return out;
}

std::string EncodeWav(const std::vector<std::int16_t>& samples, int channels, int rate)
{
    std::string data;
    data.reserve(samples.size() * 2);
    // The cast keeps the two's-complement bits, so -1 is stored as the bytes FF FF.
    for (std::int16_t s : samples)
        Put16(data, static_cast<std::uint16_t>(s));
    return EncodeWavOfFormat(1, channels, rate, 16, data); // integer PCM
}

bool WriteWavFile(const std::string& path, const std::vector<std::int16_t>& samples, int channels, int rate)
{
    return WriteFileReplacing(path, EncodeWav(samples, channels, rate));
}

} // namespace toolkit
