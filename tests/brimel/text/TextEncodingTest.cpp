// UTF-8 lengths and decoding, surrogate pairs, the code-page selectors and code page 932.
#include "brimel/EngineState.hpp"
#include "brimel/text/CodePage.hpp"
#include "brimel/text/Utf.hpp"

#include <algorithm>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

using namespace Brimel;

struct Utf8Case
{
    const char* what;
    std::string bytes;
    int length;
    bool decodes;
    char16_t value;
};

const Utf8Case kUtf8Cases[] = {
    {"hiragana a", "\xE3\x81\x82", 3, true, 0x3042},
    {"overlong E0 80 80", "\xE0\x80\x80", 0, false, 0},
    {"surrogate in UTF-8", "\xED\xA0\x80", 0, false, 0},
    {"four bytes keep the low 16 bits", "\xF0\x9F\x98\x80", 4, true, 0xF600},
    {"two bytes", "\xC3\xA9", 2, true, 0xE9},
    {"cut off before an ASCII byte", "\xE3\x81" "A", 2, false, 0},
    {"cut off at the end of the buffer", "\xE3\x81", 2, false, 0},
    {"lead alone at the end", "\xE3", 1, false, 0},
    {"E0 at the end counts its missing byte as the terminator", "\xE0", 0, false, 0},
    {"ASCII", "A", 1, true, 'A'},
    {"NUL", std::string(1, '\0'), 0, true, 0},
    {"continuation byte alone", "\x80", 1, false, 0},
    {"C1 lead (overlong)", "\xC1\xBF", 1, false, 0},
    {"F4 90 (above U+10FFFF)", "\xF4\x90\x80\x80", 0, false, 0},
    {"F5 lead", "\xF5\x80\x80\x80", 0, false, 0},
    {"F0 with too few continuations", "\xF0\x9F\x98" "x", 3, false, 0},
    {"U+FFFF", "\xEF\xBF\xBF", 3, true, 0xFFFF},
};

TEST(TextEncodingTest, Utf8LengthAndDecode)
{
    for (const Utf8Case& c : kUtf8Cases) {
        const char* p = c.bytes.data();
        const char* end = p + c.bytes.size();
        EXPECT_EQ(GetUtf8SequenceLength(p, end), c.length) << c.what;
        char16_t value = 0x1234;
        EXPECT_EQ(DecodeUtf8(p, end, value), c.decodes) << c.what;
        if (c.decodes)
            EXPECT_EQ(value, c.value) << c.what;
        else
            EXPECT_EQ(value, 0x1234) << c.what << ": failure leaves the output alone";
    }
    // The end bound is honoured even when the byte after it would complete the character.
    const char full[] = "\xE3\x81\x82";
    char16_t value = 0;
    EXPECT_FALSE(DecodeUtf8(full, full + 2, value));
    EXPECT_EQ(GetUtf8SequenceLength(full, full + 2), 2);
    EXPECT_EQ(GetUtf8SequenceLength(full, full), 0);
}

TEST(TextEncodingTest, SurrogatePairs)
{
    struct Case
    {
        std::u16string units;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {u"\xD83D\xDE00", 0x1F600},
        {std::u16string(1, char16_t(0xDC00)), 0xDC00},
        {std::u16string(1, char16_t(0xD83D)), 0xD83D},                       // high surrogate at the end
        {std::u16string {char16_t(0xD83D), u'A'}, 0xD83D},                   // followed by no low surrogate
        {std::u16string {char16_t(0xD83D), char16_t(0xD83D)}, 0xD83D},       // followed by another high one
        {std::u16string {char16_t(0xDBFF), char16_t(0xDFFF)}, 0x10FFFF},
        {u"A", 'A'},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DecodeUtf16SurrogatePair(c.units.data(), c.units.data() + c.units.size()), c.expected);
    EXPECT_EQ(DecodeUtf16SurrogatePair(nullptr, nullptr), 0u);
}

TEST(TextEncodingTest, WholeStringConversions)
{
    EXPECT_EQ(Utf8ToUtf16("a\xE3\x81\x82\xF0\x9F\x98\x80"), (std::u16string {u'a', 0x3042, 0xD83D, 0xDE00}));
    EXPECT_EQ(Utf8ToUtf16("a\xE3\x81" "b\xFF"), (std::u16string {u'a', 0xFFFD, 0xFFFD, u'b', 0xFFFD}));
    EXPECT_EQ(Utf16ToUtf8(std::u16string {u'a', 0x3042, 0xD83D, 0xDE00}), "a\xE3\x81\x82\xF0\x9F\x98\x80");
    EXPECT_EQ(Utf16ToUtf8(std::u16string {char16_t(0xDE00), u'x'}), "\xEF\xBF\xBDx");
    EXPECT_EQ(Utf16ToCodePoints(std::u16string {0xD83D, 0xDE00, u'z'}), (std::u32string {0x1F600, U'z'}));
}

class CodePageTest : public ::testing::Test
{
protected:
    void SetUp() override { ResetEngineState(); }
    void TearDown() override { ResetEngineState(); }
};

TEST_F(CodePageTest, SelectorTable)
{
    SetCodePageSelectors(2, 6);
    const int expected[] = {932, 1200, 932, 936, 949, 950, 1200, 1201, 32765, 65001, 32766, 32767, 0, 0};
    for (int selector = 0; selector < 14; ++selector)
        EXPECT_EQ(GetCodePage(selector), expected[selector]) << selector;
    EXPECT_EQ(GetCodePage(-1), 0);

    // Selectors that point at the selectors again end after one step instead of recursing.
    SetCodePageSelectors(1, 0);
    EXPECT_EQ(GetCodePage(0), 0);
    EXPECT_EQ(GetCodePage(1), 0);
    SetCodePageSelectors(0, 1);
    EXPECT_EQ(GetCodePage(0), 0);
    EXPECT_EQ(GetCodePage(1), 0);
    EXPECT_EQ(ConvertToWideString("abc"), u"");
}

TEST_F(CodePageTest, CodePage932ToWideString)
{
    SetCodePageSelectors(2, 6);
    struct Case
    {
        const char* what;
        std::string bytes;
        std::u16string expected;
    };
    const Case cases[] = {
        {"hiragana a", "\x82\xA0", u"\x3042"},
        {"half-width katakana", "\xB1", u"\xFF71"},
        {"0x5C stays a backslash", "\x5C", u"\\"},
        {"0x7E stays a tilde", "\x7E", u"~"},
        {"vendor extension: circled one", "\x87\x40", u"\x2460"},
        {"mixed", "A\x93\xFA\x96\x7B" "b", u"A\x65E5\x672C" "b"},
        {"empty", "", u""},
        {"stops at a NUL", std::string("ab\0cd", 5), u"ab"},
        {"invalid lead byte", "a\xFF" "b", u"a\xFFFD" "b"},
        {"cut-off double byte", "a\x82", u"a\xFFFD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ConvertToWideString(c.bytes), c.expected) << c.what;
    EXPECT_EQ(Cp932ToUtf16("\x82\xA0\x5C"), u"\x3042\\");
    EXPECT_EQ(Cp932ToUtf8("\x82\xA0"), "\xE3\x81\x82");
}

// Conversions reuse what earlier ones set up: a cut-off or invalid text, or another pair of
// encodings, in between must change nothing, on this thread or another.
TEST_F(CodePageTest, EachConversionStartsAfresh)
{
    SetCodePageSelectors(2, 6);
    const std::string texts[] = {"a\x82", "\x82\xA0", "a\xFF" "b", "\xB1\x87\x40", "", "\x82", "A\x93\xFA\x96\x7B"};
    const auto convertAll = [&texts](bool reversed) {
        std::vector<std::string> results;
        for (std::size_t k = 0; k < std::size(texts); ++k) {
            const std::string& text = texts[reversed ? std::size(texts) - 1 - k : k];
            const std::u16string wide = ConvertToWideString(text);
            results.push_back(std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * 2) + "|"
                              + Cp932ToUtf8(text) + "|"
                              + ConvertStringCharCodeFormat(kCodePageShiftJis, text, kCodePageUtf16Le));
            // Leave every descriptor in the middle of something.
            Cp932ToUtf8("\x82");
            ConvertStringCharCodeFormat(kCodePageUtf16Le, "\x42", kCodePageShiftJis);
        }
        if (reversed)
            std::reverse(results.begin(), results.end());
        return results;
    };
    const std::vector<std::string> first = convertAll(false);
    EXPECT_EQ(first[0].substr(0, 4), std::string("a\0\xFD\xFF", 4));
    EXPECT_EQ(convertAll(true), first);
    std::vector<std::string> elsewhere;
    std::thread([&] {
        SetCodePageSelectors(2, 6);
        elsewhere = convertAll(true);
    }).join();
    EXPECT_EQ(elsewhere, first);
}

TEST_F(CodePageTest, LongTextsNeedNoFixedBuffer)
{
    SetCodePageSelectors(2, 6);
    std::string text;
    for (int i = 0; i < 5000; ++i)
        text += "\x82\xA0";
    const std::u16string wide = ConvertToWideString(text);
    ASSERT_EQ(wide.size(), 5000u);
    EXPECT_EQ(wide.back(), 0x3042);
    EXPECT_EQ(ConvertStringCharCodeFormat(kCodePageUtf16Le, std::string("\x42\x30", 2), kCodePageShiftJis), "\x82\xA0");
    EXPECT_EQ(ConvertStringCharCodeFormat(12345, "abc", kCodePageUtf8), "");
}

} // namespace
