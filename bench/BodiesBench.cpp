// The bodies' share of a stage frame on a busy test stage (tests/actors/stages/busy.stage: lone
// blocks, platforms, round harmful and solid objects in view, plus 200 enemy bullets in the upper
// half of the view), in the whole game started headless with the generated data: the bodies'
// passes of one play frame alone (input, physics, start of frame, screen clamp with the world and
// object collision, bullet damage, trail) against the whole stage frame with its world passes and
// drawing. The heroine runs into the view's right edge and the mirrored body into the left wall;
// the decoy stands on the floor; nobody is hurt, so every iteration is the same frame.
#include "BenchStageGame.hpp"

#include "actors/bodies/cBinarySlime.hpp"
#include "actors/bodies/cDecoi.hpp"
#include "actors/bodies/cPlayer.hpp"
#include "app/cInputFunc.hpp"
#include "scenes/cStageScene.hpp"
#include "world/CharacterManager.hpp"

#include <benchmark/benchmark.h>

namespace {

constexpr int kBullets = 200;

// The game started headless on the busy stage, its images loaded and its bodies settled; closed
// again by the destructor.
class BusyStage
{
public:
    explicit BusyStage(benchmark::State& state) : m_State(state)
    {
        m_Started = m_Game.Enter(state, 6, 1, std::string(ACTOR_TEST_STAGES) + "/busy.stage");
        if (!m_Started)
            return;

        cDecoiObj.active = 1;
        cDecoiObj.SetPosition(272, 436);
        for (int i = 0; i < kBullets; ++i)
            g_CharacterManager.SpawnEnemyBullet(static_cast<float>(24 + (i % 20) * 22), static_cast<float>(40 + (i / 20) * 18),
                                                0, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, -1, 1.0f, u"Bench");
        // Past the input lock, with right held: the heroine presses against the view's right
        // edge, the mirrored body against the left wall.
        g_InputFunc.StickAngle = -1;
        g_InputFunc.HoldRight = 30;
        for (int i = 0; i < 200; ++i)
            g_StageScene.Update();
        m_Ready = Steady();
        if (!m_Ready)
            state.SkipWithError("the bodies did not settle");
    }

    ~BusyStage()
    {
        if (m_Started) {
            m_State.counters["chips_on_screen"] = static_cast<double>(ChipsOnScreen());
            m_State.counters["objects_active"] = static_cast<double>(ActiveObjects());
        }
    }

    bool Ready() const { return m_Ready; }

    // Still in play, nobody hurt, every body in its place.
    static bool Steady()
    {
        return g_StageScene.State == StageSceneState::Play && cPlayerObj.movementMode == 0 && cBinarySlimeObj.active
            && cDecoiObj.active && cPlayerObj.onGround && cBinarySlimeObj.wallContact;
    }

private:
    static int ChipsOnScreen()
    {
        int n = 0;
        for (const auto& c : g_CharacterManager.chips)
            n += (c->onScreen && (c->kind == 2 || c->kind == 5)) ? 1 : 0;
        return n;
    }

    static int ActiveObjects()
    {
        int n = 0;
        for (const auto& o : g_CharacterManager.objects)
            n += o->active ? 1 : 0;
        return n;
    }

    benchmark::State& m_State;
    BenchStageGame m_Game;
    bool m_Started = false;
    bool m_Ready = false;
};

// The bodies' work of one play frame, in the stage scene's order.
void BodyPasses()
{
    cPlayer& heroine = cPlayerObj;
    cPlayer& mirrored = cBinarySlimeObj;
    cPlayer& decoy = cDecoiObj;
    heroine.ApplyInput();
    mirrored.ApplyInput();
    heroine.UpdatePhysics();
    UpdateDecoyControl();
    mirrored.UpdatePhysics();
    heroine.BeginFrame();
    decoy.BeginFrame();
    mirrored.BeginFrame();
    heroine.ClampToScreen();
    decoy.ClampToScreen();
    mirrored.ClampToScreen();
    heroine.CheckDamageSources();
    decoy.CheckDamageSources();
    mirrored.CheckDamageSources();
    heroine.UpdateTrail();
    decoy.UpdateTrail();
    mirrored.UpdateTrail();
}

void BM_BodiesOfABusyStageFrame(benchmark::State& state)
{
    BusyStage stage(state);
    if (!stage.Ready())
        return;
    for (auto _ : state)
        BodyPasses();
    if (!BusyStage::Steady())
        state.SkipWithError("a body left its place during the run");
}
BENCHMARK(BM_BodiesOfABusyStageFrame)->Unit(benchmark::kMicrosecond);

void BM_WholeBusyStageFrame(benchmark::State& state)
{
    BusyStage stage(state);
    if (!stage.Ready())
        return;
    for (auto _ : state)
        g_StageScene.Update();
    if (!BusyStage::Steady())
        state.SkipWithError("a body left its place during the run");
}
BENCHMARK(BM_WholeBusyStageFrame)->Unit(benchmark::kMicrosecond);

} // namespace
