// Text costs that recur every drawn frame or at each start: queuing a line of text with icons
// through a font, measuring it, and parsing a font file the size of the generated ones.
#include "brimel/font/CFontSprite2D.hpp"
#include "brimel/sprite/DrawQueue.hpp"
#include "common/JqvWriter.hpp"

#include <benchmark/benchmark.h>

namespace {

// A 30-pixel font with ASCII and the kana blocks, about the glyph count of the generated fonts.
std::string FontBytes()
{
    toolkit::JqvFont font;
    font.size = 30;
    font.pageCount = 1;
    auto add = [&font](std::uint32_t first, std::uint32_t last, int width) {
        for (std::uint32_t cp = first; cp <= last; ++cp) {
            toolkit::JqvGlyph g;
            g.codePoint = cp;
            g.page = 0;
            g.advance = static_cast<std::int8_t>(width);
            g.left = static_cast<std::int16_t>((cp * 31) % 990);
            g.right = static_cast<std::int16_t>(g.left + width);
            g.bottom = 30;
            font.glyphs.push_back(g);
        }
    };
    add(0x21, 0x7E, 15);
    add(0xA1, 0xFF, 15);
    add(0x3000, 0x30FF, 30);
    add(0xFF01, 0xFF9F, 30);
    return toolkit::EncodeJqv(font);
}

// A parsed font whose page pretends to be loaded, so that drawing queues commands; the handle
// is dropped again before the font goes, as nothing was ever loaded.
struct DrawableFont
{
    DrawableFont()
    {
        const std::string bytes = FontBytes();
        font.ParseSheetTable("bench.jqv", reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), nullptr,
                             nullptr);
        font.Page(0).drawHandles = {1};
    }
    ~DrawableFont() { font.Page(0).drawHandles.clear(); }

    Brimel::CFontSprite2D font;
};

const std::u16string kLine = u"ステージ 3-2 クリア！ Time 01:23.45  Coins 120/150";

void BM_FontDrawStringQueuesALine(benchmark::State& state)
{
    DrawableFont drawable;
    Brimel::CFontSprite2D& font = drawable.font;
    ReserveDrawQueue(1000);
    for (auto _ : state) {
        ClearDrawQueue();
        font.DrawString(kLine, 16.0f, 40, 100, 0xFFFFFFFF);
        benchmark::DoNotOptimize(g_DrawQueue.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kLine.size()));
    ClearDrawQueue();
}
BENCHMARK(BM_FontDrawStringQueuesALine);

void BM_FontMeasureStringProportional(benchmark::State& state)
{
    DrawableFont drawable;
    const Brimel::CFontSprite2D& font = drawable.font;
    for (auto _ : state) {
        int x = 0, y = 0;
        font.MeasureStringProportional(x, y, kLine, 0, 0);
        benchmark::DoNotOptimize(x);
    }
}
BENCHMARK(BM_FontMeasureStringProportional);

void BM_FontParseGlyphTable(benchmark::State& state)
{
    const std::string bytes = FontBytes();
    for (auto _ : state) {
        Brimel::CFontSprite2D font;
        font.ParseSheetTable("bench.jqv", reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), nullptr,
                             nullptr);
        benchmark::DoNotOptimize(font.EntryCount());
    }
}
BENCHMARK(BM_FontParseGlyphTable);

} // namespace
