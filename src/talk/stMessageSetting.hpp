// The sizes, colours, spacings and waits that lay out and reveal talk text, one record per talk
// layer; the talk manager overwrites some of the record defaults. Also the two callables the
// layout calls out to: the option-tag handler and the icon lookup.
#pragma once

#include "talk/CADVRect.hpp"

#include <cstdint>
#include <functional>
#include <optional>

class CSpriteSheet;

// Applies an option tag: (tag name, attribute text, current flags, current colour, current size,
// out flags, out colour, out size); it sets the outputs the tag changes.
using TextOptionHandler =
    std::function<void(const char* name, const char* attribute, std::uint16_t flags, std::uint32_t colour,
                       std::uint32_t size, std::optional<std::uint16_t>& outFlags,
                       std::optional<std::uint32_t>& outColour, std::optional<std::uint32_t>& outSize)>;

// Resolves an icon name into an image of the image layer (may be null), its source rectangle and
// its colour.
using IconLookup = std::function<CSpriteSheet*(const char* name, CADVRect& source, std::uint32_t& colour)>;

struct stMessageSetting
{
    int FontSize = 30;
    int RubySize = 13;
    std::uint16_t TextFlags = 0; // bit 15: condensed spacing (the tume tag)
    std::uint16_t RubyFlags = 0;
    std::uint32_t TextColour = 0xFFFFFFFFu;
    std::uint32_t RubyColour = 0; // handed to the font layer for readings; nothing sets it
    TextOptionHandler OptionHandler;
    IconLookup IconLookupFunction;
    int RubySpacing = 0;    // added after each ruby character
    int LetterSpacing = 0;  // added after each text character
    int LineGap = 0;        // added to the line height
    int PauseExtra = 0;     // added after the last of a run of pause characters
    int CharacterWait = 4;  // frames
    int PunctuationWait = 20;
    int AfterMessageWait = 120;
    int VoiceMargin = 15;
    std::uint8_t AutoFlag = 0;
};
