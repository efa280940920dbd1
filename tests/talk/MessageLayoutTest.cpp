// Laid-out talk text: where each piece stands, which font switches frame it, when each piece of a
// message is revealed and how long the message keeps its reveal counter; wrapping at the
// rectangle and at line breaks; option sizes; rubies and icons.
#include "talk/DrawFunctionLayer.hpp"
#include "talk/FontPhysicalLayer.hpp"
#include "talk/ImageDrawObject.hpp"
#include "talk/MarkupParser.hpp"
#include "talk/MessageBuilders.hpp"
#include "talk/TextDrawObject.hpp"
#include "talk/TextR_TRIGGERObject.hpp"
#include "TalkTestSupport.hpp"

namespace {

using talktest::RecordingFontLayer;
using talktest::RecordingImageLayer;

// A piece as laid out: its text (or "T<size>" for a font switch, "I" for an icon) and place.
struct Piece
{
    std::string what;
    float x;
    float y;
    bool operator==(const Piece&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Piece& p) { return out << p.what << "@(" << p.x << "," << p.y << ")"; }

std::vector<Piece> Pieces(const GroupDrawObject& group)
{
    std::vector<Piece> out;
    for (const auto& child : group.GetChildren()) {
        const CADVPoint at = child->GetPosition();
        if (const auto* text = dynamic_cast<const TextDrawObject*>(child.get()))
            out.push_back({std::string(text->Text().begin(), text->Text().end()), at.Px, at.Py});
        else if (const auto* trigger = dynamic_cast<const TextR_TRIGGERObject*>(child.get()))
            out.push_back({"T" + std::to_string(trigger->FontSize()), 0, 0});
        else if (dynamic_cast<const ImageDrawObject*>(child.get()))
            out.push_back({"I", at.Px, at.Py});
    }
    return out;
}

// The first frame at which a piece is drawn opaque, stepping a copy of its reveal from frame 0.
int RevealFrame(const std::shared_ptr<IDrawObject>& piece)
{
    for (int frame = 0; frame < 1000; ++frame) {
        piece->Evaluate(frame);
        if ((piece->Current().colour >> 24) == 0xFF)
            return frame;
    }
    return -1;
}

class MessageLayoutTest : public talktest::TalkFixture
{
protected:
    void SetUp() override
    {
        TalkFixture::SetUp();
        ADVManager::FillMessageSetting(settings); // the manager's values: 36, ruby 15, waits 3 / 12 / 120
    }

    std::shared_ptr<SentStringDrawObject> Message(const std::string& text, const CADVRect* wrap = nullptr,
                                                  int voiceFrames = 0)
    {
        return BuildMessageDrawObject(context, settings, CADVPoint(100, 200), text, voiceFrames, 0xFF000000, wrap);
    }
    std::shared_ptr<StringDrawObject> Text(const std::string& text, const CADVRect* wrap = nullptr)
    {
        return BuildStringDrawObject(context, text, CADVPoint(100, 200), settings, wrap, box);
    }

    std::shared_ptr<RecordingImageLayer> images = std::make_shared<RecordingImageLayer>();
    std::shared_ptr<RecordingFontLayer> fonts = std::make_shared<RecordingFontLayer>();
    DrawFunctionLayer context {images, fonts};
    stMessageSetting settings;
    CADVRect box;
};

TEST_F(MessageLayoutTest, RecordDefaults)
{
    const stMessageSetting record;
    EXPECT_EQ(record.FontSize, 30);
    EXPECT_EQ(record.RubySize, 13);
    EXPECT_EQ(record.TextColour, 0xFFFFFFFFu);
    EXPECT_EQ(record.RubyColour, 0u);
    EXPECT_FALSE(record.OptionHandler);
    EXPECT_FALSE(record.IconLookupFunction);
    EXPECT_EQ(record.CharacterWait, 4);
    EXPECT_EQ(record.PunctuationWait, 20);
    EXPECT_EQ(record.AfterMessageWait, 120);
    EXPECT_EQ(record.VoiceMargin, 15);
    EXPECT_EQ(record.AutoFlag, 0);
    // Without an option handler option tags keep the font in use.
    auto images = std::make_shared<RecordingImageLayer>();
    auto fonts = std::make_shared<RecordingFontLayer>();
    DrawFunctionLayer bare(images, fonts);
    CADVRect box;
    const auto text = BuildStringDrawObject(bare, "<red>a</red>", CADVPoint(0, 0), record, nullptr, box);
    EXPECT_EQ(static_cast<const TextR_TRIGGERObject&>(*text->GetChildren()[1]).FontColour(), 0xFFFFFFFFu);
    EXPECT_EQ(static_cast<const TextR_TRIGGERObject&>(*text->GetChildren()[1]).FontSize(), 30);
}

TEST_F(MessageLayoutTest, TwoLettersRevealOnFramesThreeAndSix)
{
    const auto message = Message("ab");
    // Pen at the base plus the ruby size; ASCII advances half the size (18) plus the letter
    // spacing (-5).
    EXPECT_EQ(Pieces(*message), (std::vector<Piece> {{"T36", 0, 0}, {"a", 100, 215}, {"b", 113, 215}, {"T36", 0, 0}}));
    EXPECT_EQ(RevealFrame(message->GetChildren()[1]), 3);
    EXPECT_EQ(RevealFrame(message->GetChildren()[2]), 6);
    EXPECT_EQ(message->RevealCounter(), 126) << "last reveal 6 + the 120 after it";
    EXPECT_EQ(Message("ab", nullptr, 200)->RevealCounter(), 200) << "at least the voice";

    // Stepping the message: b shows on its frame 6, and the message counts as shown one frame
    // later, when the counter falls below the wait after the message.
    std::vector<int> counters;
    for (int frame = 0; frame < 8; ++frame) {
        message->Step(false);
        counters.push_back(message->RevealCounter());
    }
    EXPECT_EQ(counters, (std::vector<int> {125, 124, 123, 122, 121, 120, 0, 0}));
    EXPECT_EQ(message->GetChildren()[2]->Current().colour >> 24, 0xFFu);

    // In auto mode the wait after the message is waited out.
    settings.AutoFlag = 1;
    const auto automatic = Message("ab");
    for (int frame = 0; frame < 10; ++frame)
        automatic->Step(false);
    EXPECT_EQ(automatic->RevealCounter(), 116);
}

TEST_F(MessageLayoutTest, OnlyTheLastOfARunOfPausesWaits)
{
    settings.PauseExtra = 7;
    const auto message = Message("\xE3\x80\x82\xE3\x80\x82\xE3\x80\x82" "a"); // 。。。a
    const auto& c = message->GetChildren();
    ASSERT_EQ(c.size(), 6u);
    EXPECT_EQ(RevealFrame(c[1]), 3);
    EXPECT_EQ(RevealFrame(c[2]), 6) << "the first stop is followed by the character wait";
    EXPECT_EQ(RevealFrame(c[3]), 9);
    EXPECT_EQ(RevealFrame(c[4]), 21) << "the third by the punctuation wait";
    // Full-width stops advance 36 - 5; only the third gets the pause extra.
    EXPECT_EQ(c[2]->GetPosition().Px, 131.0f);
    EXPECT_EQ(c[3]->GetPosition().Px, 162.0f);
    EXPECT_EQ(c[4]->GetPosition().Px, 200.0f);
    EXPECT_EQ(message->RevealCounter(), 24 - 3 + 120);

    // The reveal pauses also count the ideographic comma; the layout pauses do not.
    const auto comma = Message("\xE3\x80\x81" "a");
    EXPECT_EQ(RevealFrame(comma->GetChildren()[2]), 15);
    EXPECT_EQ(comma->GetChildren()[2]->GetPosition().Px, 131.0f);
}

TEST_F(MessageLayoutTest, RubyStandsCentredOneRubySizeUpBetweenTwoSwitches)
{
    const auto text = Text("<rubi:ab>X</rubi>");
    // X at the pen (width 18); "ab" at ruby size 15 (7 + 7 = 14), centred: +2, 15 higher.
    EXPECT_EQ(Pieces(*text), (std::vector<Piece> {{"T36", 0, 0},
                                                  {"X", 100, 215},
                                                  {"T15", 0, 0},
                                                  {"a", 102, 200},
                                                  {"b", 109, 200},
                                                  {"T36", 0, 0},
                                                  {"T36", 0, 0}}));
    const auto& readingSwitch = static_cast<const TextR_TRIGGERObject&>(*text->GetChildren()[2]);
    EXPECT_EQ(readingSwitch.FontColour(), 0xFFFFFFFFu) << "readings in the text's colour";
    EXPECT_EQ(box.Sx, 18.0f - 5.0f);
    EXPECT_EQ(box.Sy, 51.0f);

    // In a message the reading shows with the character after its base.
    const auto message = Message("<rubi:ab>X</rubi>c");
    const auto& c = message->GetChildren();
    EXPECT_EQ(RevealFrame(c[1]), 3);
    EXPECT_EQ(RevealFrame(c[3]), 6);
    EXPECT_EQ(RevealFrame(c[6]), 6) << "c follows X after one character wait; the reading waits nothing";

    // A ruby without its base lays out as nothing.
    EXPECT_EQ(Pieces(*Text("<rubi:ab/>z")), (std::vector<Piece> {{"T36", 0, 0}, {"z", 100, 215}, {"T36", 0, 0}}));
}

TEST_F(MessageLayoutTest, LinesWrapAtTheRectangleAndAtLineBreaks)
{
    settings.LetterSpacing = 0;
    const CADVRect wrap(100, 0, 50, 150);
    // 18 wide each: a 100..118, b 118..136, c would end at 154 > 150.
    EXPECT_EQ(Pieces(*Text("abc", &wrap)), (std::vector<Piece> {{"T36", 0, 0},
                                                                {"a", 100, 215},
                                                                {"b", 118, 215},
                                                                {"c", 100, 266},
                                                                {"T36", 0, 0}}));
    EXPECT_EQ(box.Sx, 18.0f) << "the box is the last line's";
    EXPECT_EQ(Pieces(*Text("ab\nc")), (std::vector<Piece> {{"T36", 0, 0},
                                                           {"a", 100, 215},
                                                           {"b", 118, 215},
                                                           {"c", 100, 266},
                                                           {"T36", 0, 0}}));
    // Exactly at the edge does not wrap.
    const CADVRect exact(100, 0, 54, 150);
    EXPECT_EQ(Pieces(*Text("abc", &exact))[3].y, 215.0f);
}

TEST_F(MessageLayoutTest, OptionSizeSwitchesTheFontButNotTheAdvance)
{
    settings.LetterSpacing = 0;
    const auto text = Text("<size:20>ab\nc</size>d");
    EXPECT_EQ(Pieces(*text), (std::vector<Piece> {{"T36", 0, 0},
                                                  {"T20", 0, 0},
                                                  {"a", 100, 215},
                                                  {"b", 118, 215},
                                                  {"c", 100, 235},
                                                  {"T36", 0, 0},
                                                  {"d", 118, 235},
                                                  {"T36", 0, 0}}));
    // Drawn, the switch selects size 20 for the characters inside.
    context.Put(0, text);
    text->Step(false);
    context.DrawObjects();
    ASSERT_EQ(fonts->chars.size(), 4u);
    EXPECT_EQ(fonts->chars[0].fontSize, 20);
    EXPECT_EQ(fonts->chars[3].fontSize, 36);

    // Colour options switch the font layer's colour for their children; unknown tags do nothing.
    const auto coloured = Text("<red>a</red><color:0x80112233>b</color><what>c</what>");
    const auto& c = coloured->GetChildren();
    EXPECT_EQ(static_cast<const TextR_TRIGGERObject&>(*c[1]).FontColour(), 0xFFFF0000u);
    EXPECT_EQ(static_cast<const TextR_TRIGGERObject&>(*c[4]).FontColour(), 0x80112233u);
    EXPECT_EQ(static_cast<const TextR_TRIGGERObject&>(*c[7]).FontColour(), 0xFFFFFFFFu);
    EXPECT_EQ(static_cast<const TextR_TRIGGERObject&>(*c[7]).FontSize(), 36);

    // Condensed text (tume) switches bit 15 on for its children and off after them.
    const auto condensed = Text("<tume>ab</tume>");
    EXPECT_EQ(static_cast<const TextR_TRIGGERObject&>(*condensed->GetChildren()[1]).FontFlags(), 0x8000);
    EXPECT_EQ(static_cast<const TextR_TRIGGERObject&>(*condensed->GetChildren()[4]).FontFlags(), 0);
    EXPECT_EQ(fonts->flags, 0);
}

TEST_F(MessageLayoutTest, IconsAreLookedUpBeforeTheirWrapTest)
{
    settings.LetterSpacing = 0;
    // The manager's lookup: 30 x 30, no picture.
    const CADVRect wrap(100, 0, 60, 150);
    const auto text = Text("ab<icon:star/>c", &wrap);
    // a 100, b 118, the icon would end at 166 > 160: next line, then c after it.
    EXPECT_EQ(Pieces(*text), (std::vector<Piece> {{"T36", 0, 0},
                                                  {"a", 100, 215},
                                                  {"b", 118, 215},
                                                  {"I", 100, 266},
                                                  {"c", 130, 266},
                                                  {"T36", 0, 0}}));
    const auto& icon = static_cast<const ImageDrawObject&>(*text->GetChildren()[3]);
    EXPECT_EQ(icon.Source().Sx, 30.0f);
    EXPECT_EQ(icon.Image(), nullptr);

    const auto message = Message("a<icon:star/>b");
    EXPECT_EQ(RevealFrame(message->GetChildren()[2]), 6) << "an icon waits a character's time";
    EXPECT_EQ(RevealFrame(message->GetChildren()[3]), 9);

    // Without a lookup the icon is an empty box.
    settings.IconLookupFunction = nullptr;
    const auto bare = Text("<icon:x/>a");
    EXPECT_EQ(bare->GetChildren()[2]->GetPosition().Px, 100.0f);
}

TEST_F(MessageLayoutTest, CondensedTextAdvancesByGlyphWidthsOnTheEngineFont)
{
    StartScreen();
    LoadTalkFont(1);
    auto engineFonts = std::make_shared<FontPhysicalLayer>();
    engineFonts->RegisterFont(36, 0, 1);
    engineFonts->RegisterFont(15, 0, 1);
    engineFonts->SetFont(36, 0);
    DrawFunctionLayer engine(images, engineFonts);
    settings.LetterSpacing = 0;
    const auto plain = BuildStringDrawObject(engine, "AWA", CADVPoint(0, 0), settings, nullptr, box);
    EXPECT_EQ(plain->GetChildren()[3]->GetPosition().Px, 48.0f) << "18 + 30";
    const auto condensed = BuildStringDrawObject(engine, "<tume>AWA</tume>", CADVPoint(0, 0), settings, nullptr, box);
    EXPECT_EQ(condensed->GetChildren()[4]->GetPosition().Px, 44.0f) << "14 + 30: the glyphs' own widths";
    EXPECT_EQ(box.Sx, 58.0f);
}

TEST_F(MessageLayoutTest, BuildersRaiseParseErrorsAndMakeNothing)
{
    EXPECT_THROW(Message("<b>x</c>"), MarkupParseError);
    EXPECT_THROW(Text("<b"), MarkupParseError);
    // Laying out leaves the font layer as it found it.
    fonts->SetFont(22, 0x0003);
    fonts->SetColor(0x11223344);
    Message("<tume><size:20><red>x</red></size></tume>");
    EXPECT_EQ(fonts->GetSize(), 22);
    EXPECT_EQ(fonts->GetFlags(), 0x0003);
    EXPECT_EQ(fonts->GetColor(), 0x11223344u);
}

} // namespace
