// A packed picture's pixels to draw from, unpacked a band of rows at a time as draws reach them,
// into memory of the picture's whole size whose pages the process holds only once rows are
// unpacked into them. A stage draws a few cells of its big sheets: it pays for those cells' rows,
// not for the sheets.
#pragma once

#include "platform/PackedPixels.hpp"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class UnpackedRows
{
public:
    // What is done to rows once they are unpacked (null: nothing).
    using Finish = void (*)(std::uint32_t* pixels, std::size_t count);

    explicit UnpackedRows(Finish finish = nullptr)
        : m_Finish(finish)
    {
    }
    ~UnpackedRows();
    UnpackedRows(const UnpackedRows&) = delete;
    UnpackedRows& operator=(const UnpackedRows&) = delete;

    // The whole picture's pixels, row after row, of which rows [first, first + count) are
    // unpacked from packed (always the same picture) and finished; null when the rows leave the
    // picture or the memory cannot be had. Other rows may hold anything.
    const std::uint32_t* Rows(const PackedPixels& packed, int first, int count);
    // Rows unpacked so far.
    int UnpackedCount() const { return m_UnpackedCount; }

private:
    Finish m_Finish = nullptr;
    std::uint32_t* m_Pixels = nullptr;
    std::size_t m_Bytes = 0;
    std::vector<PackedPixels::RowStart> m_Starts;
    std::vector<std::uint8_t> m_Unpacked; // one flag a row
    int m_UnpackedCount = 0;
};

} // namespace platform
