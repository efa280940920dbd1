// Talk text from mark-up to a draw object: a message revealed piece by piece, or a text shown at
// once. The talk layer's builders of the same names call these with its drawing context and
// settings. The object is not put into any draw list.
#pragma once

#include "talk/CADVRect.hpp"
#include "talk/SentStringDrawObject.hpp"
#include "talk/StringDrawObject.hpp"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

class DrawFunctionLayer;
struct stMessageSetting;

// How many draw objects laying out this mark-up can make at most, to reserve the room at once.
std::size_t LaidOutPiecesAtMost(std::string_view text);

// Throws MarkupParseError when the text is not well-formed mark-up.
std::shared_ptr<SentStringDrawObject> BuildMessageDrawObject(DrawFunctionLayer& context,
                                                             const stMessageSetting& settings,
                                                             const CADVPoint& position, std::string_view text,
                                                             int voiceFrames, std::uint32_t colour,
                                                             const CADVRect* wrap);
// In colour 0xFFFFFFFF; the box of the last line goes to box. Throws MarkupParseError.
std::shared_ptr<StringDrawObject> BuildStringDrawObject(DrawFunctionLayer& context, std::string_view text,
                                                        const CADVPoint& position, const stMessageSetting& settings,
                                                        const CADVRect* wrap, CADVRect& box);
