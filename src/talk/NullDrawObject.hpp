// A draw object that shows nothing: stands in for a missing chara picture and for results of
// script calls made while a talk is skipped.
#pragma once

#include "talk/IDrawObject.hpp"

class NullDrawObject final : public IDrawObject
{
public:
    void Draw(IDrawPhysicalLayer&, IFontPhysicalLayer&, const DrawState&, int, std::uint32_t, double) override {}
};
