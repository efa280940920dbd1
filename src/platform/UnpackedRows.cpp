#include "platform/UnpackedRows.hpp"

#include "platform/Log.hpp"

#include <sys/mman.h>

#include <algorithm>

namespace platform {

UnpackedRows::~UnpackedRows()
{
    if (m_Pixels)
        munmap(m_Pixels, m_Bytes);
}

const std::uint32_t* UnpackedRows::Rows(const PackedPixels& packed, int first, int count)
{
    const int height = packed.Height();
    if (packed.Empty() || first < 0 || count <= 0 || first > height - count)
        return nullptr;
    if (!m_Pixels) {
        const std::size_t bytes =
            static_cast<std::size_t>(packed.Width()) * static_cast<std::size_t>(height) * sizeof(std::uint32_t);
        // Anonymous pages are the kernel's until written: rows never unpacked take no memory.
        void* memory = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (memory == MAP_FAILED) {
            Log::Printf("no memory for a picture of %dx%d", packed.Width(), height);
            return nullptr;
        }
        // Huge pages would take in 2 MiB around the first row drawn, most of a sheet.
        madvise(memory, bytes, MADV_NOHUGEPAGE);
        m_Pixels = static_cast<std::uint32_t*>(memory);
        m_Bytes = bytes;
        m_Starts = packed.RowStarts();
        m_Unpacked.assign(static_cast<std::size_t>(height), 0);
    }
    // Each stretch of rows not yet unpacked, in one go.
    const std::size_t width = static_cast<std::size_t>(packed.Width());
    for (int y = first; y < first + count;) {
        if (m_Unpacked[static_cast<std::size_t>(y)]) {
            ++y;
            continue;
        }
        int end = y + 1;
        while (end < first + count && !m_Unpacked[static_cast<std::size_t>(end)])
            ++end;
        std::uint32_t* rows = m_Pixels + static_cast<std::size_t>(y) * width;
        packed.UnpackRows(m_Starts, y, end - y, rows);
        if (m_Finish)
            m_Finish(rows, static_cast<std::size_t>(end - y) * width);
        std::fill(m_Unpacked.begin() + y, m_Unpacked.begin() + end, 1);
        m_UnpackedCount += end - y;
        y = end;
    }
    return m_Pixels;
}

} // namespace platform
