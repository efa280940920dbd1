// The town's message table: the rows keyed exactly as the figures look them up (76 base rows,
// 66 counter rows), the empty rows, the Japanese-only rows, the fixed texts word for word, the
// two glyph rows, every row within the figure's 400-unit buffer, and every character of both
// languages drawable by font 0 of the generated data (a glyph, or a button picture).
#include "TownTestFixture.hpp"

#include "actors/town/TownMessageTable.hpp"
#include "brimel/font/FontTable.hpp"

#include <set>
#include <string>
#include <vector>

namespace {

// Expands inclusive id runs in order: {{0, 4}, {10, 14}} gives 0 to 4 then 10 to 14, and a run
// whose first exceeds its last adds nothing.
std::vector<std::int32_t> Ids(std::initializer_list<std::pair<std::int32_t, std::int32_t>> runs)
{
    std::vector<std::int32_t> out;
    for (const auto& [first, last] : runs)
        for (std::int32_t id = first; id <= last; ++id)
            out.push_back(id);
    return out;
}

// Every text of the table in both languages, the glyph rows built for keyboard and pad.
std::vector<std::u16string> AllTexts()
{
    // Each base row gives two texts (Japanese, English) and each counter row four (each language
    // with keyboard 0 and 1), so 76 base and 66 counter rows make 416 texts.
    std::vector<std::u16string> texts;
    for (const TownMessageRow& row : kTownBaseMessages)
        for (const bool japanese : {true, false})
            texts.push_back(TownMessageText(row, japanese));
    for (const TownCounterMessageRow& row : kTownCounterMessages)
        for (const bool japanese : {true, false})
            for (const int keyboard : {0, 1})
                texts.push_back(TownMessageText(row, japanese, keyboard));
    return texts;
}

TEST(TownMessageTableTest, RowsAreKeyedAsTheFiguresLookThemUp)
{
    std::vector<std::int32_t> base;
    for (const TownMessageRow& row : kTownBaseMessages)
        base.push_back(row.id);
    // The runs add up to the 76 base rows: nine runs of five, three of three, one of two, two more
    // of five and one of ten.
    EXPECT_EQ(base, Ids({{0, 4}, {10, 14}, {20, 24}, {30, 34}, {40, 44}, {50, 54}, {60, 64}, {80, 84}, {90, 94},
                         {102, 104}, {112, 114}, {122, 124}, {133, 134}, {170, 174}, {500, 504}, {510, 519}}));

    // One talk group: the first of the five ids its rows cover, the talk counter it reads, and how
    // many counter values from 1 have a row.
    struct Group
    {
        std::int32_t firstId;
        std::int32_t counter;
        std::int32_t values;
    };
    constexpr std::array<Group, 7> kGroups {{{0, 1, 11}, {10, 2, 11}, {20, 3, 8}, {30, 4, 10}, {40, 5, 7}, {50, 6, 12}, {60, 7, 7}}};
    // Walks the counter table in storage order, so the rows must be sorted by group and then by
    // value; reaching exactly the table's size proves there are no extra rows.
    std::size_t next = 0;
    for (const Group& g : kGroups)
        for (std::int32_t value = 1; value <= g.values; ++value, ++next) {
            ASSERT_LT(next, kTownCounterMessages.size());
            const TownCounterMessageRow& row = kTownCounterMessages[next];
            EXPECT_EQ(std::make_tuple(row.firstId, row.lastId, row.counter, row.value),
                      std::make_tuple(g.firstId, g.firstId + 4, g.counter, value));
            // Looking up the middle id firstId + 2 shows that a row serves its whole span firstId
            // to firstId + 4, not only the first id.
            EXPECT_EQ(FindCounterMessage(g.firstId + 2, value), &row);
        }
    EXPECT_EQ(next, kTownCounterMessages.size());
    // Counter values start at 1, so value 0 finds no row.
    EXPECT_EQ(FindCounterMessage(0, 0), nullptr);
    EXPECT_EQ(FindCounterMessage(5, 1), nullptr); // ids 5-9 count, but have no rows

    // The counters and the counts.
    for (const auto& [id, k] : {std::pair {0, 1}, {19, 2}, {29, 3}, {35, 4}, {49, 5}, {50, 6}, {69, 7}, {70, 10}, {85, 8},
                                {99, 9}, {100, 13}, {115, 10}, {129, 11}, {130, 12}, {149, 13}, {175, 14}, {150, 0},
                                {169, 0}, {180, 0}, {-1, 0}, {500, 0}})
        EXPECT_EQ(TalkCounterOf(id), k) << id;
    // Pairs of id and MessageCountOf; ids outside any counted group (5, 65, 80) give 0.
    for (const auto& [id, n] : {std::pair {0, 8}, {1, 8}, {2, 9}, {3, 9}, {4, 11}, {5, 0}, {10, 7}, {12, 9}, {14, 11},
                                {20, 5}, {22, 7}, {24, 8}, {33, 7}, {34, 10}, {43, 6}, {44, 7}, {51, 8}, {53, 11},
                                {54, 12}, {60, 3}, {64, 3}, {65, 0}, {80, 0}})
        EXPECT_EQ(MessageCountOf(id), n) << id;
}

TEST(TownMessageTableTest, FixedTextsEmptyRowsAndJapaneseOnlyRows)
{
    struct Quoted
    {
        std::int32_t id;
        const char16_t* japanese;
        const char16_t* english;
    };
    // Compared word for word, so trailing spaces, full-width spaces and doubled line breaks are
    // part of each expected text.
    const std::array<Quoted, 8> kQuoted {{
        {0, u"この先にあるいせきがダンジョンになっちゃったー！ \nって町のみんなはおおさわぎ。 　きになる？ \nわたしもきになる。 ",
         u"The ruins past here turned into a dungeon!\nThat's what everyone in town is talking \nabout, anyway. Are you curious?\nYeah, I am too."},
        {80, u"にゃー", u"Meow!"},
        {174, u"綺麗な像が祀られている。 ", u"It's a gorgeous statue."},
        {500, u"※注意※\n\nこの先　望みの塔", u"Warning!\n\nTower of Desires Ahead.\n\n"},
        {501, u"※注意※\n\nこの先　商人の隠れ屋敷", u"Warning!\n\nMerchant's Hidden Mansions Ahead."},
        {502, u"※注意※\n\nこの先　運命の岐路", u"Warning!\n\nCrossroads of Fate Ahead."},
        {510, u"攻撃こそ最大の防御\n次からの４フロア\n武器だけ出現します",
         u"A good offense is the best defense.\nFor the next 4 floors,\nonly weapons will appear."},
        {519, u"熱い戦いがしたいですか？ \n次からの４フロア\nモンスターがたくさん出現します",
         u"Want an even fiercer battle?\nFor the next 4 floors,\nmonsters will appear in greater quantities."},
    }};
    for (const Quoted& q : kQuoted) {
        const TownMessageRow* row = FindBaseMessage(q.id);
        ASSERT_NE(row, nullptr) << q.id;
        EXPECT_EQ(TownMessageText(*row, true), q.japanese) << q.id;
        EXPECT_EQ(TownMessageText(*row, false), q.english) << q.id;
    }

    // These rows exist, since FindBaseMessage must not return null here, but hold no text in
    // either language.
    for (const std::int32_t id : {40, 50, 60, 503, 504}) {
        EXPECT_EQ(TownMessageText(*FindBaseMessage(id), true), u"") << id;
        EXPECT_EQ(TownMessageText(*FindBaseMessage(id), false), u"") << id;
    }
    // The hermit's later ids speak only in Japanese.
    for (const std::int32_t id : {62, 63, 64}) {
        EXPECT_NE(TownMessageText(*FindBaseMessage(id), true), u"") << id;
        EXPECT_EQ(TownMessageText(*FindBaseMessage(id), false), u"") << id;
    }
    // Rows that share a text are checked against each other rather than quoted twice.
    EXPECT_EQ(TownMessageText(*FindBaseMessage(62), true), TownMessageText(*FindBaseMessage(63), true));
    for (const std::int32_t id : {171, 172, 173})
        EXPECT_EQ(TownMessageText(*FindBaseMessage(id), false), TownMessageText(*FindBaseMessage(170), false)) << id;
    // The hermit group's counter rows: Japanese text for values 1 to 3 only, English always empty.
    for (std::int32_t value = 1; value <= 7; ++value) {
        const TownCounterMessageRow& row = *FindCounterMessage(62, value);
        EXPECT_EQ(TownMessageText(row, true, 0).empty(), value >= 4) << value;
        EXPECT_EQ(TownMessageText(row, false, 0), u"") << value;
    }
    // Every other row speaks in both languages.
    for (const TownMessageRow& row : kTownBaseMessages) {
        // The same silent ids as above, and the Japanese-only ids 62 to 64 are skipped as well.
        const bool silent = row.id == 40 || row.id == 50 || row.id == 60 || row.id == 503 || row.id == 504;
        if (!silent && (row.id < 62 || row.id > 64)) {
            EXPECT_FALSE(TownMessageText(row, false).empty()) << row.id;
        }
    }
}

TEST(TownMessageTableTest, GlyphRowsPlaceTheButtonInsideTheirTexts)
{
    // The axe fighter's row for counter value 4; the Japanese text with keyboard 1 and the English
    // with keyboard 0 each carry their own button character inside the sentence.
    const TownCounterMessageRow& axe = *FindCounterMessage(40, 4);
    EXPECT_EQ(TownMessageText(axe, true, 1),
              u"　斧は振ったあとの隙がでかいんだよな。 \nそこで\u2461ボタンを使ってダッシュだ。 \n"
              u"隙を消して相手と間合いをとったりできるぜ。 \n活用してみてくれよな！ ");
    EXPECT_EQ(TownMessageText(axe, false, 0),
              u"Axes leave you pretty vulnerable after a \n\nswing. That's when you use the \u24B7 button \nto dash. "
              u"You can make up for the \nslowness and reassess your spacing.\nMake good use of dashing!");
    // The mage's row for counter value 5, read with a third argument of 3 for the Japanese text.
    const TownCounterMessageRow& mage = *FindCounterMessage(50, 5);
    EXPECT_EQ(TownMessageText(mage, true, 3),
              u"\u2465を押すと向きを固定できるようです。 \n相手の方向に魔法を撃ちながら\n下がりたいときなどに有効そうですね。 ");
    EXPECT_EQ(TownMessageText(mage, false, 0),
              u"You can stop yourself from changing \n\ndirections by holding \u24C7\nIt's good for situations where you "
              u"want to \nwithdraw from the enemy\nand keep shooting magic at them.");
}

// The size is counted in UTF-16 code units, over every language and keyboard variant that AllTexts
// builds.
TEST(TownMessageTableTest, EveryRowFitsTheFiguresBuffer)
{
    for (const std::u16string& text : AllTexts())
        EXPECT_LE(text.size(), kTownMessageCapacity);
}

class TownMessageFontTest : public towntest::TownTest
{
};

// The whole game is started so that font 0 is loaded from the generated data before it is queried.
TEST_F(TownMessageFontTest, EveryCharacterHasAGlyphOrAButtonPictureInFont0)
{
    ASSERT_TRUE(StartGame());
    const Brimel::CFontSprite2D* font = Brimel::GetFont(0);
    ASSERT_NE(font, nullptr);
    std::set<char16_t> missing;
    std::size_t checked = 0;
    for (const std::u16string& text : AllTexts())
        for (const char16_t c : text) {
            // Line breaks are layout, not drawn, so they need no entry in the font.
            if (c == u'\n')
                continue;
            ++checked;
            if (!font->FindEntry(c))
                missing.insert(c);
        }
    // Guards against an empty table passing the check without testing anything.
    EXPECT_GT(checked, 3000u);
    std::string list;
    // Missing characters are listed as decimal codes so the failure message stays readable
    // whatever the console's encoding.
    for (const char16_t c : missing)
        list += std::to_string(static_cast<int>(c)) + " ";
    EXPECT_TRUE(missing.empty()) << "without a glyph: " << list;
    // The glyph rows' characters are button pictures.
    for (const char16_t c : {u'\u2461', u'\u24B7', u'\u2465', u'\u24C7'}) {
        const Brimel::FontEntry* e = font->FindEntry(c);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->kind, Brimel::FontEntryKind::Icon);
    }
}

} // namespace
