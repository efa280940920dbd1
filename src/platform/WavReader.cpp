#include "platform/WavReader.hpp"

#include <cmath>
#include <cstring>

namespace platform {
namespace {

std::uint32_t Le32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t {p[3]} << 24); }
std::uint16_t Le16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

bool Fail(std::string* error, std::string why)
{
    if (error)
        *error = std::move(why);
    return false;
}

// Names of the format tags a WAV file is most likely to hold besides the ones decoded here.
const char* FormatName(int tag)
{
    switch (tag) {
    case 0x0002:
        return "MS ADPCM";
    case 0x0006:
        return "A-law";
    case 0x0007:
        return "mu-law";
    case 0x0011:
        return "IMA ADPCM";
    case 0x0050:
        return "MPEG";
    case 0x0055:
        return "MPEG layer 3";
    default:
        return nullptr;
    }
}

std::string Unsupported(int tag, int bits)
{
    const char* name = FormatName(tag);
    return "WAV format " + std::to_string(tag) + (name ? std::string(" (") + name + ")" : std::string())
        + " with " + std::to_string(bits) + "-bit samples is not supported";
}

// A chunk id for a message: printable bytes as they are, any other as \xNN, so that the id read
// from a misaligned chunk (control bytes, bytes of sample data) shows what it holds. A quote or a
// backslash is shown in hex too, so that the quotes around the id cannot be misread.
std::string ChunkIdText(const std::uint8_t* id)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < 4; ++i) {
        const std::uint8_t c = id[i];
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            text += static_cast<char>(c);
        } else {
            text += "\\x";
            text += kHex[c >> 4];
            text += kHex[c & 15];
        }
    }
    return text;
}

} // namespace

bool ReadWav(const std::vector<std::uint8_t>& bytes, PcmData& out, std::string* error)
{
    const std::size_t size = bytes.size();
    if (size < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return Fail(error, "not a WAV file");
    bool haveFormat = false;
    int format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0;
    const std::uint8_t* data = nullptr;
    std::size_t dataSize = 0;
    std::size_t at = 12;
    while (at + 8 <= size) {
        const std::uint8_t* chunk = bytes.data() + at;
        const std::size_t length = Le32(chunk + 4);
        const std::size_t body = at + 8;
        const std::size_t available = size - body;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (length < 16 || length > available)
                return Fail(error, "WAV fmt chunk is cut short");
            haveFormat = true;
            format = Le16(chunk + 8);
            channels = Le16(chunk + 10);
            rate = Le32(chunk + 12);
            bits = Le16(chunk + 22);
            if (format == 0xFFFE && length >= 40)
                format = Le16(chunk + 32); // extensible: the sub-format's first two bytes
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = length <= available ? length : available; // a short last chunk keeps what is there
            break;
        }
        if (length > available)
            return Fail(error, "WAV chunk \"" + ChunkIdText(chunk) + "\" is cut short");
        at = body + length + (length & 1);
    }
    if (!haveFormat)
        return Fail(error, "WAV file has no fmt chunk");
    if (!data)
        return Fail(error, "WAV file has no data chunk");
    const bool isFloat = format == 3 && bits == 32;
    if (!(format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32)) && !isFloat)
        return Fail(error, Unsupported(format, bits));
    if (channels < 1 || channels > 2)
        return Fail(error, "WAV with " + std::to_string(channels) + " channels is not supported (1 or 2)");
    if (rate == 0 || rate > 384000)
        return Fail(error, "WAV sample rate " + std::to_string(rate) + " is not supported");
    const std::size_t bytesPerSample = static_cast<std::size_t>(bits / 8);
    const std::size_t count = dataSize / bytesPerSample / static_cast<std::size_t>(channels) * static_cast<std::size_t>(channels);
    out.channels = channels;
    out.rate = static_cast<int>(rate);
    out.samples.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* p = data + i * bytesPerSample;
        float v = 0.0f;
        if (isFloat) {
            std::uint32_t u = Le32(p);
            std::memcpy(&v, &u, 4);
            // NaN or infinity would reach the mixer as a full-scale click.
            if (!std::isfinite(v))
                v = 0.0f;
        } else if (bits == 8) {
            v = static_cast<float>(static_cast<int>(p[0]) - 128) / 128.0f;
        } else if (bits == 16) {
            v = static_cast<float>(static_cast<std::int16_t>(Le16(p))) / 32768.0f;
        } else if (bits == 24) {
            const std::int32_t s = static_cast<std::int32_t>((std::uint32_t {p[0]} << 8) | (std::uint32_t {p[1]} << 16) | (std::uint32_t {p[2]} << 24)) >> 8;
            v = static_cast<float>(s) / 8388608.0f;
        } else {
            v = static_cast<float>(static_cast<double>(static_cast<std::int32_t>(Le32(p))) / 2147483648.0);
        }
        out.samples[i] = v;
    }
    return true;
}

} // namespace platform
