// A grid of frames, each scaled down by a whole factor and labelled in its corner with a short
// text of digits and dashes (a stage's "3-8"), for pictures of many runs at a glance. Pixels
// only; writing the file is the PNG writer's.
#pragma once

#include "platform/ImageDecoder.hpp"

#include <string>
#include <vector>

namespace gamerun {

class ContactSheet
{
public:
    ContactSheet(int columns, int shrink) : m_Columns(columns < 1 ? 1 : columns), m_Shrink(shrink < 1 ? 1 : shrink) {}

    // Frames of any size; each cell is as large as the largest frame scaled down.
    void Add(const platform::Bitmap& frame, const std::string& label);
    int Count() const { return static_cast<int>(m_Frames.size()); }

    // The sheet: cells left to right, top to bottom, a dark gap between them. Empty with no frames.
    platform::Bitmap Compose() const;

private:
    struct Entry
    {
        platform::Bitmap frame;
        std::string label;
    };
    int m_Columns;
    int m_Shrink;
    std::vector<Entry> m_Frames;
};

} // namespace gamerun
