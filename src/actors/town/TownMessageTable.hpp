// What the town figures say: the base rows by figure id, the rows chosen by a group's talk
// counter, the two rows built round a button glyph, each id's message count and the talk counter
// each id advances. Data and lookups only; which row a figure shows and when is the figure's.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

// A message never grows past the figure's text buffer.
inline constexpr std::size_t kTownMessageCapacity = 400;

// A row keyed by figure id. An empty text is a row all the same: it empties the balloon.
struct TownMessageRow
{
    std::int32_t id;
    const char16_t* japanese;
    const char16_t* english;
};

// A row keyed by a group of ids and a value of the group's talk counter. glyphRow >= 0: the
// texts are built from that row of kTownGlyphMessages (and the two texts here are null).
struct TownCounterMessageRow
{
    std::int32_t firstId;
    std::int32_t lastId;
    std::int32_t counter;
    std::int32_t value;
    const char16_t* japanese;
    const char16_t* english;
    std::int32_t glyphRow = -1;
};

// Which button picture a glyph row shows: the keyboard's while the keyboard is in use (counted
// as exactly 1, or as any non-zero value), else the pad's.
enum class GlyphRule : int
{
    KeyboardIsOne,
    KeyboardNonZero,
};

// A message whose text runs "before" + glyph + "after" in each language.
struct TownGlyphMessageRow
{
    GlyphRule rule;
    char16_t keyboardGlyph;
    char16_t padGlyph;
    const char16_t* japaneseBefore;
    const char16_t* japaneseAfter;
    const char16_t* englishBefore;
    const char16_t* englishAfter;
};

// A value for a run of figure ids.
struct TownIdRangeRow
{
    std::int32_t firstId;
    std::int32_t lastId;
    std::int32_t value;
};

// The talk counter (index into SaveData::TalkCounters of the slot) each group of ids advances;
// ids 70-79 and 110-119 share counter 10, ids 100-109 and 140-149 counter 13.
inline constexpr std::array<TownIdRangeRow, 16> kTalkCounterOfIds {{
    {0, 9, 1},
    {10, 19, 2},
    {20, 29, 3},
    {30, 39, 4},
    {40, 49, 5},
    {50, 59, 6},
    {60, 69, 7},
    {70, 79, 10},
    {80, 89, 8},
    {90, 99, 9},
    {100, 109, 13},
    {110, 119, 10},
    {120, 129, 11},
    {130, 139, 12},
    {140, 149, 13},
    {170, 179, 14},
}};

// How many counter messages a figure of the id has: a counter pushed past the count of the figure
// that closed starts its cycle again.
inline constexpr std::array<TownIdRangeRow, 17> kMessageCounts {{
    {0, 1, 8},
    {2, 3, 9},
    {4, 4, 11},
    {10, 11, 7},
    {12, 13, 9},
    {14, 14, 11},
    {20, 21, 5},
    {22, 23, 7},
    {24, 24, 8},
    {30, 33, 7},
    {34, 34, 10},
    {40, 43, 6},
    {44, 44, 7},
    {50, 51, 8},
    {52, 53, 11},
    {54, 54, 12},
    {60, 64, 3},
}};

inline constexpr std::size_t kTownBaseMessageCount = 76;
inline constexpr std::size_t kTownCounterMessageCount = 66;
extern const std::array<TownMessageRow, kTownBaseMessageCount> kTownBaseMessages;
extern const std::array<TownCounterMessageRow, kTownCounterMessageCount> kTownCounterMessages;
extern const std::array<TownGlyphMessageRow, 2> kTownGlyphMessages;

// The talk counter of an id; 0 for an id without one.
std::int32_t TalkCounterOf(std::int32_t id);
// The message count of an id; 0 for an id without counter messages.
std::int32_t MessageCountOf(std::int32_t id);
// The base row of an id, or null.
const TownMessageRow* FindBaseMessage(std::int32_t id);
// The counter row of the id's group for a counter value, or null (value 0 never has one).
const TownCounterMessageRow* FindCounterMessage(std::int32_t id, std::int32_t value);
// A row's text in one language (Japanese when japanese is set), cut to the buffer's capacity.
std::u16string TownMessageText(const TownMessageRow& row, bool japanese);
// keyboardInUse picks the glyph of a glyph row (cInputFunc::KeyboardInUse).
std::u16string TownMessageText(const TownCounterMessageRow& row, bool japanese, int keyboardInUse);
