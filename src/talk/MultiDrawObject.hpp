// A picture made of parts (a chara's body template and face): each part steps on its own
// timeline, so an effect added to one part later does not restart the others.
#pragma once

#include "talk/GroupDrawObject.hpp"

class MultiDrawObject final : public GroupDrawObject
{
public:
    MultiDrawObject() = default;
    explicit MultiDrawObject(const CADVPoint& position);
    ~MultiDrawObject() override;

    // Steps every part; the group keeps its own count and lifetime, so GetCount and SetDelete
    // work on it as on any picture.
    void Step(bool finish) override;
};
