// The effect kinds evaluated on a draw object frame by frame, the loops, the list records they
// share, the order of equal ends, 64-bit frame windows and lists that would repeat themselves.
#include "talk/DrawEffect.hpp"
#include "talk/DrawObjectFactory.hpp"
#include "talk/LoopDrawEffectObject.hpp"
#include "talk/MultiDrawObject.hpp"
#include "TalkTestSupport.hpp"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;

// The current state of an object with this base colour, given the effect, at frame n.
DrawState EvaluateAt(const DrawEffect& effect, std::uint32_t baseColour, std::int64_t n)
{
    auto object = CreateNullDrawObject();
    object->SetColorValue(baseColour);
    object->SetDrawEffect(effect);
    object->Evaluate(n);
    return object->Current();
}

struct EffectCase
{
    const char* what;
    std::function<void(DrawEffect&)> build;
    std::uint32_t baseColour;
    std::int64_t frame;
    float x;
    float y;
    std::uint32_t colour;
    double angle;
};

class DrawEffectTest : public talktest::TalkFixture
{
};

TEST_F(DrawEffectTest, EveryKindAppliesItsStepThenItsWholeAmount)
{
    const auto fadeOut = [](DrawEffect& e) { e.alpha(0, 30, -255, 0); };
    const auto fadeInLate = [](DrawEffect& e) { e.alpha(10, 0, 255, 0); };
    const auto move = [](DrawEffect& e) { e.move(0, 3, 10, 0, 0); };
    const auto darken = [](DrawEffect& e) { e.color(0, 10, -300, 0); };
    const auto brighten = [](DrawEffect& e) { e.color(0, 1, 300, 0); };
    const auto turn = [](DrawEffect& e) { e.rotate(0, 4, kPi, 0); };
    const auto spin = [](DrawEffect& e) { e.rotatePersistent(0, 10, 1.0, 0); };
    const auto drift = [](DrawEffect& e) { e.movePersistent(5, 2, 4, -2, 0); };
    const auto fadeForever = [](DrawEffect& e) { e.alphaPersistent(0, 10, -100, 0); };
    const auto jump = [](DrawEffect& e) { e.move(5, 0, 7, 9, 0); };
    const auto loop2 = [](DrawEffect& e) {
        DrawEffect inner;
        inner.alpha(0, 10, 100, 0);
        ASSERT_TRUE(e.loop(0, 2, inner));
    };
    const auto emptyLoop = [](DrawEffect& e) {
        DrawEffect nothing;
        ASSERT_TRUE(e.loopPersistent(0, nothing));
    };
    const std::vector<EffectCase> cases = {
        // alpha (0, 30, -255): 255 - trunc(8.5 t) during frames 0..29, then 0.
        {"fade t0", fadeOut, 0xFFFFFFFF, 0, 0, 0, 0xFFFFFFFF, 0},
        {"fade t1", fadeOut, 0xFFFFFFFF, 1, 0, 0, 0xF7FFFFFF, 0},
        {"fade t15", fadeOut, 0xFFFFFFFF, 15, 0, 0, 0x80FFFFFF, 0},
        {"fade t29", fadeOut, 0xFFFFFFFF, 29, 0, 0, 0x09FFFFFF, 0},
        {"fade t30", fadeOut, 0xFFFFFFFF, 30, 0, 0, 0x00FFFFFF, 0},
        {"fade t500", fadeOut, 0xFFFFFFFF, 500, 0, 0, 0x00FFFFFF, 0},
        // A 0-frame effect is whole from its start on, never partial.
        {"late fade t9", fadeInLate, 0x00123456, 9, 0, 0, 0x00123456, 0},
        {"late fade t10", fadeInLate, 0x00123456, 10, 0, 0, 0xFF123456, 0},
        {"late fade t11", fadeInLate, 0x00123456, 11, 0, 0, 0xFF123456, 0},
        {"jump t4", jump, 0xFFFFFFFF, 4, 0, 0, 0xFFFFFFFF, 0},
        {"jump t5", jump, 0xFFFFFFFF, 5, 7, 9, 0xFFFFFFFF, 0},
        // move (0, 3, 10, 0): 0, 3, 6, then 10.
        {"move t0", move, 0xFFFFFFFF, 0, 0, 0, 0xFFFFFFFF, 0},
        {"move t1", move, 0xFFFFFFFF, 1, 3, 0, 0xFFFFFFFF, 0},
        {"move t2", move, 0xFFFFFFFF, 2, 6, 0, 0xFFFFFFFF, 0},
        {"move t3", move, 0xFFFFFFFF, 3, 10, 0, 0xFFFFFFFF, 0},
        // color (0, 10, -300): each byte drops 30 a frame and stops at 0; alpha untouched.
        {"darken t5", darken, 0x8080C0FF, 5, 0, 0, 0x80002A69, 0},
        {"darken t10", darken, 0x8080C0FF, 10, 0, 0, 0x80000000, 0},
        {"brighten t1", brighten, 0x10102030, 1, 0, 0, 0x10FFFFFF, 0},
        {"turn t2", turn, 0xFFFFFFFF, 2, 0, 0, 0xFFFFFFFF, kPi / 2},
        {"turn t9", turn, 0xFFFFFFFF, 9, 0, 0, 0xFFFFFFFF, kPi},
        // Persistent effects keep adding their step after their frames have passed.
        {"spin t20", spin, 0xFFFFFFFF, 20, 0, 0, 0xFFFFFFFF, 2.0},
        {"spin t100", spin, 0xFFFFFFFF, 100, 0, 0, 0xFFFFFFFF, 10.0},
        {"drift t4", drift, 0xFFFFFFFF, 4, 0, 0, 0xFFFFFFFF, 0},
        {"drift t11", drift, 0xFFFFFFFF, 11, 12, -6, 0xFFFFFFFF, 0},
        {"fade forever t30", fadeForever, 0xFFFFFFFF, 30, 0, 0, 0x00FFFFFF, 0},
        // A count-2 loop over alpha (0, 10, 100): cycles of 11 frames, e x 10 then 100.
        {"loop e0", loop2, 0x00000000, 0, 0, 0, 0x00000000, 0},
        {"loop e9", loop2, 0x00000000, 9, 0, 0, 0x5A000000, 0},
        {"loop e10", loop2, 0x00000000, 10, 0, 0, 0x64000000, 0},
        {"loop second cycle e0", loop2, 0x00000000, 11, 0, 0, 0x00000000, 0},
        {"loop second cycle e5", loop2, 0x00000000, 16, 0, 0, 0x32000000, 0},
        {"loop end", loop2, 0x00000000, 20, 0, 0, 0x64000000, 0},
        {"loop long after", loop2, 0x00000000, 400, 0, 0, 0x64000000, 0},
        {"persistent loop over nothing", emptyLoop, 0x80402010, 77, 0, 0, 0x80402010, 0},
    };
    for (const EffectCase& c : cases) {
        DrawEffect effect;
        c.build(effect);
        const DrawState s = EvaluateAt(effect, c.baseColour, c.frame);
        EXPECT_EQ(s.x, c.x) << c.what;
        EXPECT_EQ(s.y, c.y) << c.what;
        EXPECT_EQ(s.colour, c.colour) << std::hex << c.what << " got " << s.colour;
        EXPECT_NEAR(s.angle, c.angle, 1e-12) << c.what;
    }
}

TEST_F(DrawEffectTest, LoopWindowIsCountTimesThePeriod)
{
    DrawEffect inner;
    inner.alpha(0, 10, 100, 0);
    DrawEffect outer;
    ASSERT_TRUE(outer.loop(7, 2, inner));
    const auto& loop = static_cast<const LoopDrawEffectObject&>(*outer.Timed()->Effects().front());
    EXPECT_EQ(loop.period, 10);
    EXPECT_EQ(loop.start, 7);
    EXPECT_EQ(loop.end, 27);
    EXPECT_EQ(loop.frames, 20u);

    DrawEffect empty;
    DrawEffect overNothing;
    ASSERT_TRUE(overNothing.loop(5, 3, empty));
    const IDrawEffectObject& none = *overNothing.Timed()->Effects().front();
    EXPECT_EQ(none.end, 5) << "without nested effects the end stays at the start";

    // A persistent loop repeats its cycle for as long as the object lives.
    DrawEffect persistent;
    ASSERT_TRUE(persistent.loopPersistent(0, inner));
    EXPECT_EQ(EvaluateAt(persistent, 0, 11 * 40 + 3).colour, 0x1E000000u);
}

TEST_F(DrawEffectTest, EqualEndsKeepTheirOrderWhenSorted)
{
    // Many zero-frame fades that all end on frame 0, alternating -255 and +255, behind effects
    // with later ends that the sort must move.
    DrawEffect effect;
    for (int i = 0; i < 24; ++i)
        effect.move(50 - i, 1, 0, 0, 0);
    std::vector<const IDrawEffectObject*> written;
    for (int i = 0; i < 41; ++i) {
        effect.alpha(0, 0, i % 2 == 0 ? -255 : 255, 0);
        written.push_back(effect.Timed()->Effects().back().get());
    }
    auto object = CreateNullDrawObject();
    object->SetDrawEffect(effect); // sorts the shared list
    std::vector<const IDrawEffectObject*> sorted;
    for (const auto& e : effect.Timed()->Effects())
        if (e->end == 0)
            sorted.push_back(e.get());
    EXPECT_EQ(sorted, written) << "equal ends stay in the order they were written";
    object->Evaluate(0);
    EXPECT_EQ(object->Current().colour >> 24, 0u) << "the last written fade (-255) applies last";

    // The reveal of a text piece: hidden, then shown on its frame (0 here).
    DrawEffect reveal;
    reveal.alpha(0, 0, -255, 0);
    reveal.alpha(0, 0, 255, 0);
    EXPECT_EQ(EvaluateAt(reveal, 0xFFFFFFFF, 0).colour >> 24, 0xFFu);
}

TEST_F(DrawEffectTest, SortingByEndMatchesAStableSortAtEveryLength)
{
    // Short lists are sorted by another path than long ones; both must give the stable order,
    // on either side of the length where they part.
    for (const int length : {2, 3, 7, 16, 17, 40}) {
        DrawEffect effect;
        for (int i = 0; i < length; ++i)
            effect.alpha(static_cast<std::uint32_t>((i * 7 + 3) % 5), 0, i % 2 == 0 ? -255 : 255, 0);
        std::vector<std::shared_ptr<IDrawEffectObject>> expected(effect.Timed()->Effects().begin(),
                                                                 effect.Timed()->Effects().end());
        std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) { return a->end < b->end; });
        effect.Timed()->SortByEnd();
        const std::vector<std::shared_ptr<IDrawEffectObject>> sorted(effect.Timed()->Effects().begin(),
                                                                     effect.Timed()->Effects().end());
        EXPECT_EQ(sorted, expected) << length << " effects";
    }
}

TEST_F(DrawEffectTest, FrameWindowsAre64Bit)
{
    DrawEffect effect;
    effect.alpha(0xFFFFFFF0u, 0x20u, -255, 0);
    const IDrawEffectObject& fade = *effect.Timed()->Effects().front();
    EXPECT_EQ(fade.end, 0x100000010LL) << "start + frames does not wrap";
    auto object = CreateNullDrawObject();
    object->SetDrawEffect(effect);
    EXPECT_EQ(object->EndFrame(), 0x100000010LL);
    object->Evaluate(100);
    EXPECT_EQ(object->Current().colour, 0xFFFFFFFFu) << "not started yet";

    // A loop over an effect that ends near 2^33 has a long, never empty, cycle; a huge count
    // holds the loop's end at the largest frame instead of wrapping.
    DrawEffect inner;
    inner.alpha(0xFFFFFFFFu, 0xFFFFFFFFu, 10, 0);
    DrawEffect outer;
    ASSERT_TRUE(outer.loop(3, 0xFFFFFFFFu, inner));
    const auto& loop = static_cast<const LoopDrawEffectObject&>(*outer.Timed()->Effects().front());
    EXPECT_EQ(loop.period, 0x1FFFFFFFELL);
    EXPECT_EQ(loop.end, std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(EvaluateAt(outer, 0x00000000, 1000).colour, 0u);
    DrawEffect zeroPeriodInner;
    zeroPeriodInner.alpha(0, 0, 50, 0);
    DrawEffect zeroPeriod;
    ASSERT_TRUE(zeroPeriod.loopPersistent(0, zeroPeriodInner));
    // Period 0: every frame is a whole one-frame cycle showing the end state.
    EXPECT_EQ(EvaluateAt(zeroPeriod, 0, 1000).colour, 0x32000000u);
}

TEST_F(DrawEffectTest, ListsThatWouldRepeatThemselvesAreRefused)
{
    DrawEffect e;
    e.alpha(0, 4, 10, 0);
    EXPECT_FALSE(e.loop(0, 2, e));
    EXPECT_EQ(e.Timed()->Effects().size(), 1u);
    // Its persistent list repeating its timed list is no cycle.
    EXPECT_TRUE(e.loopPersistent(0, e));

    DrawEffect a;
    DrawEffect b;
    b.move(0, 2, 1, 1, 0);
    ASSERT_TRUE(a.loop(0, 1, b));
    DrawEffect c;
    ASSERT_TRUE(c.loop(0, 1, a));
    EXPECT_FALSE(b.loop(0, 1, c)) << "b -> c -> a -> b";
    EXPECT_FALSE(b.loop(0, 1, a));
    EXPECT_EQ(b.Timed()->Effects().size(), 1u);

    // Through a draw object: its list is a's; adding entries that loop over a is refused.
    auto object = CreateNullDrawObject();
    object->SetDrawEffect(a);
    DrawEffect loopsOverA;
    ASSERT_TRUE(loopsOverA.loop(0, 1, a));
    EXPECT_FALSE(object->AddDrawEffect(loopsOverA));
    EXPECT_EQ(a.Timed()->Effects().size(), 1u);
    object->Evaluate(1); // would recurse without end had the append gone through

    // Appending a list onto itself copies its entries first.
    DrawEffect twice;
    twice.move(0, 2, 10, 0, 0);
    twice.move(0, 4, 0, 8, 0);
    auto mover = CreateNullDrawObject();
    mover->SetDrawEffect(twice);
    EXPECT_TRUE(mover->AddDrawEffect(twice));
    EXPECT_EQ(twice.Timed()->Effects().size(), 4u);
    mover->Evaluate(10);
    EXPECT_EQ(mover->Current().x, 20.0f);
    EXPECT_EQ(mover->Current().y, 16.0f);
}

TEST_F(DrawEffectTest, GroupAddsToEachSharedListOnce)
{
    auto group = MakeADVShared<MultiDrawObject>(CADVPoint(0, 0));
    auto first = CreateNullDrawObject();
    auto second = CreateNullDrawObject();
    group->AddChild(first);
    group->AddChild(second);
    DrawEffect start;
    start.move(0, 0, 10, 0, 0);
    group->SetDrawEffect(start);
    ASSERT_EQ(first->TimedList(), second->TimedList()) << "the children share the effect's list";

    DrawEffect more;
    more.move(0, 0, 5, 0, 0);
    EXPECT_TRUE(group->AddDrawEffect(more));
    EXPECT_EQ(start.Timed()->Effects().size(), 2u);
    group->Evaluate(0);
    EXPECT_EQ(first->Current().x, 15.0f);
    EXPECT_EQ(second->Current().x, 15.0f);
}

TEST_F(DrawEffectTest, ListRecordsAreSharedAndRecycled)
{
    const std::size_t freeBefore = DrawEffectList::FreeRecordCount();
    DrawEffectList* record = nullptr;
    {
        DrawEffect effect(1000000u);
        EXPECT_LE(effect.Timed()->Effects().capacity(), DrawEffect::kMaxReservedEffects);
        effect.alpha(0, 10, -255, 0);
        record = effect.Timed().get();
        auto object = CreateNullDrawObject();
        object->SetDrawEffect(effect);
        EXPECT_EQ(record->Holders(), 2);
        DrawEffect copy = effect;
        EXPECT_EQ(copy.Timed().get(), record) << "copies share, never copy, the list";
    }
    EXPECT_EQ(DrawEffectList::FreeRecordCount(), freeBefore + 1);
    DrawEffect reused;
    reused.move(0, 1, 1, 1, 0);
    EXPECT_EQ(reused.Timed().get(), record);
    EXPECT_EQ(reused.Timed()->Effects().size(), 1u) << "a recycled record starts empty";
}

} // namespace
