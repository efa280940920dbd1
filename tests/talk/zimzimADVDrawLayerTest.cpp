// The talk draw layer against a faked talk layer: what the window puts at which depth in each
// window mode, hiding, name plates and chara pictures at their places, the message, choices,
// the backlog rows and arrows, backgrounds and the glyph labels of keyboard and pad.
#include "app/GlobalSaveData.hpp"
#include "app/cInputFunc.hpp"
#include "talk/ImageDrawObject.hpp"
#include "talk/MarkupParser.hpp"
#include "talk/NullDrawObject.hpp"
#include "talk/SentStringDrawObject.hpp"
#include "talk/TextDrawObject.hpp"
#include "talk/zimzimADVDrawLayer.hpp"
#include "TalkTestSupport.hpp"

#include <set>

namespace {

using talktest::FakeTalkServices;
using talktest::RecordingFontLayer;
using talktest::RecordingImageLayer;

// Fixture that runs the real DrawFunctionLayer between recording image and font layers and a faked
// talk layer, so each test reads back depths, positions, colours and load requests instead of
// pixels.
class zimzimADVDrawLayerTest : public talktest::TalkFixture
{
protected:
    void SetUp() override
    {
        TalkFixture::SetUp();
        // Names must be in place before LoadImages, because the name plates built later in each
        // test read them from the fake talk layer by position.
        talk.names = {{0, "<tume>Mia</tume>"}, {1, "<tume>Orsa</tume>"}, {2, "<tume>Bo</tume>"}};
        layer->LoadImages();
    }

    // The depths that hold at least one object that would be drawn.
    std::set<int> DrawnDepths()
    {
        // Clearing the recordings here means a DrawObjects called after this helper records only
        // its own draws, which is what the hidden-window check counts.
        images->calls.clear();
        fonts->chars.clear();
        std::set<int> depths;
        // A depth counts only when it is not hidden and its object is not flagged, since a flagged
        // object can still sit in the list before it leaves.
        for (const auto& e : context->Entries())
            if (!context->IsHidden(e.depth) && !e.object->IsDeleteFlagged())
                depths.insert(e.depth);
        return depths;
    }

    std::shared_ptr<RecordingImageLayer> images = std::make_shared<RecordingImageLayer>();
    std::shared_ptr<RecordingFontLayer> fonts = std::make_shared<RecordingFontLayer>();
    // Members are built in declaration order, so images and fonts exist before the context takes
    // them, and the context exists before talk and layer take it.
    std::shared_ptr<DrawFunctionLayer> context = std::make_shared<DrawFunctionLayer>(images, fonts);
    FakeTalkServices talk {*context};
    std::shared_ptr<zimzimADVDrawLayer> layer = std::make_shared<zimzimADVDrawLayer>(context, &talk);
};

TEST_F(zimzimADVDrawLayerTest, LoadImagesLoadsEveryPictureThenResets)
{
    // SetUp's LoadImages asked for thirteen pictures; backgrounds only join this list from index
    // 13 on, when DrawBG first needs them.
    EXPECT_EQ(talk.imagePaths.size(), 13u) << "the backgrounds load when first drawn";
    EXPECT_EQ(talk.imagePaths.front(), "talk/talksystem.png");
    EXPECT_EQ(talk.imagePaths[5], "talk/09_A.png");
    EXPECT_EQ(talk.imagePaths.back(), "talk/02_R.png");
    EXPECT_EQ(context->Count(), 0u) << "nothing is shown until the window is";
    EXPECT_EQ(layer->GetMaxPosition(), 3);
    EXPECT_TRUE(layer->IsAboveOne(2));
    EXPECT_FALSE(layer->IsAboveOne(1));
}

TEST_F(zimzimADVDrawLayerTest, ShowWindowByMode)
{
    layer->ShowWindow();
    // Window mode 0 puts six objects at depth 3 and five glyph labels at depth -5, eleven in all,
    // and clears the world effects once.
    EXPECT_EQ(context->CountAtDepth(3), 6u) << "frame and A, B, X, L, R";
    EXPECT_EQ(context->CountAtDepth(-5), 5u) << "the glyph labels";
    EXPECT_EQ(context->Count(), 11u);
    EXPECT_EQ(talk.worldEffectClears, 1);
    // The frame's top edge at y 758 is the line the choice rows must stay above.
    const auto& frame = static_cast<const ImageDrawObject&>(*layer->WindowFrame());
    EXPECT_EQ(frame.Base().x, 167.0f);
    EXPECT_EQ(frame.Base().y, 758.0f);
    EXPECT_EQ(frame.Source().Sx, 1552.0f);
    EXPECT_EQ(frame.Source().Sy, 279.0f);

    // Reset empties the whole list, so each mode below is built from nothing.
    layer->Reset();
    EXPECT_EQ(context->Count(), 0u);
    layer->SetWindowMode(1);
    layer->ShowWindow();
    EXPECT_EQ(context->CountAtDepth(3), 1u) << "the ending layout shows the frame only";
    EXPECT_EQ(context->Count(), 1u);
    layer->Reset();
    // In mode 2 the window, message and chara calls leave nothing behind.
    layer->SetWindowMode(2);
    layer->ShowWindow();
    layer->SetMessage(0, "x", 0, 0);
    layer->ShowChara(0, true);
    EXPECT_EQ(context->CountAtDepth(3), 0u);
    EXPECT_EQ(layer->CurrentMessage(), nullptr);
    EXPECT_EQ(layer->CharaPicture(0), nullptr) << "other modes switch the window operations off";
}

TEST_F(zimzimADVDrawLayerTest, HidingKeepsLabelsAutoListenersAndBackgrounds)
{
    layer->ShowWindow();
    layer->SetMessage(0, "hello", 0, 0);
    layer->ShowChara(0, true);
    layer->ShowChara(2, false);
    layer->SetAutoIndicator(true);
    layer->DrawBG(1);
    // Depths -5 labels, -4 auto indicator, 0 speaker picture and plate, 1 message, 3 window, 7 the
    // listener shown with false, 12 the background.
    EXPECT_EQ(DrawnDepths(), (std::set<int> {-5, -4, 0, 1, 3, 7, 12}));
    layer->HideWindowLayers();
    EXPECT_EQ(DrawnDepths(), (std::set<int> {-5, -4, 7, 12}));
    // With the window hidden, the font records five characters, one per glyph label, so the hidden
    // message and plate draw nothing.
    context->DrawObjects();
    EXPECT_TRUE(fonts->chars.size() == 5u) << "only the five glyph labels of all the text";
    layer->ShowWindowLayers();
    EXPECT_EQ(DrawnDepths(), (std::set<int> {-5, -4, 0, 1, 3, 7, 12}));
    // Turning the indicator off removes its object from the list rather than hiding its depth.
    layer->SetAutoIndicator(false);
    EXPECT_EQ(context->CountAtDepth(-4), 0u);
}

TEST_F(zimzimADVDrawLayerTest, NamePlatesTakeTheirPlacesByCount)
{
    layer->ShowWindow();
    layer->ShowChara(0, true);
    layer->ShowChara(1, true);
    layer->ShowChara(2, true);
    EXPECT_EQ(layer->NamePlateCount(), 3);
    // Widths on the recording font: ASCII at 36 is 18 wide, letter spacing -5 between.
    const float mia = 3 * 13;  // 39
    const float orsa = 4 * 13; // 52
    // Plate 0 is centred on x 501 with integer halving: 501 - 39 / 2 = 482.
    EXPECT_EQ(layer->NamePlate(0)->GetPosition().Px, 501.0f - static_cast<int>(mia) / 2);
    EXPECT_EQ(layer->NamePlate(0)->GetPosition().Py, 747.0f);
    // The second place is centred on x 134: 134 - 52 / 2 = 108.
    EXPECT_EQ(layer->NamePlate(1)->GetPosition().Px, 134.0f - static_cast<int>(orsa) / 2);
    EXPECT_EQ(layer->NamePlate(1)->GetPosition().Py, 813.0f);
    EXPECT_EQ(layer->NamePlate(2)->GetPosition().Py, 813.0f) << "a third plate takes the second place";
    EXPECT_EQ(context->DepthOf(layer->NamePlate(1).get()), 0);
    // The plate's text is black, its characters start at the plate.
    const auto& plate = static_cast<const GroupDrawObject&>(*layer->NamePlate(1));
    // The third child starts at the plate's left edge, 134 - 26 = 108.
    EXPECT_EQ(plate.GetChildren()[2]->GetPosition().Px, 134.0f - 26 + 0);

    // English plates stand one lower.
    layer->RemoveChara(0, true);
    layer->RemoveChara(1, true);
    layer->RemoveChara(2, true);
    EXPECT_EQ(layer->NamePlateCount(), 0);
    // Removing once more after the count reached 0 leaves it at 0.
    layer->RemoveChara(2, true);
    EXPECT_EQ(layer->NamePlateCount(), 0) << "never below 0";
    // With TextLanguage 2 the plate stands at y 748 instead of 747.
    g_GlobalSaveData.TextLanguage = 2;
    layer->SetSpeaker(1);
    EXPECT_EQ(layer->NamePlate(1)->GetPosition().Py, 748.0f);

    // A position whose slot holds no chara gets no plate but is counted.
    layer->SetSpeaker(3);
    // SetSpeaker(3) builds no plate, yet the count rises from 1 to 2.
    EXPECT_EQ(layer->NamePlate(3), nullptr);
    EXPECT_EQ(layer->NamePlateCount(), 2);
}

TEST_F(zimzimADVDrawLayerTest, CharaPicturesFadeInAtTheirPlaces)
{
    // The mirror flag is read per position from the fake talk layer and passed on in the picture
    // request.
    talk.mirrors[2] = true;
    layer->ShowChara(2, true);
    ASSERT_EQ(talk.pictureRequests.size(), 1u);
    EXPECT_EQ(talk.pictureRequests[0].place.Px, 500.0f);
    EXPECT_EQ(talk.pictureRequests[0].place.Py, 977.0f);
    EXPECT_TRUE(talk.pictureRequests[0].mirror);
    const auto picture = layer->CharaPicture(2);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(context->DepthOf(picture.get()), 0);
    const auto& parts = static_cast<const GroupDrawObject&>(*picture).GetChildren();
    std::vector<int> alphas;
    // Stepping until the first part's counter passes 0, 5 and 10 samples alpha at those frames:
    // 255 * 5 / 10 truncates to 127.
    for (int frame = 0; frame <= 10; frame += 5) {
        while (parts[0]->GetCount() <= frame)
            picture->Step(false);
        alphas.push_back(static_cast<int>(parts[0]->Current().colour >> 24));
    }
    EXPECT_EQ(alphas, (std::vector<int> {0, 127, 255})) << "a ten-frame fade-in";

    // A listener stands grey and behind; becoming the speaker brightens it in front.
    layer->ShowChara(1, false);
    const auto listener = layer->CharaPicture(1);
    EXPECT_EQ(context->DepthOf(listener.get()), 7);
    EXPECT_EQ(listener->GetColor(), 0xFFAAAAAAu);
    EXPECT_EQ(layer->NamePlate(1), nullptr);
    // Becoming the speaker moves the same object to depth 0 and full white, without building a new
    // one.
    layer->SetSpeaker(1);
    EXPECT_EQ(context->DepthOf(listener.get()), 0);
    EXPECT_EQ(listener->GetColor(), 0xFFFFFFFFu);
    // Clearing the speaker sends it back to depth 7 and leaves no plate for position 1.
    layer->ClearSpeaker(1);
    EXPECT_EQ(context->DepthOf(listener.get()), 7);
    EXPECT_EQ(layer->NamePlate(1), nullptr);

    // Built again, the previous picture is flagged and leaves the list.
    layer->ShowChara(2, true);
    EXPECT_TRUE(picture->IsDeleteFlagged());
    EXPECT_FALSE(context->DepthOf(picture.get()).has_value());
    const auto plate = layer->NamePlate(2);
    layer->RemoveChara(2, true);
    EXPECT_TRUE(plate->IsDeleteFlagged());
    EXPECT_EQ(layer->CharaPicture(2), nullptr);

    // Positions: a picture, none, or a fresh null object outside 0..3 and while skipping.
    EXPECT_EQ(layer->GetPositionDrawObject(1), listener);
    EXPECT_EQ(layer->GetPositionDrawObject(3), nullptr);
    EXPECT_NE(dynamic_cast<NullDrawObject*>(layer->GetPositionDrawObject(7).get()), nullptr);
    talk.skipping = true;
    EXPECT_NE(dynamic_cast<NullDrawObject*>(layer->GetPositionDrawObject(1).get()), nullptr);
    // Out-of-range indexes must return without touching anything; the test has no other check on
    // them.
    layer->ShowChara(-1, true);
    layer->RemoveChara(9, true);
}

TEST_F(zimzimADVDrawLayerTest, MessageStandsInTheWindowAndRevealsWithTheSettings)
{
    layer->ShowWindow();
    layer->SetMessage(0, "hi", 0, 0);
    const auto message = layer->CurrentMessage();
    ASSERT_NE(message, nullptr);
    // The message group sits one ruby size, 15, above its pen line at y 830.
    EXPECT_EQ(message->GetPosition().Px, 463.0f);
    EXPECT_EQ(message->GetPosition().Py, 830.0f - 15.0f);
    // The wrap rectangle spans x 381 to 381 + 1170 = 1551, the right bound the picture test uses.
    EXPECT_EQ(talk.lastWrap.p.Px, 381.0f);
    EXPECT_EQ(talk.lastWrap.Sx, 1170.0f);
    EXPECT_EQ(context->DepthOf(message.get()), 1);
    EXPECT_EQ(message->GetChildren()[1]->GetPosition().Py, 830.0f) << "the pen starts one ruby size lower";
    // With the fixture's settings "hi" starts with 126 frames to reveal, and each of the first six
    // steps takes one away.
    EXPECT_EQ(layer->GetRevealFramesLeft(), 126);
    for (int i = 0; i < 6; ++i)
        message->Step(false);
    EXPECT_EQ(layer->GetRevealFramesLeft(), 120);
    // The seventh step drops the count straight to 0.
    message->Step(false);
    EXPECT_EQ(layer->GetRevealFramesLeft(), 0);

    // Mode 1 plus an explicit position moves the message to x 100 and the wrap left edge to 461.
    layer->SetWindowMode(1);
    layer->SetMessagePosition(100, 200);
    layer->SetMessage(0, "next", 0, 0);
    EXPECT_TRUE(message->IsDeleteFlagged());
    EXPECT_FALSE(context->DepthOf(message.get()).has_value());
    EXPECT_EQ(talk.lastWrap.p.Px, 461.0f);
    EXPECT_EQ(layer->CurrentMessage()->GetPosition().Px, 100.0f);
    // Message mark-up errors propagate, unlike names and backlog texts, which fail quietly.
    EXPECT_THROW(layer->SetMessage(0, "<b>", 0, 0), MarkupParseError) << "a script's own text: its error";
}

TEST_F(zimzimADVDrawLayerTest, ChoiceRowsAndTheirHighlight)
{
    layer->ShowWindow();
    layer->BuildChoices({"Yes", "No", "Maybe"});
    ASSERT_EQ(layer->ChoiceRows().size(), 3u);
    // Each choice is a plate and a text, so three choices put six objects at depth -2.
    EXPECT_EQ(context->CountAtDepth(-2), 6u);
    const auto& rows = layer->ChoiceRows();
    EXPECT_LT(rows[0].first->GetPosition().Py, rows[2].first->GetPosition().Py) << "first row on top";
    // Plates are 84 high, so the lowest row must end above the frame's y 758.
    EXPECT_LT(rows[2].first->GetPosition().Py + 84, 758.0f) << "all above the window";
    for (const auto& [plate, text] : rows) {
        EXPECT_EQ(plate->GetColor(), 0xC8AAAAAAu);
        EXPECT_EQ(text->GetColor(), 0xC8AAAAAAu);
    }
    // Row plates are cut from y 300 of their sheet.
    EXPECT_EQ(static_cast<const ImageDrawObject&>(*rows[0].first).Source().p.Py, 300.0f);
    layer->HighlightChoice(1);
    EXPECT_EQ(rows[1].first->GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(rows[1].second->GetColor(), 0xFFFFFFFFu);
    EXPECT_EQ(rows[0].first->GetColor(), 0xC8AAAAAAu);
    layer->UnhighlightChoice(1);
    EXPECT_EQ(rows[1].second->GetColor(), 0xC8AAAAAAu);
    // Indexes 3 and -1 lie outside the three rows and are expected to pass without a fault.
    layer->HighlightChoice(3);
    layer->HighlightChoice(-1);
    const auto first = rows[0].first;
    // ClearChoices both empties the rows and flags their objects.
    layer->ClearChoices();
    EXPECT_TRUE(layer->ChoiceRows().empty());
    EXPECT_EQ(context->CountAtDepth(-2), 0u);
    EXPECT_TRUE(first->IsDeleteFlagged());

    // A choice is not mark-up: a stray bracket is shown as written.
    layer->BuildChoices({"fine", "<b>"});
    ASSERT_EQ(layer->ChoiceRows().size(), 2u);
    EXPECT_EQ(context->CountAtDepth(-2), 4u);
    std::string shown;
    for (const auto& piece : static_cast<const GroupDrawObject&>(*layer->ChoiceRows()[1].second).GetChildren())
        if (const auto* text = dynamic_cast<const TextDrawObject*>(piece.get()))
            shown.append(text->Text().begin(), text->Text().end());
    EXPECT_EQ(shown, "<b>");
}

TEST_F(zimzimADVDrawLayerTest, BacklogRowsAndArrows)
{
    // Entry 0 is the newest and takes the bottom row; rows step 309 up, 756 to 447.
    talk.backlog = {{"<tume>Mia</tume>", "mia", "newest", 0, 0, -1}, {"<tume>Orsa</tume>", "orsa", "older", 0, 1, -1}};
    layer->OpenBacklog();
    // Opening shows only the background at depth -10; the key label joins it with
    // UpdateBacklogRows.
    EXPECT_EQ(context->CountAtDepth(-10), 1u) << "the background";
    layer->UpdateBacklogRows();
    // Entry 0 (the newest) is the bottom row, entry 1 the row above: names at 711 and 402,
    // texts at 756 and 447.
    struct Row
    {
        float x;
        float y;
        std::uint32_t colour;
        bool operator==(const Row&) const = default;
    };
    std::vector<Row> rows;
    for (const auto& e : context->Entries())
        if (e.depth == -12)
            rows.push_back({e.object->GetPosition().Px, e.object->GetPosition().Py, e.object->GetColor()});
    // Backlog names are centred on x 490 at half size: 3 * 13 * 0.5 = 19.5, truncated to 19, gives
    // 471.
    const float mia = 490.0f - static_cast<int>(3 * 13 * 0.5f);
    const float orsa = 490.0f - static_cast<int>(4 * 13 * 0.5f);
    EXPECT_EQ(rows, (std::vector<Row> {{mia, 711.0f, 0xFF141414u},
                                       {480.0f, 756.0f, 0xFF141414u},
                                       {orsa, 402.0f, 0xFF000000u},
                                       {480.0f, 447.0f, 0xFF000000u}}));
    // Two entries: cursor 0 is neither below 2 - 3 nor at 1 or more: no arrows, the label only.
    EXPECT_EQ(context->CountAtDepth(-10), 2u);

    // A message without a name has only its text row.
    talk.backlog.insert(talk.backlog.begin(), stBacklogEntry {"", "", "no name", 0, -1, -1});
    layer->UpdateBacklogRows();
    EXPECT_EQ(context->CountAtDepth(-12), 5u);

    // Closing removes the rows and everything at depth -10.
    layer->CloseBacklog();
    EXPECT_EQ(context->CountAtDepth(-12), 0u);
    EXPECT_EQ(context->CountAtDepth(-10), 0u);
}

TEST_F(zimzimADVDrawLayerTest, BacklogScrollTable)
{
    // Five entries with three rows shown give cursors 0 to 2.
    for (int i = 0; i < 5; ++i)
        talk.backlog.push_back({"", "", "entry " + std::to_string(i), 0, -1, -1});
    layer->OpenBacklog();
    layer->UpdateBacklogRows();
    struct Row
    {
        bool towardStart;
        int cursor;
        bool upArrow;
        bool downArrow;
    };
    // Cursor 0 shows entries 0..2; the up arrow marks the older entries 3 and 4.
    EXPECT_EQ(context->CountAtDepth(-10), 3u) << "background, up arrow, label";
    // The up arrow shows while the cursor is below 5 - 3 = 2, the down arrow while it is 1 or
    // more; scrolling stops at both ends, so each end is repeated.
    const Row rows[] = {
        {false, 1, true, true},
        {false, 2, false, true},
        {false, 2, false, true},
        {true, 1, true, true},
        {true, 0, true, false},
        {true, 0, true, false},
    };
    for (const Row& row : rows) {
        layer->ScrollBacklog(row.towardStart);
        layer->UpdateBacklogRows();
        EXPECT_EQ(layer->BacklogCursor(), row.cursor);
        EXPECT_EQ(context->CountAtDepth(-10), 2u + row.upArrow + row.downArrow) << row.cursor;
        EXPECT_EQ(context->CountAtDepth(-12), 3u);
    }
    // The rows follow the view: at cursor 2 the bottom row is entry 2.
    layer->ScrollBacklog(false);
    layer->ScrollBacklog(false);
    layer->UpdateBacklogRows();
    const auto entries = context->Entries();
    std::vector<std::uint32_t> colours;
    for (const auto& e : entries)
        if (e.depth == -12)
            colours.push_back(e.object->GetColor());
    EXPECT_EQ(colours, (std::vector<std::uint32_t> {0xFF000000u, 0xFF000000u, 0xFF000000u})) << "entry 0 is not shown";
}

TEST_F(zimzimADVDrawLayerTest, TextsThatDoNotParseShowNothingOutsideScripts)
{
    // Broken mark-up in a name or backlog entry must drop only that piece, never throw.
    talk.names[0] = "<tume>broken";
    talk.backlog = {{"<b", "x", "fine text", 0, 0, -1}, {"ok", "y", "<also broken", 0, 0, -1}};
    layer->ShowWindow();
    // The picture is still built even though the plate's name fails to parse.
    EXPECT_NO_THROW(layer->ShowChara(0, true));
    EXPECT_EQ(layer->NamePlate(0), nullptr);
    EXPECT_NE(layer->CharaPicture(0), nullptr);
    layer->OpenBacklog();
    EXPECT_NO_THROW(layer->UpdateBacklogRows());
    // Of four pieces, entry 0's name and entry 1's text fail, leaving two rows.
    EXPECT_EQ(context->CountAtDepth(-12), 2u) << "entry 0's text and entry 1's name";
}

TEST_F(zimzimADVDrawLayerTest, BackgroundsAndGlyphLabels)
{
    // A stack picture stands in for every load, so backgrounds build without files while paths are
    // still recorded.
    CSpriteSheet picture;
    talk.loadImage = [&picture](const std::string&) { return &picture; };
    layer->DrawBG(0);
    layer->DrawBG(2);
    layer->DrawBG(3);
    layer->DrawBG(-1);
    layer->DrawBG(2);
    // Five calls leave three objects at depth 12.
    EXPECT_EQ(context->CountAtDepth(12), 3u) << "earlier backgrounds stay";
    EXPECT_EQ(std::vector<std::string>(talk.imagePaths.begin() + 13, talk.imagePaths.end()),
              (std::vector<std::string> {"talk/bg_00.png", "talk/bg_02.png"}))
        << "each background loads once, when first drawn";
    const auto entries = context->Entries();
    EXPECT_EQ(static_cast<const ImageDrawObject&>(*entries[0].object).Source().Sx, 1280.0f);

    struct Row
    {
        int keyboard;
        const char* first;
        float y;
    };
    for (const Row row : {Row {1, "\u2460", 751.0f}, Row {0, "\u24B6", 754.0f}}) {
        g_InputFunc.KeyboardInUse = row.keyboard;
        // Reset and ShowWindow rebuild the labels under the current input device.
        layer->Reset();
        layer->ShowWindow();
        std::vector<std::string> labels;
        float firstY = 0;
        for (const auto& e : context->Entries())
            if (e.depth == -5) {
                const auto& text = static_cast<const TextDrawObject&>(*e.object);
                if (labels.empty())
                    firstY = text.GetPosition().Py;
                labels.emplace_back(text.Text().begin(), text.Text().end());
            }
        ASSERT_EQ(labels.size(), 5u);
        EXPECT_EQ(labels[0], row.first) << row.keyboard;
        EXPECT_EQ(firstY, row.y);
        EXPECT_EQ(labels[4], row.keyboard ? "\u2465" : "\u24C7");
    }
    g_InputFunc.KeyboardInUse = 1;
    layer->OpenBacklog();
    layer->UpdateBacklogRows();
    bool keyboardLabel = false;
    // Each text at depth -10 overwrites the flag, so the last such label decides the result.
    for (const auto& e : context->Entries())
        if (const auto* text = dynamic_cast<const TextDrawObject*>(e.object.get()); text && e.depth == -10)
            keyboardLabel = std::string(text->Text().begin(), text->Text().end()) == "\u2461";
    EXPECT_TRUE(keyboardLabel);
}

} // namespace
