#include "common/TgaWriter.hpp"

#include "common/ReplacingFileWriter.hpp"

namespace toolkit {

namespace {

void PutPixel(std::string& out, std::uint32_t argb)
{
    out.push_back(static_cast<char>(argb & 0xFF));         // blue
    out.push_back(static_cast<char>((argb >> 8) & 0xFF));  // green
    out.push_back(static_cast<char>((argb >> 16) & 0xFF)); // red
    out.push_back(static_cast<char>((argb >> 24) & 0xFF)); // alpha
}

// One row as TGA run-length packets: a header byte (top bit set: a run of one repeated pixel)
// with the count minus one in its low seven bits. Packets never cross rows, as the format asks.
void PutRleRow(std::string& out, const std::uint32_t* row, int width)
{
    int x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && run < 128 && row[x + run] == row[x])
            ++run;
        if (run >= 2) {
            out.push_back(static_cast<char>(0x80 | (run - 1)));
            PutPixel(out, row[x]);
            x += run;
            continue;
        }
        // A raw packet up to the next pair of equal pixels.
        int raw = 1;
        while (x + raw < width && raw < 128 && !(x + raw + 1 < width && row[x + raw] == row[x + raw + 1]))
            ++raw;
        out.push_back(static_cast<char>(raw - 1));
        for (int i = 0; i < raw; ++i)
            PutPixel(out, row[x + i]);
        x += raw;
    }
}

} // namespace

std::string EncodeTga(int width, int height, const std::vector<std::uint32_t>& pixels, bool rle)
{
    std::string out;
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF
        || pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
        return out;
    const unsigned char header[18] = {
        0,                 // no image id
        0,                 // no colour map
        static_cast<unsigned char>(rle ? 10 : 2),
        0, 0, 0, 0, 0,     // colour map fields (no map)
        0, 0, 0, 0,        // x and y origin
        static_cast<unsigned char>(width & 0xFF), static_cast<unsigned char>(width >> 8),
        static_cast<unsigned char>(height & 0xFF), static_cast<unsigned char>(height >> 8),
        32,                // bits per pixel
        8,                 // 8 alpha bits (without them a reader takes the picture as opaque), bottom row first
    };
    out.append(reinterpret_cast<const char*>(header), sizeof header);
    out.reserve(out.size() + (rle ? pixels.size() / 8 : pixels.size() * 4));
    for (int y = height - 1; y >= 0; --y) {
        const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        if (rle) {
            PutRleRow(out, row, width);
        } else {
            for (int x = 0; x < width; ++x)
                PutPixel(out, row[x]);
        }
    }
    return out;
}

bool WriteTgaFile(const std::string& path, int width, int height, const std::vector<std::uint32_t>& pixels, bool rle)
{
    const std::string bytes = EncodeTga(width, height, pixels, rle);
    if (bytes.empty())
        return false;
    return WriteFileReplacing(path, bytes);
}

} // namespace toolkit
