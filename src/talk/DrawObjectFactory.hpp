// The pooled factories of talk draw objects: object and count in one block of the talk pool.
#pragma once

#include "talk/ADV_allocator.hpp"
#include "talk/ImageDrawObject.hpp"
#include "talk/NullDrawObject.hpp"
#include "talk/TextDrawObject.hpp"
#include "talk/TextR_TRIGGERObject.hpp"

#include <memory>
#include <string_view>

// Each factory hands its arguments to MakeADVShared unchanged and returns the concrete type rather
// than a base pointer.
inline std::shared_ptr<NullDrawObject> CreateNullDrawObject() { return MakeADVShared<NullDrawObject>(); }

// A caller that leaves out mirror gets 0. Position, image, source rectangle and colour go to the
// ImageDrawObject constructor as given.
inline std::shared_ptr<ImageDrawObject> CreateImageDrawObject(const CADVPoint& position, CSpriteSheet* image,
                                                              const CADVRect& source, std::uint32_t colour,
                                                              std::uint8_t mirror = 0)
{
    return MakeADVShared<ImageDrawObject>(position, image, source, colour, mirror);
}

inline std::shared_ptr<TextDrawObject> CreateTextDrawObject(const CADVPoint& position, std::string_view bytes)
{
    return MakeADVShared<TextDrawObject>(position, bytes);
}

inline std::shared_ptr<TextR_TRIGGERObject> CreateTextR_TRIGGERObject(int size, std::uint16_t flags,
                                                                      std::uint32_t colour)
{
    return MakeADVShared<TextR_TRIGGERObject>(size, flags, colour);
}
