// Laid-out text shown at once: the pieces (characters, icons, font switches) as children,
// evaluated at the string's own frame counter.
#pragma once

#include "talk/GroupDrawObject.hpp"
#include "talk/IMessageStructure.hpp"

class StringDrawObject : public GroupDrawObject
{
public:
    StringDrawObject() = default;
    explicit StringDrawObject(const CADVPoint& position);
    ~StringDrawObject() override;

    // Lays the nodes out from the base position in the given colour, every piece shown at once.
    // Returns the box of the last line.
    CADVRect LayoutMessage(const MessageNodes& nodes, DrawFunctionLayer& context, std::uint32_t colour,
                           const stMessageSetting& settings, const CADVRect* wrap);
};
