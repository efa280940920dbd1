// Fuzzes talk mark-up: arbitrary text is parsed and, when it parses, laid out as a revealed
// message or as a plain text into a drawing context whose font layer only records, then stepped
// and drawn. The first bytes pick the layout's spacings and wrap width, so wrapping, pauses and
// negative spacings are all reached, and the top bit of the second which of the two layouts.
// Parse errors are the only exceptions allowed.
#include "talk/ApplyTextOption.hpp"
#include "talk/ADVManager.hpp"
#include "talk/DrawFunctionLayer.hpp"
#include "talk/IDrawPhysicalLayer.hpp"
#include "talk/IFontPhysicalLayer.hpp"
#include "talk/MarkupParser.hpp"
#include "talk/MessageBuilders.hpp"
#include "talk/stMessageSetting.hpp"

#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

class RecordingImages final : public IDrawPhysicalLayer
{
public:
    CSpriteSheet* CreateScreenImage(int, int) override { return nullptr; }
    CSpriteSheet* LoadImage(const std::u16string&) override { return nullptr; }
    void FreeImage(CSpriteSheet*) override {}
    void DrawImage(const CSpriteSheet*, const CADVRect&, int, const CADVRect&, std::uint32_t, bool) override { ++draws; }
    void DrawImageAt(const CSpriteSheet*, float, float, int, const CADVRect&, std::uint32_t, bool) override { ++draws; }
    void DrawImageRotated(const CSpriteSheet*, const CADVRect&, int, const CADVRect&, std::uint32_t, double,
                          bool) override
    {
        ++draws;
    }
    void DrawImageRotatedAt(const CSpriteSheet*, float, float, int, const CADVRect&, std::uint32_t, double,
                            bool) override
    {
        ++draws;
    }
    int draws = 0;
};

// ASCII half the size wide, everything else the size; every size is available.
class RecordingFonts final : public IFontPhysicalLayer
{
public:
    void BeginObject() override {}
    void EndObject() override {}
    void FinishObject() override {}
    bool DrawChar(std::string_view text, float, float, int, std::uint32_t) override { return !text.empty(); }
    bool MeasureChar(std::string_view text, int& advance, int& height) override
    {
        advance = !text.empty() && static_cast<unsigned char>(text[0]) < 0x80 ? size / 2 : size;
        height = size;
        return !text.empty();
    }
    bool SetFont(std::uint16_t s, std::uint16_t f) override
    {
        size = s;
        flags = f;
        return true;
    }
    bool SetColor(std::uint32_t c) override
    {
        colour = c;
        return true;
    }
    std::uint16_t GetSize() const override { return size; }
    std::uint16_t GetFlags() const override { return flags; }
    std::uint32_t GetColor() const override { return colour; }

    std::uint16_t size = 36;
    std::uint16_t flags = 0;
    std::uint32_t colour = 0xFFFFFFFFu;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4)
        return 0;
    stMessageSetting settings;
    ADVManager::FillMessageSetting(settings);
    settings.LetterSpacing = static_cast<std::int8_t>(data[0]) / 8;
    settings.PauseExtra = data[1] % 16;
    settings.LineGap = static_cast<std::int8_t>(data[2]) / 16;
    const CADVRect wrap(0, 0, static_cast<float>(data[3]) * 8.0f, 150);
    const CADVRect* wrapOrNone = data[3] == 0 ? nullptr : &wrap;
    // The fuzzer's own buffer, not a copy: it ends exactly where the input does, so a read past
    // the text's end is caught, and a copy cost an allocation a run.
    const std::string_view text(reinterpret_cast<const char*>(data + 4), size - 4);

    // One context for every run, emptied after each: making its layers and lists afresh cost
    // more than the layout of a short message.
    static const auto images = std::make_shared<RecordingImages>();
    static const auto fonts = std::make_shared<RecordingFonts>();
    static DrawFunctionLayer context(images, fonts);
    *fonts = RecordingFonts {};
    // Each input is laid out one way only. The two builders share the parse and the layout of
    // every run of text, so laying each input out both ways spent half of every run on paths
    // the other had just taken; the flag bit lets the fuzzer reach each builder's own part.
    const bool plain = (data[1] & 0x80) != 0;
    try {
        std::shared_ptr<SentStringDrawObject> message;
        if (plain) {
            CADVRect box;
            context.Put(-12, BuildStringDrawObject(context, text, CADVPoint(0, 0), settings, wrapOrNone, box));
        } else {
            message = BuildMessageDrawObject(context, settings, CADVPoint(463, 815), text, 30, 0xFF000000, wrapOrNone);
            if (message->RevealCounter() < 30)
                std::abort(); // at least the voice frames
            context.Put(1, message);
        }
        // Laying out leaves the font layer as it was.
        if (fonts->size != 36 || fonts->flags != 0 || fonts->colour != 0xFFFFFFFFu)
            std::abort();
        for (int frame = 0; frame < 3; ++frame)
            context.StepObjects(frame == 2);
        // Drawing takes the same path whatever frame the objects are at, so once is enough.
        context.DrawObjects();
        if (message && message->RevealCounter() != 0)
            std::abort(); // finished
    } catch (const MarkupParseError&) {
        // Not mark-up: the builders make nothing.
    }
    context.Clear();
    return 0;
}
