/*
 * Turns talk mark-up into a draw object in three steps: parse the text into nodes, make the object
 * with room reserved for the most pieces the layout can add, then lay the nodes out into it. The
 * message builder passes its voice frames and colour on to the layout. The string builder lays out
 * in opaque white and hands back the box that the layout returns.
 */
#include "talk/MessageBuilders.hpp"

#include "talk/ADV_allocator.hpp"
#include "talk/MarkupParser.hpp"

std::size_t LaidOutPiecesAtMost(std::string_view text)
{
    // A piece per byte at most (every character, reading and icon takes at least one), and the
    // font commands laid out before and after the text.
    return text.size() + 2;
}

std::shared_ptr<SentStringDrawObject> BuildMessageDrawObject(DrawFunctionLayer& context,
                                                             const stMessageSetting& settings,
                                                             const CADVPoint& position, std::string_view text,
                                                             int voiceFrames, std::uint32_t colour,
                                                             const CADVRect* wrap)
{
    // Parsed before the object is made, so malformed mark-up throws before anything is built.
    const MessageNodes nodes = ParseMessageMarkup(text);
    auto message = MakeADVShared<SentStringDrawObject>(position, &settings);
    message->ReserveChildren(LaidOutPiecesAtMost(text));
    message->LayoutMessage(nodes, context, colour, voiceFrames, wrap);
    return message;
}

std::shared_ptr<StringDrawObject> BuildStringDrawObject(DrawFunctionLayer& context, std::string_view text,
                                                        const CADVPoint& position, const stMessageSetting& settings,
                                                        const CADVRect* wrap, CADVRect& box)
{
    const MessageNodes nodes = ParseMessageMarkup(text);
    auto string = MakeADVShared<StringDrawObject>(position);
    string->ReserveChildren(LaidOutPiecesAtMost(text));
    // box is written only once the layout has returned.
    box = string->LayoutMessage(nodes, context, 0xFFFFFFFFu, settings, wrap);
    return string;
}
