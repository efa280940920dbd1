// Retained draw objects stepped frame by frame: fades that commit, finishing early, lifetimes,
// groups, the message's reveal counter, what each kind draws, and the drawing context's list.
#include "talk/DrawFunctionLayer.hpp"
#include "talk/DrawObjectFactory.hpp"
#include "talk/MultiDrawObject.hpp"
#include "talk/SentStringDrawObject.hpp"
#include "talk/StringDrawObject.hpp"
#include "TalkTestSupport.hpp"

#include <memory>

namespace {

using talktest::RecordingFontLayer;
using talktest::RecordingImageLayer;

class DrawObjectTest : public talktest::TalkFixture
{
};

TEST_F(DrawObjectTest, AFadeRunsTenFramesAndCommitsOnTheTenth)
{
    auto object = CreateImageDrawObject(CADVPoint(5, 6), nullptr, CADVRect(0, 0, 20, 10), 0xFFFFFFFF);
    DrawEffect fade;
    fade.alpha(0, 10, -255, 0);
    object->SetDrawEffect(fade);
    // The end frame is start + frames = 0 + 10.
    EXPECT_EQ(object->EndFrame(), 10);
    std::vector<int> alphas;
    // Each Step evaluates the next frame starting from frame 0. Alpha is 255 - trunc(25.5 t): at t
    // = 3 that is 255 - 76 = 179.
    for (int frame = 0; frame < 10; ++frame) {
        object->Step(false);
        alphas.push_back(static_cast<int>(object->Current().colour >> 24));
    }
    EXPECT_EQ(alphas, (std::vector<int> {255, 230, 204, 179, 153, 128, 102, 77, 51, 26}));
    // GetAlpha reads the base colour, which only the commit changes.
    EXPECT_EQ(object->GetAlpha(), 255) << "not committed before frame 10";
    // The eleventh step reaches frame 10, the end frame, and commits the fade into the base.
    object->Step(false);
    EXPECT_EQ(object->GetAlpha(), 0);
    EXPECT_EQ(object->TimedList(), nullptr) << "the committed list is dropped";
    EXPECT_EQ(fade.Timed()->Effects().size(), 1u) << "the script's effect keeps its list";
    object->Step(false);
    EXPECT_EQ(object->Current().colour >> 24, 0u);
    // The counter reads 12 after twelve steps.
    EXPECT_EQ(object->GetCount(), 12);
    // Size is the object's own: a commit never touches it.
    EXPECT_EQ(object->Base().w, 20.0f);
}

TEST_F(DrawObjectTest, WithoutEffectsNothingChanges)
{
    auto object = CreateNullDrawObject();
    object->SetPosition(CADVPoint(3, 4));
    object->Step(false);
    // The first step evaluates frame 0, which is also the end frame, yet nothing is flagged
    // because there is no list.
    EXPECT_FALSE(object->IsFinalFlagged()) << "frame 0 is the end frame; with no list there is nothing to commit";
    for (int i = 0; i < 5; ++i)
        object->Step(false);
    EXPECT_EQ(object->Current().x, 3.0f);
    EXPECT_EQ(object->Current().y, 4.0f);
    EXPECT_EQ(object->Current().colour, 0xFFFFFFFFu);
}

TEST_F(DrawObjectTest, SetFinalCommitsAMoveOnTheNextStep)
{
    auto object = CreateNullDrawObject();
    DrawEffect move;
    move.move(0, 10, 100, -50, 0);
    object->SetDrawEffect(move);
    for (int i = 0; i < 3; ++i)
        object->Step(false);
    // Three steps evaluate frames 0 to 2, so x = 100 × 2 / 10 = 20.
    EXPECT_EQ(object->Current().x, 20.0f);
    // SetFinal makes the next step jump to the end state and commit it into the base position.
    object->SetFinal();
    object->Step(false);
    EXPECT_EQ(object->Current().x, 100.0f);
    EXPECT_EQ(object->Base().x, 100.0f);
    EXPECT_EQ(object->Base().y, -50.0f);
    object->Step(false);
    EXPECT_EQ(object->Current().x, 100.0f) << "committed once, not applied again";

    // Step (true) does the same for the whole timeline.
    auto fading = CreateNullDrawObject();
    DrawEffect fade;
    fade.alpha(30, 60, -255, 0);
    fading->SetDrawEffect(fade);
    // Step(true) commits straight away, even though this fade does not start until frame 30.
    fading->Step(true);
    EXPECT_EQ(fading->GetAlpha(), 0);
}

TEST_F(DrawObjectTest, EffectsAddedLaterApplyAtOnceWhenTheirStartHasPassed)
{
    auto object = CreateNullDrawObject();
    DrawEffect first;
    first.move(0, 100, 100, 0, 0);
    object->SetDrawEffect(first);
    for (int i = 0; i < 20; ++i)
        object->Step(false);
    DrawEffect second;
    second.move(0, 10, 0, 30, 0);
    // The added effect is timed on the object's running counter, so its window of frames 0 to 10
    // is already behind it.
    object->AddDrawEffect(second);
    EXPECT_EQ(object->GetCount(), 20) << "the frame counter keeps running";
    object->Step(false);
    // The first move is still in progress: 100 × 20 / 100 = 20.
    EXPECT_EQ(object->Current().x, 20.0f);
    EXPECT_EQ(object->Current().y, 30.0f) << "past its window: its end state";
}

TEST_F(DrawObjectTest, SetDeleteCountsStepsOrDeletesAtOnce)
{
    auto object = CreateNullDrawObject();
    // The count is in steps; the object is flagged on the third step.
    object->SetDelete(3);
    object->Step(false);
    object->Step(false);
    EXPECT_FALSE(object->IsDeleteFlagged());
    object->Step(false);
    EXPECT_TRUE(object->IsDeleteFlagged());

    auto now = CreateNullDrawObject();
    // A count of 0 flags the object at once, with no step needed.
    now->SetDelete(0);
    EXPECT_TRUE(now->IsDeleteFlagged());

    // A chara picture made of parts counts its lifetime too.
    auto picture = MakeADVShared<MultiDrawObject>(CADVPoint(0, 0));
    picture->AddChild(CreateNullDrawObject());
    picture->SetDelete(2);
    picture->Step(false);
    EXPECT_FALSE(picture->IsDeleteFlagged());
    picture->Step(false);
    EXPECT_TRUE(picture->IsDeleteFlagged());
    // The group's own counter advanced once for each step.
    EXPECT_EQ(picture->GetCount(), 2);
}

TEST_F(DrawObjectTest, ScriptColourMethods)
{
    auto object = CreateNullDrawObject();
    // Strings parse as a base-0 integer would: 0x means hex, a leading 0 means octal, anything
    // else is decimal, and text that is not a number gives 0.
    object->SetColor("0xFF102030");
    EXPECT_EQ(object->GetColor(), 0xFF102030u);
    // SetAlpha replaces only the top byte and keeps the colour bytes.
    object->SetAlpha(0x40);
    EXPECT_EQ(object->GetColor(), 0x40102030u);
    EXPECT_EQ(object->GetAlpha(), 0x40);
    object->SetColor("0777");
    EXPECT_EQ(object->GetColor(), 0777u);
    object->SetColor("4278190335");
    EXPECT_EQ(object->GetColor(), 0xFF0000FFu);
    object->SetColor("nonsense");
    EXPECT_EQ(object->GetColor(), 0u);
}

TEST_F(DrawObjectTest, GroupsMoveChildrenByTheDeltaAndColourThemAll)
{
    auto group = MakeADVShared<MultiDrawObject>(CADVPoint(10, 10));
    auto body = CreateNullDrawObject();
    body->SetPosition(CADVPoint(10, 10));
    auto face = CreateNullDrawObject();
    face->SetPosition(CADVPoint(30, 50));
    group->AddChild(body);
    group->AddChild(face);
    // Children move by the group's delta, (100, 200) - (10, 10) = (90, 190), so the face goes from
    // (30, 50) to (120, 240).
    group->SetPosition(CADVPoint(100, 200));
    EXPECT_EQ(body->GetPosition().Px, 100.0f);
    EXPECT_EQ(body->GetPosition().Py, 200.0f);
    EXPECT_EQ(face->GetPosition().Px, 120.0f);
    EXPECT_EQ(face->GetPosition().Py, 240.0f);
    // A colour set on the group is copied to every child.
    group->SetColorValue(0xFFAAAAAA);
    EXPECT_EQ(face->GetColor(), 0xFFAAAAAAu);

    // A message's SetAlpha reaches the message and every piece.
    stMessageSetting settings;
    auto message = MakeADVShared<SentStringDrawObject>(CADVPoint(0, 0), &settings);
    std::vector<std::shared_ptr<IDrawObject>> pieces {CreateTextDrawObject({0, 0}, "a"),
                                                      CreateTextDrawObject({18, 0}, "b"),
                                                      CreateTextR_TRIGGERObject(36, 0, 0xFF000000)};
    for (const auto& piece : pieces)
        message->AddChild(piece);
    // The trigger piece takes the alpha as well as the text pieces.
    message->SetAlpha(128);
    EXPECT_EQ(message->GetAlpha(), 128);
    for (const auto& piece : pieces)
        EXPECT_EQ(piece->GetAlpha(), 128);
}

TEST_F(DrawObjectTest, MultiPartsKeepTheirOwnTimelines)
{
    auto group = MakeADVShared<MultiDrawObject>(CADVPoint(0, 0));
    auto early = CreateNullDrawObject();
    auto late = CreateNullDrawObject();
    group->AddChild(early);
    group->AddChild(late);
    for (int i = 0; i < 5; ++i)
        group->Step(false);
    DrawEffect move;
    move.move(0, 10, 10, 0, 0);
    // Setting an effect restarts this part's counter, so late counts 1 while early, which kept its
    // counter, reaches 6.
    late->SetDrawEffect(move);
    group->Step(false);
    EXPECT_EQ(early->GetCount(), 6);
    EXPECT_EQ(late->GetCount(), 1);
    // The late part's first evaluated frame after SetDrawEffect is its frame 0, where the move is
    // still at 0.
    EXPECT_EQ(late->Current().x, 0.0f) << "the late part starts its move at its own frame 0";

    // A string's pieces are evaluated at the string's counter instead.
    auto text = MakeADVShared<StringDrawObject>(CADVPoint(0, 0));
    auto piece = CreateTextDrawObject({0, 0}, "x");
    text->AddChild(piece);
    for (int i = 0; i < 4; ++i)
        text->Step(false);
    DrawEffect slide;
    slide.move(0, 10, 10, 0, 0);
    piece->SetDrawEffect(slide);
    // The string's pieces are evaluated at the string's counter: the fifth step is frame 4, so x =
    // 10 × 4 / 10 = 4.
    text->Step(false);
    EXPECT_EQ(piece->Current().x, 4.0f);
}

TEST_F(DrawObjectTest, FinishingAMessageShowsEveryPiece)
{
    stMessageSetting settings;
    auto message = MakeADVShared<SentStringDrawObject>(CADVPoint(0, 0), &settings);
    auto hidden = CreateTextDrawObject({0, 0}, "b");
    DrawEffect later;
    // The piece is hidden from frame 0 and shown again at frame 50, as a reveal would do.
    later.alpha(0, 0, -255, 0);
    later.alpha(50, 0, 255, 0);
    hidden->SetDrawEffect(later);
    message->AddChild(hidden);
    message->Step(false);
    EXPECT_EQ(hidden->Current().colour >> 24, 0u);
    EXPECT_EQ(hidden->GetCount(), 0) << "pieces are evaluated at the message's counter";
    // Finishing commits the end state of every piece at once, without stepping to frame 50.
    message->Step(true);
    EXPECT_EQ(hidden->GetAlpha(), 255) << "finish commits every piece at its end state";
    EXPECT_EQ(message->RevealCounter(), 0);
}

TEST_F(DrawObjectTest, EachKindDrawsThroughItsLayer)
{
    RecordingImageLayer images;
    RecordingFontLayer fonts;
    int started = 0;
    // The last argument turns on the mirroring that the recorded call reports.
    auto picture = CreateImageDrawObject(CADVPoint(10, 20), nullptr, CADVRect(1, 2, 30, 40), 0x80FFFFFF, 1);
    picture->SetStartCallback([&started] { ++started; });
    DrawEffect turn;
    turn.rotate(0, 0, 1.5, 0);
    picture->SetDrawEffect(turn);
    // A zero-frame rotate applies its whole amount at frame 0, so the angle becomes 1.5.
    picture->Step(false);
    // Draws twice to show that the start callback fires only on the first draw.
    picture->Draw(images, fonts, picture->Current(), 4, picture->Current().colour, picture->Current().angle);
    picture->Draw(images, fonts, picture->Current(), 4, picture->Current().colour, picture->Current().angle);
    EXPECT_EQ(started, 1) << "the start callback runs once, before the first draw";
    ASSERT_EQ(images.calls.size(), 2u);
    const RecordingImageLayer::Call& call = images.calls[0];
    // The destination comes from the position (10, 20) and the source size (30 × 40); the source
    // keeps its own corner.
    EXPECT_EQ(call.destination.p.Px, 10.0f);
    EXPECT_EQ(call.destination.Sx, 30.0f);
    EXPECT_EQ(call.source.p.Py, 2.0f);
    EXPECT_EQ(call.depth, 4);
    EXPECT_EQ(call.colour, 0x80FFFFFFu);
    EXPECT_EQ(call.angle, 1.5);
    EXPECT_TRUE(call.mirror);
    picture->OnStart();
    EXPECT_EQ(started, 2) << "OnStart runs it at once";

    auto group = MakeADVShared<StringDrawObject>(CADVPoint(0, 0));
    // The trigger draws no character; it sets font size 20, flags 0x8000 and a colour for the text
    // pieces drawn after it.
    group->AddChild(CreateTextR_TRIGGERObject(20, 0x8000, 0xFF00FF00));
    // The three-byte string reaches the font layer unchanged.
    group->AddChild(CreateTextDrawObject({5, 6}, "\xE3\x81\x82"));
    group->Evaluate(0);
    group->Draw(images, fonts, group->Current(), -2, 0, 0);
    ASSERT_EQ(fonts.chars.size(), 1u);
    EXPECT_EQ(fonts.chars[0].text, "\xE3\x81\x82");
    EXPECT_EQ(fonts.chars[0].x, 5.0f);
    EXPECT_EQ(fonts.chars[0].depth, -2);
    EXPECT_EQ(fonts.chars[0].fontSize, 20) << "the trigger drawn before it selected the font";
    EXPECT_EQ(fonts.chars[0].fontColour, 0xFF00FF00u);
    EXPECT_EQ(fonts.flags, 0x8000);
}

TEST_F(DrawObjectTest, DrawListOrdersByDepthThenArrivalAndHidesDepths)
{
    auto images = std::make_shared<RecordingImageLayer>();
    auto fonts = std::make_shared<RecordingFontLayer>();
    DrawFunctionLayer context(images, fonts);
    auto a = CreateImageDrawObject({1, 0}, nullptr, CADVRect(0, 0, 1, 1), 0xFFFFFFFF);
    auto b = CreateImageDrawObject({2, 0}, nullptr, CADVRect(0, 0, 1, 1), 0xFFFFFFFF);
    auto c = CreateImageDrawObject({3, 0}, nullptr, CADVRect(0, 0, 1, 1), 0xFFFFFFFF);
    auto d = CreateImageDrawObject({4, 0}, nullptr, CADVRect(0, 0, 1, 1), 0xFFFFFFFF);
    // Entries are ordered by depth, smallest first, and within a depth by arrival, giving b, d, a,
    // c.
    context.Put(3, a);
    context.Put(-5, b);
    context.Put(3, c);
    context.Put(0, d);
    const auto order = [&context] {
        std::vector<float> xs;
        for (const auto& e : context.Entries())
            xs.push_back(e.object->Base().x);
        return xs;
    };
    EXPECT_EQ(order(), (std::vector<float> {2, 4, 1, 3}));
    context.Put(3, a);
    EXPECT_EQ(order(), (std::vector<float> {2, 4, 1, 3})) << "the same depth again keeps its place";
    EXPECT_EQ(context.Count(), 4u) << "each object once";
    // Moving a to another depth and back puts it behind c, the last arrival at depth 3.
    context.Put(0, a);
    context.Put(3, a);
    EXPECT_EQ(order(), (std::vector<float> {2, 4, 3, 1})) << "moved back: behind the others of the depth";
    EXPECT_EQ(context.DepthOf(b.get()), -5);

    // Hiding a depth skips it when drawing, but its entries stay in the list.
    context.HideDepth(0);
    d->SetDelete(0);
    // Stepping drops d from the list, since it is flagged; b, c and a are drawn, so the second
    // call is c.
    context.StepObjects(false);
    context.DrawObjects();
    EXPECT_EQ(context.Count(), 3u) << "the flagged object left the list";
    ASSERT_EQ(images->calls.size(), 3u);
    EXPECT_EQ(images->calls[0].depth, -5);
    EXPECT_EQ(images->calls[1].destination.p.Px, 3.0f);
    EXPECT_EQ(fonts->objects, 3);
    // c moves to the hidden depth, so only b and a are drawn.
    context.Put(0, c);
    images->calls.clear();
    context.DrawObjects();
    EXPECT_EQ(images->calls.size(), 2u) << "depth 0 is hidden";
    context.ShowDepth(0);
    // RemoveDepth(3) drops a, leaving b at -5 and c at 0.
    context.RemoveDepth(3);
    EXPECT_EQ(context.Count(), 2u);
    EXPECT_EQ(context.CountAtDepth(0), 1u);
    context.Clear();
    EXPECT_EQ(context.Count(), 0u);
}

} // namespace
