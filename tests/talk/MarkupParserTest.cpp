// Talk mark-up parsed into nodes: accepted texts with the tree they give (escapes, trailing
// blanks, empty names, nesting), and rejected texts with where the parse stopped.
#include "talk/IconMessageStructure.hpp"
#include "talk/MarkupParser.hpp"
#include "talk/RubiMessageStructure.hpp"
#include "talk/TextMessageStructure.hpp"
#include "talk/TextOptionMessageStructure.hpp"
#include "TalkTestSupport.hpp"

#include <string>

namespace {

// A node tree written out: text as "t(...)", ruby "r(reading:base)", icon "i(name)", option
// "o(name:attribute)[children]".
std::string Describe(const MessageNodes& nodes);

std::string Describe(const IMessageStructure& node)
{
    switch (node.Type()) {
    case eMessageType::Text:
        return "t(" + static_cast<const TextMessageStructure&>(node).Text() + ")";
    case eMessageType::Ruby: {
        const auto& ruby = static_cast<const RubiMessageStructure&>(node);
        return "r(" + ruby.Reading() + ":" + (ruby.Base() ? Describe(*ruby.Base()) : "") + ")";
    }
    case eMessageType::Icon:
        return "i(" + static_cast<const IconMessageStructure&>(node).Name() + ")";
    case eMessageType::Option: {
        const auto& option = static_cast<const TextOptionMessageStructure&>(node);
        return "o(" + option.Name() + ":" + option.Attribute() + ")[" + Describe(option.Children()) + "]";
    }
    }
    return "?";
}

std::string Describe(const MessageNodes& nodes)
{
    std::string out;
    for (const auto& node : nodes) {
        if (!out.empty())
            out += ' ';
        out += Describe(*node);
    }
    return out;
}

class MarkupParserTest : public talktest::TalkFixture
{
};

TEST_F(MarkupParserTest, AcceptedTexts)
{
    struct Row
    {
        std::string text;
        std::string tree;
    };
    const Row rows[] = {
        {"abc", "t(abc)"},
        {"", ""},
        {"a\\<b", "t(a<b)"},                                  // an escaped delimiter is text
        {"\\<<tume>x</tume>", "t(<) o(tume:)[t(x)]"},         // the search resumes after it
        {"a\\b\\\\c", "t(a\\b\\\\c)"},                        // other backslashes stay
        {"end\\", "t(end\\)"},
        {"<size:20  >x</size>", "o(size:20)[t(x)]"},          // trailing blanks dropped
        {"<size: 20>x</size>", "o(size: 20)[t(x)]"},          // leading ones kept
        {"<icon:star/>", "i(star)"},
        {"<icon:star  />", "i(star)"},
        {"</>", "o(:)[]"},                                    // the empty name: an option node
        {"<>x</>", "o(:)[t(x)]"},
        {"<rubi:ab>X</rubi>", "r(ab:t(X))"},
        {"<rubi:ab/>", "r(ab:)"},
        {"<rubi:ab></rubi>", "r(ab:)"},
        {"<rubi:a>X</rubi><rubi:b>Y</rubi>", "r(a:t(X)) r(b:t(Y))"},
        {"<color:0xFFFF0000>a<tume>b<icon:k/></tume>c</color>", "o(color:0xFFFF0000)[t(a) o(tume:)[t(b) i(k)] t(c)]"},
        {"<b:x\\>y>z</b>", "o(b:x>y)[t(z)]"},                 // an escaped '>' inside an attribute
        {"<b:x\\/y/>", "o(b:x/y)[]"},
        {"<Rubi:a>X</Rubi>", "o(Rubi:a)[t(X)]"},              // names are case-sensitive
        {"line one\nline two", "t(line one\nline two)"},
        {std::string("cut\0<b>", 7), "t(cut)"},               // the text ends at a zero byte
    };
    for (const Row& row : rows) {
        MessageNodes nodes;
        ASSERT_NO_THROW(nodes = ParseMessageMarkup(row.text)) << row.text;
        EXPECT_EQ(Describe(nodes), row.tree) << row.text;
    }
}

TEST_F(MarkupParserTest, RejectedTexts)
{
    struct Row
    {
        std::string text;
        std::size_t position; // where the parse stopped
    };
    const Row rows[] = {
        {"<b>x</c>", 7},     // a closing name that differs
        {"<b>x", 4},         // the end inside an element
        {"</b>", 1},         // '/' not followed by '>'
        {"<b/x>", 2},
        {"<b", 1},           // no delimiter before the end
        {"<b:attr", 3},
        {"<b:a/x>", 4},      // an attribute not closed by '>' or '/>'
        {"<b>x</b", 6},
        {"<", 1},
        {"<icon:s>x</icon>", 9}, // an icon takes no content (after reading it)
        {"a<b>c<d>e</b></d>", 12}, // crossed elements
    };
    for (const Row& row : rows) {
        try {
            ParseMessageMarkup(row.text);
            ADD_FAILURE() << "accepted: " << row.text;
        } catch (const MarkupParseError& error) {
            EXPECT_EQ(error.position, row.position) << row.text << ": " << error.what();
            EXPECT_NE(std::string(error.what()).find("at byte " + std::to_string(row.position)), std::string::npos)
                << error.what();
        }
    }
}

TEST_F(MarkupParserTest, NestingIsBounded)
{
    std::string deep;
    for (int i = 0; i < MarkupParser::kMaxNesting; ++i)
        deep += "<a>";
    deep += "x";
    for (int i = 0; i < MarkupParser::kMaxNesting; ++i)
        deep += "</a>";
    EXPECT_NO_THROW(ParseMessageMarkup(deep));
    EXPECT_THROW(ParseMessageMarkup("<a>" + deep + "</a>"), MarkupParseError);
}

TEST_F(MarkupParserTest, DelimiterSearchRemovesEscapesFromItsCopy)
{
    MarkupParser parser("ab\\:cd\\/e:f");
    EXPECT_EQ(parser.FindMarkupDelimiter(":/", false), "ab:cd/e");
    EXPECT_EQ(parser.Text(), "ab:cd/e:f");
    EXPECT_EQ(parser.Cursor(), 7u) << "on the delimiter";
    MarkupParser atEnd("xyz");
    EXPECT_EQ(atEnd.FindMarkupDelimiter("<", true), "xyz");
    EXPECT_EQ(atEnd.Cursor(), 3u);
    MarkupParser none("xyz");
    EXPECT_THROW(none.FindMarkupDelimiter(">", false), MarkupParseError);
}

} // namespace
