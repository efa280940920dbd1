// Fuzzes the PNG and TGA decoders. Never a crash, a read outside the input or an allocation the
// input cannot account for; a decoded picture has a size within the limit and one pixel per
// place; a refusal says why.
//
// Random bytes almost never pass PNG's chunk checksums, which would keep the fuzzer at the
// signature: inputs whose first byte is odd are edits to a real PNG (pairs of a 16-bit offset and
// a byte), with every chunk's checksum set afterwards, so the decoder is reached with real data.
// An input that starts with PNG's signature is a file of its own, its checksums set likewise (the
// seed corpus holds a few).
#include "common/PngWriter.hpp"
#include "platform/ImageDecoder.hpp"

#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

void Check(bool ok)
{
    if (!ok)
        __builtin_trap();
}

std::uint32_t Be32(const std::uint8_t* p)
{
    return (std::uint32_t {p[0]} << 24) | (std::uint32_t {p[1]} << 16) | (std::uint32_t {p[2]} << 8) | p[3];
}

// Sets the checksum of every whole chunk after the signature.
void SetPngChecksums(std::vector<std::uint8_t>& png)
{
    std::size_t at = 8;
    while (at + 12 <= png.size()) {
        const std::uint32_t length = Be32(&png[at]);
        if (length > png.size() - at - 12)
            break;
        const std::uint32_t crc = static_cast<std::uint32_t>(::crc32(0, &png[at + 4], length + 4));
        for (int i = 0; i < 4; ++i)
            png[at + 8 + length + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
        at += 12 + length;
    }
}

const std::vector<std::uint8_t>& BasePng()
{
    static const std::vector<std::uint8_t> png = [] {
        platform::Bitmap b;
        b.width = 7;
        b.height = 5;
        for (int i = 0; i < b.width * b.height; ++i)
            b.pixels.push_back(0x80000000u | static_cast<std::uint32_t>(i * 0x010305));
        const std::string bytes = toolkit::EncodePng(b);
        return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    }();
    return png;
}

void Decode(const std::vector<std::uint8_t>& bytes)
{
    platform::Bitmap bitmap;
    std::string error;
    if (platform::DecodeImage(bytes.data(), bytes.size(), bitmap, &error)) {
        Check(bitmap.width > 0 && bitmap.height > 0 && bitmap.width <= platform::kMaxImageSide
              && bitmap.height <= platform::kMaxImageSide);
        Check(bitmap.pixels.size() == static_cast<std::size_t>(bitmap.width) * static_cast<std::size_t>(bitmap.height));
    } else {
        Check(!error.empty());
    }
    // The TGA decoder on its own also takes what starts like a PNG.
    platform::Bitmap tga;
    error.clear();
    if (!platform::DecodeTga(bytes.data(), bytes.size(), tga, &error))
        Check(!error.empty());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    const bool signature = size >= sizeof kSignature && std::memcmp(data, kSignature, sizeof kSignature) == 0;
    if (signature) {
        std::vector<std::uint8_t> png(data, data + size);
        SetPngChecksums(png);
        Decode(png);
        return 0;
    }
    if (size > 0 && (data[0] & 1)) {
        std::vector<std::uint8_t> png = BasePng();
        for (std::size_t i = 1; i + 2 < size; i += 3) {
            const std::size_t offset = (data[i] | (std::size_t {data[i + 1]} << 8)) % png.size();
            png[offset] = data[i + 2];
        }
        SetPngChecksums(png);
        Decode(png);
        return 0;
    }
    // A copy of exactly size bytes: nothing after it to read by accident.
    Decode(std::vector<std::uint8_t>(data, data + size));
    return 0;
}
