// The circle grid against the full scan of the object list: every object whose centre lies within
// a reach plus its own radius of a point is among the grid's answer, in list order, and a count
// over the grid's copies of the objects gives what the same test over the objects gives, while
// objects are made by the factory and by hand, their centres, radii and push-apart values written
// directly (as the objects' code writes them), turned with the stage, given circles no cell can
// hold, and the list emptied and refilled behind the grid's back.
#include "GridTestSupport.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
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

} // namespace
