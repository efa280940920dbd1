// Laid-out text shown at once: the pieces (characters, icons, font switches) as children,
// evaluated at the string's own frame counter.
#pragma once

#include "talk/GroupDrawObject.hpp"

class StringDrawObject : public GroupDrawObject
{
public:
    StringDrawObject() = default;
    explicit StringDrawObject(const CADVPoint& position);
    ~StringDrawObject() override;
};
