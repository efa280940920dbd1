/*
 * Lays out and measures a plain-text run one UTF-8 character at a time through the font layer.
 * Both passes save the font, switch to the text or ruby font from the settings, and restore the
 * saved font through SavedFont on return, so callers find their font unchanged. LayoutRun moves a
 * pen across the characters, breaks lines at newlines and at the wrap edge, and hands each
 * character's draw object to the callback. MeasureRun sizes only the last line of the run.
 */
#include "talk/TextMessageStructure.hpp"

#include "app/AppGlobals.hpp"
#include "brimel/text/Utf.hpp"
#include "talk/DrawFunctionLayer.hpp"
#include "talk/DrawObjectFactory.hpp"
#include "talk/IFontPhysicalLayer.hpp"
#include "talk/stMessageSetting.hpp"

#include <string_view>

namespace {

// The run's font: its size from the settings; flag bits 0xF000 (condensed) carry over from
// the font in use, the low twelve bits come from the settings.
void SelectRunFont(IFontPhysicalLayer& font, eMessageType type, const stMessageSetting& settings)
{
    const bool ruby = type == eMessageType::Ruby;
    const int size = ruby ? settings.RubySize : settings.FontSize;
    const std::uint16_t flags = ruby ? settings.RubyFlags : settings.TextFlags;
    font.SetFont(static_cast<std::uint16_t>(size),
                 static_cast<std::uint16_t>((font.GetFlags() & 0xF000u) | (flags & 0x0FFFu)));
}

// Captures the size, flags and colour on construction and puts them back in the destructor, so the
// caller's font is restored on any exit from a run.
struct SavedFont
{
    explicit SavedFont(IFontPhysicalLayer& f) : font(f), size(f.GetSize()), flags(f.GetFlags()), colour(f.GetColor())
    {
    }
    ~SavedFont()
    {
        font.SetFont(size, flags);
        font.SetColor(colour);
    }
    IFontPhysicalLayer& font;
    std::uint16_t size;
    std::uint16_t flags;
    std::uint32_t colour;
};

bool IsLayoutPause(const char* p, const char* end)
{
    char16_t code = 0;
    // Decodes the single character at p; the end of the text or a sequence that cannot be decoded
    // counts as no pause.
    return p < end && Brimel::DecodeUtf8(p, end, code) && g_PunctuationSetOne.find(code) != std::u16string::npos;
}

} // namespace

void TextMessageStructure::LayoutRun(eMessageType type, const stMessageSetting& settings, DrawFunctionLayer& context,
                                     float* lineStartX, CADVPoint* pen, int lineHeight,
                                     const MessageLayoutCallback& callback, const CADVRect* wrap,
                                     CADVPoint* outPen) const
{
    IFontPhysicalLayer& font = context.FontLayer();
    const SavedFont saved(font);
    SelectRunFont(font, type, settings);
    const int spacing = type == eMessageType::Ruby ? settings.RubySpacing : settings.LetterSpacing;

    float x = pen->Px;
    float y = pen->Py;
    const char* p = m_Text.data();
    const char* const end = p + m_Text.size();
    while (p < end) {
        const int length = Brimel::GetUtf8SequenceLength(p, end);
        // An invalid or truncated UTF-8 sequence ends the run, and the pen is still written out at
        // the position reached.
        if (length <= 0)
            break;
        if (length == 1 && *p == '\n') {
            x = *lineStartX;
            y += static_cast<float>(lineHeight);
            p += 1;
            continue;
        }
        const std::string_view bytes(p, static_cast<std::size_t>(length));
        int width = 0;
        int height = 0;
        font.MeasureChar(bytes, width, height);
        const char* next = p + length;
        // Only the last pause character of a run is widened. For two pause characters followed by
        // a letter, the first sees a pause next and gets nothing, while the second sees the letter
        // and gets PauseExtra.
        if (IsLayoutPause(p, end) && !IsLayoutPause(next, end))
            width += settings.PauseExtra;
        // The test uses the widened width, so a character that would cross the wrap rectangle's
        // right edge moves to the line start before it is placed.
        if (wrap && x + static_cast<float>(width) > wrap->p.Px + wrap->Sx) {
            x = *lineStartX;
            y += static_cast<float>(lineHeight);
            *outPen = CADVPoint(x, y);
        }
        if (callback) {
            std::shared_ptr<IDrawObject> piece = CreateTextDrawObject(CADVPoint(x, y), bytes);
            callback(type, p, static_cast<std::size_t>(length), piece);
        }
        // Spacing follows every character, including the last one; MeasureRun adds it only between
        // characters.
        x += static_cast<float>(width + spacing);
        p = next;
    }
    *outPen = CADVPoint(x, y);
}

void TextMessageStructure::MeasureRun(eMessageType type, const stMessageSetting& settings, DrawFunctionLayer& context,
                                      float* lineStartX, CADVPoint* pen, int lineHeight, CADVRect& box) const
{
    IFontPhysicalLayer& font = context.FontLayer();
    const SavedFont saved(font);
    SelectRunFont(font, type, settings);
    const int spacing = type == eMessageType::Ruby ? settings.RubySpacing : settings.LetterSpacing;

    std::size_t lines = 0;
    std::size_t lastLineStart = 0;
    // Only the part after the last newline is measured. For "ab\ncd" with pen y 50 and line height
    // 32, lines is 1, so the box starts at *lineStartX and y 82 and spans the widths of c and d
    // plus one spacing.
    for (std::size_t i = 0; i < m_Text.size(); ++i)
        if (m_Text[i] == '\n') {
            ++lines;
            lastLineStart = i + 1;
        }
    const float x = lines > 0 ? *lineStartX : pen->Px;
    const float y = pen->Py + static_cast<float>(lineHeight) * static_cast<float>(lines);
    long long width = 0;
    int characters = 0;
    const char* p = m_Text.data() + lastLineStart;
    const char* const end = m_Text.data() + m_Text.size();
    while (p < end) {
        const int length = Brimel::GetUtf8SequenceLength(p, end);
        if (length <= 0)
            break;
        int advance = 0;
        int height = 0;
        font.MeasureChar(std::string_view(p, static_cast<std::size_t>(length)), advance, height);
        width += advance;
        ++characters;
        p += length;
    }
    if (characters > 1)
        width += static_cast<long long>(spacing) * (characters - 1);
    // The box height is the font's size, not the line height.
    box = CADVRect(x, y, static_cast<float>(width), static_cast<float>(font.GetSize()));
}

void TextMessageStructure::Measure(const stMessageSetting& settings, DrawFunctionLayer& context, float* lineStartX,
                                   CADVPoint* pen, int lineHeight, CADVRect& box)
{
    MeasureRun(eMessageType::Text, settings, context, lineStartX, pen, lineHeight, box);
}

void TextMessageStructure::Layout(const stMessageSetting& settings, DrawFunctionLayer& context, float* lineStartX,
                                  CADVPoint* pen, int lineHeight, const MessageLayoutCallback& callback,
                                  const CADVRect* wrap, CADVPoint* outPen)
{
    LayoutRun(eMessageType::Text, settings, context, lineStartX, pen, lineHeight, callback, wrap, outPen);
}
