// The circle grid against the full scan of the object list: every object whose centre lies within
// a reach plus its own radius of a point is among the grid's answer, in list order, and a count
// over the grid's copies of the objects gives what the same test over the objects gives, while
// objects are made by the factory and by hand, their centres, radii and push-apart values written
// directly (as the objects' code writes them), turned with the stage, given circles no cell can
// hold, and the list emptied and refilled behind the grid's back. The push apart's count over the
// grid's blocks of copies matches its test of one copy at a time over the whole list on awkward
// values.
#include "GridTestSupport.hpp"

#include "world/PushApart.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>
#include <vector>

namespace {

using worldtest::GridFixture;

class CircleGridTest : public GridFixture
{
protected:
    CircleGridTest() { m_Random.seed(20261218u); }

    // Objects of assorted radii scattered over the field.
    void Scatter(int count)
    {
        for (int i = 0; i < count; ++i) {
            cEnemyObjectBase& o = ScatterOne();
            o.radius = Below(10) == 0 ? 0.0f : Uniform(2.0f, 60.0f);
        }
    }

    void ExpectAroundCoversScan(float x, float y, float reach)
    {
        std::vector<std::int32_t> near;
        g_CharacterManager.circleGrid.QueryAround(x, y, reach, near);
        ASSERT_TRUE(std::is_sorted(near.begin(), near.end()));
        ASSERT_EQ(std::adjacent_find(near.begin(), near.end()), near.end());
        const auto& objects = g_CharacterManager.objects;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const cEnemyObjectBase& o = *objects[i];
            // The tests' own form: a NaN anywhere passes them, as the distance compares false.
            if (!(CharacterManager::Distance(x, y, o.x, o.y) > reach + o.radius)) {
                ASSERT_TRUE(std::binary_search(near.begin(), near.end(), static_cast<std::int32_t>(i)))
                    << "object " << i << " at " << o.x << "," << o.y << " radius " << o.radius << " missing for "
                    << x << "," << y << " reach " << reach;
            }
        }
        // The count over the grid's copies gives what the same test over the objects gives.
        const auto takes = [&](float ox, float oy, float radius, std::int32_t id, float mass, bool pushable,
                               bool removed) {
            return !(CharacterManager::Distance(x, y, ox, oy) > reach + radius) && pushable && !removed
                && id % 3 != 0 && !(mass < 1.0f);
        };
        CircleGrid::Tally scan;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const cEnemyObjectBase& o = *objects[i];
            if (takes(o.x, o.y, o.radius, o.id, o.mass, o.pushable != 0, o.removed != 0)) {
                ++scan.count;
                scan.last = static_cast<std::int32_t>(i);
            }
        }
        const CircleGrid::Tally tally
            = g_CharacterManager.circleGrid.CountAround(x, y, reach, [&](const CircleGrid::Lanes& lanes) {
                  std::uint32_t taken = 0;
                  for (int lane = 0; lane < CircleGrid::Lanes::kWidth; ++lane) {
                      const CircleGrid::Circle c = lanes.At(lane);
                      if (takes(c.x, c.y, c.radius, c.id, c.mass, c.pushable != 0, c.removed != 0))
                          taken |= 1u << lane;
                  }
                  return taken;
              });
        ASSERT_EQ(tally.count, scan.count) << x << "," << y << " reach " << reach;
        ASSERT_EQ(tally.last, scan.last) << x << "," << y << " reach " << reach;
    }

    void RandomQueries(int count) override
    {
        for (int q = 0; q < count; ++q) {
            const float reach = Below(8) == 0 ? 0.0f : Uniform(0.0f, 120.0f);
            ExpectAroundCoversScan(Uniform(-200.0f, 1500.0f), Uniform(-200.0f, 1100.0f), reach);
        }
    }

    cEnemyObjectBase& Any() { return *g_CharacterManager.objects[static_cast<std::size_t>(Below(500))]; }

    // Not asked: this grid answers about circles, not rectangles.
    void ExpectQueryCoversScan(float, float, float, float) override {}
};

TEST_F(CircleGridTest, QueriesFindEveryObjectTheScanFindsAsCentresAndRadiiAreWritten)
{
    Scatter(500);
    RandomQueries(300);

    // Written the ways the objects' code writes them, each query straight after: the grid hears
    // of every write.
    for (int i = 0; i < 300; ++i) {
        cEnemyObjectBase& o = Any();
        switch (Below(10)) {
        case 0: o.x += Uniform(-300.0f, 300.0f); break;
        case 1: o.y -= Uniform(-300.0f, 300.0f); break;
        case 2: o.x = o.nextX = Uniform(0.0f, 1280.0f); break;
        case 3: o.radius *= 3.0; break; // grown past every circle the grid was built with
        case 4: o.radius = Uniform(0.0f, 400.0f); break;
        // What the push apart reads from the grid's copies besides the circle.
        case 5: o.removed = o.removed ? 0 : 1; break;
        case 6: o.pushable = o.pushable ? 0 : 1; break;
        case 7: o.mass = Uniform(0.0f, 2.0f); break;
        case 8: o.id += 1; break;
        default: o.SetPosition(Uniform(0.0f, 1280.0f), Uniform(0.0f, 960.0f)); break;
        }
        RandomQueries(1);
    }

    // A quarter turn of the whole stage about a point.
    for (const auto& object : g_CharacterManager.objects) {
        const float x = object->x;
        object->x = 640.0f - (object->y - 480.0f) + 7.5f;
        object->y = 480.0f + (x - 640.0f);
    }
    RandomQueries(300);

    // Circles no cell can hold, and objects far off.
    auto& objects = g_CharacterManager.objects;
    objects[3]->x = std::numeric_limits<float>::quiet_NaN();
    objects[4]->SetPosition(3.0e20f, -3.0e20f);
    objects[5]->SetPosition(9.0e8f, 5.0f);
    objects[6]->radius = -10.0f;
    objects[7]->radius = std::numeric_limits<float>::quiet_NaN();
    objects[8]->radius = 9000.0f;
    objects[9]->radius = std::numeric_limits<float>::infinity();
    RandomQueries(300);
    ExpectAroundCoversScan(3.0e20f, -3.0e20f, 5.0f);
    ExpectAroundCoversScan(9.0e8f - 30.0f, 5.0f, 0.0f);
    ExpectAroundCoversScan(100.0f, 100.0f, 1.0e30f);
    ExpectAroundCoversScan(100.0f, 100.0f, std::numeric_limits<float>::infinity());
    // A reach that is negative or not a number asks for every object.
    for (const float reach : {-50.0f, std::numeric_limits<float>::quiet_NaN()}) {
        std::vector<std::int32_t> near;
        g_CharacterManager.circleGrid.QueryAround(100.0f, 100.0f, reach, near);
        EXPECT_EQ(near.size(), objects.size());
    }

    // The list emptied and refilled by hand to the same length.
    const std::size_t length = objects.size();
    objects.clear();
    for (std::size_t i = 0; i < length; ++i)
        Add(Uniform(0.0f, 1280.0f), Uniform(0.0f, 960.0f)).radius = Uniform(2.0f, 60.0f);
    RandomQueries(300);
}

TEST_F(CircleGridTest, PushApartCountsOverTheBlocksAsOneAtATimeOverTheList)
{
    // Neighbours of a crowd of one cell and the next, more than a block of eight to a cell: NaN,
    // infinite, huge and tiny values, negative radii, the asking object's own id, removed and
    // unpushable ones, equal, lighter and NaN masses, and centres a float step either side of
    // the reach.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Neighbour
    {
        float dx, dy, radius, mass;
        bool sameId;
        std::uint8_t pushable, removed;
    };
    const Neighbour table[] = {
        {10, 0, 20, 1, false, 1, 0},      {10, 0, 20, 1, true, 1, 0},       {10, 0, 20, 1, false, 0, 0},
        {10, 0, 20, 1, false, 1, 1},      {10, 0, 20, 0.5f, false, 1, 0},  {10, 0, 20, 2, false, 1, 0},
        {10, 0, 20, nan, false, 1, 0},    {nan, 0, 20, 1, false, 1, 0},     {0, nan, 20, 1, false, 1, 0},
        {inf, 0, 20, 1, false, 1, 0},     {0, -inf, 20, 1, false, 1, 0},    {10, 0, nan, 1, false, 1, 0},
        {10, 0, inf, 1, false, 1, 0},     {3e30f, 0, 1e30f, 1, false, 1, 0}, {0, 0, 1e-30f, 1, false, 1, 0},
        {1e-20f, 0, 1e-30f, 1, false, 1, 0}, {30, 0, -5, 1, false, 1, 0},   {0, 0, -50, 1, false, 1, 0},
        {40, 0, 20, 1, false, 1, 0},      {40.00001f, 0, 20, 1, false, 1, 0}, {0, -39.999996f, 20, 1, false, 1, 0},
        {24, 32, 20, 1, false, 1, 0},     {24.000002f, 32, 20, 1, false, 1, 0}, {-28.284271f, 28.284271f, 20, 1, false, 1, 0},
        {60, 60, 20, 1, false, 1, 0},     {9e8f, 0, 20, 1, false, 1, 0},    {0, 41, 20, 1, false, 1, 0},
    };
    struct Self
    {
        float x, y, radius, mass;
    };
    const Self selves[] = {{300, 300, 20, 1}, {316, 284, 20, 1}, {300, 300, 0x1p-41f, 1}, {300, 300, 2e18f, 1},
                           {300, 300, nan, 1}, {300, 300, 20, nan}, {nan, 300, 20, 1}};
    auto& objects = g_CharacterManager.objects;
    std::uint64_t taken = 0;
    for (const Self& self : selves) {
        objects.clear();
        cEnemyObjectBase& asking = Add(self.x, self.y);
        asking.radius = self.radius;
        asking.mass = self.mass;
        // Three rounds of the table so that cells hold several blocks, the last part full.
        for (int round = 0; round < 3; ++round)
            for (const Neighbour& n : table) {
                cEnemyObjectBase& o = Add(300.0f + n.dx, 300.0f + n.dy);
                o.radius = n.radius;
                o.mass = n.mass;
                o.pushable = n.pushable;
                o.removed = n.removed;
                if (n.sameId)
                    o.id = asking.id;
            }
        // Some move into the next cell and back, so that the copies are filed out of order.
        for (std::size_t i = 5; i < objects.size(); i += 7)
            objects[i]->x += 40.0f;
        for (std::size_t i = 5; i < objects.size(); i += 14)
            objects[i]->x -= 40.0f;

        const PushApart pushes(CircleGrid::CircleOf(asking));
        CircleGrid::Tally scan;
        for (std::size_t i = 0; i < objects.size(); ++i)
            if (pushes.Pushes(CircleGrid::CircleOf(*objects[i]))) {
                ++scan.count;
                scan.last = static_cast<std::int32_t>(i);
            }
        const CircleGrid::Tally tally
            = g_CharacterManager.circleGrid.CountAround(asking.x, asking.y, asking.radius, pushes);
        EXPECT_EQ(tally.count, scan.count) << self.x << "," << self.y << " radius " << self.radius;
        EXPECT_EQ(tally.last, scan.last) << self.x << "," << self.y << " radius " << self.radius;
        taken += scan.count;
        // Each lane of a block as its copy alone.
        for (std::size_t i = 0; i < objects.size(); i += CircleGrid::Lanes::kWidth) {
            CircleGrid::Lanes lanes {};
            for (int lane = 0; lane < CircleGrid::Lanes::kWidth && i + static_cast<std::size_t>(lane) < objects.size(); ++lane)
                lanes.Put(lane, CircleGrid::CircleOf(*objects[i + static_cast<std::size_t>(lane)]), 0);
            std::uint32_t one = 0;
            for (int lane = 0; lane < CircleGrid::Lanes::kWidth; ++lane)
                one |= pushes.Pushes(lanes.At(lane)) ? 1u << lane : 0u;
            EXPECT_EQ(pushes(lanes), one) << "objects from " << i;
#if defined(__x86_64__)
            if (PushApart::Avx2Runs()) {
                EXPECT_EQ(pushes.Avx2(lanes), one) << "objects from " << i << ", AVX2";
            }
#endif
        }
    }
    // Both pushers and neighbours that do not push were met.
    EXPECT_GT(taken, 20u);
    EXPECT_LT(taken, std::size(selves) * 3 * std::size(table) - 20u);
}

TEST_F(CircleGridTest, AnObjectMadeInADestroyedOnesMemoryIsNotTakenForIt)
{
    // The allocator hands a destroyed object's memory to the next object made, so a list emptied
    // and refilled holds new objects at old addresses in the old places; here the same memory is
    // used on purpose, with a pusher replaced by one that does not push, and a far object by a
    // pusher within reach.
    struct Case
    {
        const char* name;
        float oldX, newX;
        std::uint8_t newPushable;
        std::uint64_t pushers;
    };
    const Case cases[] = {
        {"a pusher by one that does not push", 120, 120, 0, 0},
        {"a far object by a pusher within reach", 900, 120, 1, 1},
    };
    auto& objects = g_CharacterManager.objects;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        objects.clear();
        cEnemyObjectBase& asking = Add(100, 100);
        Add(c.oldX, 100);
        const PushApart pushes(CircleGrid::CircleOf(asking));
        const auto count = [&] { return g_CharacterManager.circleGrid.CountAround(100, 100, asking.radius, pushes).count; };
        ASSERT_EQ(count(), c.oldX < 200 ? 1u : 0u);

        cEnemyObjectBase* memory = objects[1].release();
        memory->~cEnemyObjectBase();
        cEnemyObjectBase* made = new (memory) cEnemyObjectBase();
        objects[1].reset(made);
        made->id = asking.id + 100;
        made->SetPosition(c.newX, 100);
        made->active = 1;
        made->pushable = c.newPushable;
        EXPECT_EQ(count(), c.pushers);
    }
}

} // namespace
