// The frame both text builders share: from the group's base position, a font switch to the
// text font in the given colour, every node laid out in order through the callback, and a
// switch back to the font in use before. Returns the box (0, 0, width of the last line,
// font size + ruby size).
#pragma once

#include "talk/IMessageStructure.hpp"

#include <cstdint>

class GroupDrawObject;

CADVRect LayoutMessageNodes(GroupDrawObject& group, const MessageNodes& nodes, DrawFunctionLayer& context,
                            std::uint32_t colour, const stMessageSetting& settings, const CADVRect* wrap,
                            const MessageLayoutCallback& callback);
