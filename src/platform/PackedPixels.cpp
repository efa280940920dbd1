/*
 * Packs a bitmap into run-length words plus a table of which pixel blocks hold any pixel that is
 * not fully opaque. A run of three or more equal pixels becomes a control word with the high bit
 * set and the count, followed by the value. Shorter runs join a literal, whose control word holds
 * the count and is followed by the pixels themselves. Unpack rebuilds the whole bitmap, while
 * RowStarts indexes where each row begins in the words so that UnpackRows can rebuild a band of
 * rows alone. Opaque answers from the block table, a summed-area table, in constant time.
 */
#include "platform/PackedPixels.hpp"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {
// The high bit marks a repeat; the low bits of each control word are its pixel count.
constexpr std::uint32_t kRepeat = 0x80000000u;
// Shorter runs of one value cost less as literals (a repeat takes two words).
constexpr std::size_t kMinRepeat = 3;
} // namespace

PackedPixels PackedPixels::Pack(const Bitmap& bitmap)
{
    PackedPixels packed;
    // Negative sizes count as zero; an empty bitmap, or one whose pixel vector does not hold
    // exactly width times height, returns a PackedPixels with nothing set.
    const std::size_t count = static_cast<std::size_t>(std::max(bitmap.width, 0)) * static_cast<std::size_t>(std::max(bitmap.height, 0));
    if (count == 0 || bitmap.pixels.size() != count)
        return packed;
    packed.m_Width = bitmap.width;
    packed.m_Height = bitmap.height;

    const std::uint32_t* p = bitmap.pixels.data();
    std::vector<std::uint32_t>& words = packed.m_Words;
    std::size_t literalControl = 0;
    bool inLiteral = false;
    for (std::size_t i = 0; i < count;) {
        // j ends the run of pixels equal to p[i]; the outer loop then resumes at j, so each pixel
        // is read as a run start once.
        std::size_t j = i + 1;
        while (j < count && p[j] == p[i])
            ++j;
        if (j - i >= kMinRepeat) {
            words.push_back(kRepeat | static_cast<std::uint32_t>(j - i));
            words.push_back(p[i]);
            inLiteral = false;
        } else {
            // Consecutive short runs share one literal whose control word grows. For A A B C C C C
            // the words are 3, A, A, B, then 0x80000004, C, six in all. A repeat closes the
            // literal, so the next short run opens a new one.
            if (!inLiteral) {
                literalControl = words.size();
                words.push_back(0);
                inLiteral = true;
            }
            words[literalControl] += static_cast<std::uint32_t>(j - i);
            words.insert(words.end(), p + i, p + j);
        }
        i = j;
    }
    words.shrink_to_fit();

    const int blocksAcross = (bitmap.width + (1 << kBlockShift) - 1) >> kBlockShift;
    const int blocksDown = (bitmap.height + (1 << kBlockShift) - 1) >> kBlockShift;
    std::vector<std::uint8_t> notOpaque(static_cast<std::size_t>(blocksAcross) * static_cast<std::size_t>(blocksDown), 0);
    constexpr int kBlockSide = 1 << kBlockShift;
    // A block is marked when any of its pixels has a top byte other than 0xFF.
    for (int y = 0; y < bitmap.height; ++y) {
        std::uint8_t* blockRow = notOpaque.data() + static_cast<std::size_t>(y >> kBlockShift) * static_cast<std::size_t>(blocksAcross);
        const std::uint32_t* row = p + static_cast<std::size_t>(y) * static_cast<std::size_t>(bitmap.width);
        for (int bx = 0; bx < blocksAcross; ++bx) {
            // A block found not opaque needs no more looking at.
            if (blockRow[bx])
                continue;
            const int end = std::min(bitmap.width, (bx + 1) * kBlockSide);
            for (int x = bx * kBlockSide; x < end; ++x)
                if ((row[x] >> 24) != 0xFFu) {
                    blockRow[bx] = 1;
                    break;
                }
        }
    }
    // Summed table with a zero border row and column: entry (by + 1, bx + 1) counts marked blocks
    // in block rows 0..by and columns 0..bx, built as the entry above plus this block row's
    // running sum.
    const std::size_t stride = static_cast<std::size_t>(blocksAcross) + 1;
    packed.m_NotOpaqueBlocks.assign(stride * (static_cast<std::size_t>(blocksDown) + 1), 0);
    std::uint32_t* table = packed.m_NotOpaqueBlocks.data();
    for (int by = 0; by < blocksDown; ++by) {
        std::uint32_t rowSum = 0;
        for (int bx = 0; bx < blocksAcross; ++bx) {
            rowSum += notOpaque[static_cast<std::size_t>(by) * static_cast<std::size_t>(blocksAcross) + static_cast<std::size_t>(bx)];
            table[(static_cast<std::size_t>(by) + 1) * stride + static_cast<std::size_t>(bx) + 1] =
                table[static_cast<std::size_t>(by) * stride + static_cast<std::size_t>(bx) + 1] + rowSum;
        }
    }
    return packed;
}

PackedPixels PackedPixels::Take(Bitmap& bitmap)
{
    PackedPixels packed = Pack(bitmap);
    // Assigning {} would keep the capacity: the memory goes only with a swap.
    std::vector<std::uint32_t>().swap(bitmap.pixels);
    return packed;
}

void PackedPixels::Unpack(std::vector<std::uint32_t>& out) const
{
    // The words cover width times height pixels in order, so each run is written straight after
    // the last.
    out.resize(static_cast<std::size_t>(m_Width) * static_cast<std::size_t>(m_Height));
    std::uint32_t* to = out.data();
    const std::uint32_t* word = m_Words.data();
    const std::uint32_t* const end = word + m_Words.size();
    while (word < end) {
        const std::uint32_t control = *word++;
        const std::size_t count = control & ~kRepeat;
        if (control & kRepeat) {
            // Doubling copies: long runs (clear space) fill at memory speed in any build.
            to[0] = *word++;
            // Each copy repeats what is already filled from the start, doubling it; a count of 10
            // fills 1, 2, 4, 8, then the last 2. n never exceeds filled, so source and destination
            // never overlap.
            for (std::size_t filled = 1; filled < count;) {
                const std::size_t n = std::min(filled, count - filled);
                std::memcpy(to + filled, to, n * sizeof(std::uint32_t));
                filled += n;
            }
        } else {
            std::memcpy(to, word, count * sizeof(std::uint32_t));
            word += count;
        }
        to += count;
    }
}

std::vector<PackedPixels::RowStart> PackedPixels::RowStarts() const
{
    // Each row gets the word of the run holding its first pixel and skip, that pixel's offset
    // inside the run; pixel is the first pixel of the run at word.
    std::vector<RowStart> starts;
    if (Empty())
        return starts;
    starts.reserve(static_cast<std::size_t>(m_Height));
    const std::size_t width = static_cast<std::size_t>(m_Width);
    std::size_t pixel = 0; // of the run at word
    for (std::size_t word = 0; word < m_Words.size() && starts.size() < static_cast<std::size_t>(m_Height);) {
        const std::uint32_t control = m_Words[word];
        const std::size_t count = control & ~kRepeat;
        // Every row that begins inside this run.
        for (std::size_t rowStart = starts.size() * width; rowStart < pixel + count && starts.size() < static_cast<std::size_t>(m_Height);
             rowStart += width)
            starts.push_back({static_cast<std::uint32_t>(word), static_cast<std::uint32_t>(rowStart - pixel)});
        // With width 4 and a repeat of 10 at word 0, rows 0, 1 and 2 all start in word 0, with
        // skips 0, 4 and 8.
        pixel += count;
        // A repeat takes two words; a literal takes its control word plus count pixels.
        word += (control & kRepeat) ? 2 : 1 + count;
    }
    return starts;
}

void PackedPixels::UnpackRows(const std::vector<RowStart>& starts, int first, int count, std::uint32_t* out) const
{
    // A band outside the bitmap or without an entry in starts writes nothing; first > m_Height -
    // count tests first + count without overflow. out must hold count times width pixels.
    if (first < 0 || count <= 0 || first > m_Height - count || static_cast<std::size_t>(first) >= starts.size())
        return;
    std::size_t left = static_cast<std::size_t>(count) * static_cast<std::size_t>(m_Width);
    std::size_t word = starts[static_cast<std::size_t>(first)].word;
    std::size_t skip = starts[static_cast<std::size_t>(first)].skip;
    while (left > 0 && word < m_Words.size()) {
        const std::uint32_t control = m_Words[word];
        const std::size_t run = control & ~kRepeat;
        // skip applies to the first run only, and left may stop the last run partway.
        const std::size_t n = std::min(run - skip, left);
        if (control & kRepeat) {
            std::fill_n(out, n, m_Words[word + 1]);
            word += 2;
        } else {
            std::memcpy(out, m_Words.data() + word + 1 + skip, n * sizeof(std::uint32_t));
            word += 1 + run;
        }
        out += n;
        left -= n;
        skip = 0;
    }
}

bool PackedPixels::Opaque(int x, int y, int width, int height) const
{
    // The rectangle is clipped to the bitmap; nothing left means false, which also keeps an empty
    // PackedPixels from reading its table.
    const long long x0 = std::max<long long>(x, 0);
    const long long y0 = std::max<long long>(y, 0);
    const long long x1 = std::min<long long>(static_cast<long long>(x) + width, m_Width);
    const long long y1 = std::min<long long>(static_cast<long long>(y) + height, m_Height);
    if (x0 >= x1 || y0 >= y1)
        return false;
    // Must match Pack's stride: blocks across plus the border column.
    const std::size_t stride = (static_cast<std::size_t>(m_Width + (1 << kBlockShift) - 1) >> kBlockShift) + 1;
    const auto at = [&](long long bx, long long by) {
        return m_NotOpaqueBlocks[static_cast<std::size_t>(by) * stride + static_cast<std::size_t>(bx)];
    };
    const long long bx0 = x0 >> kBlockShift;
    const long long by0 = y0 >> kBlockShift;
    // bx1 and by1 are one past the block that holds the last pixel.
    const long long bx1 = ((x1 - 1) >> kBlockShift) + 1;
    const long long by1 = ((y1 - 1) >> kBlockShift) + 1;
    // Inclusion and exclusion give the marked blocks in [bx0, bx1) x [by0, by1). Whole blocks are
    // tested, so a non-opaque pixel in a block the rectangle only partly covers also makes the
    // answer false.
    return at(bx1, by1) - at(bx0, by1) - at(bx1, by0) + at(bx0, by0) == 0;
}

} // namespace platform
