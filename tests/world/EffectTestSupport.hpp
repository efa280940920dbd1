// Shared by the effect tests: every sheet slot an effect kind or the wipe draws from, loaded
// with plain grey test pictures so that their draws are queued, and a helper that starts one
// effect in the first pool record and hands it back.
#pragma once

#include "WorldFixture.hpp"
#include "WorldSession.hpp"

#include "support/HeadlessSession.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace worldtest {

// The tests' tables list kinds by the number the records carry.
inline constexpr EffectKind Kind(int number) { return static_cast<EffectKind>(number); }

// Cell sheets the effects draw from (32 cells of 8 x 8 each: enough for every cell they reach).
inline constexpr std::array<int, 47> kEffectCellSlots {27, 47, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62,
                                                       63, 64, 65, 66, 68, 69, 70, 72, 73, 74, 75, 77, 80, 81, 82,
                                                       83, 84, 85, 86, 87, 88, 89, 90, 91, 92, 95, 237, 257, 260, 261,
                                                       262, 263};

class EffectFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_Headless.SetUp();
        m_World.SetUp();
    }

    void TearDown() override
    {
        m_World.TearDown();
        m_Headless.TearDown();
    }

    platform::headless::HeadlessBackend& Backend() { return m_Headless.Backend(); }
    platform::headless::HeadlessSystem& System() { return m_Headless.System(); }
    platform::headless::HeadlessGraphics& Graphics() { return m_Headless.Graphics(); }
    const testsupport::TempFolder& Folder() const { return m_Headless.Folder(); }

    void WriteStage(int world, int stage, const toolkit::StageDocument& doc) { m_World.WriteStage(world, stage, doc); }
    void WriteStageBytes(int world, int stage, const std::string& bytes)
    {
        m_World.WriteStageBytes(world, stage, bytes);
    }
    static std::string StagePath(int world, int stage) { return WorldSession::StagePath(world, stage); }
    bool EnterStage(int world, int stage) { return m_World.EnterStage(world, stage); }
    void LoadSheetPicture(int slot, int width, int height) { m_World.LoadSheetPicture(slot, width, height); }
    void LoadSheetCells(int slot, int cells, int width, int height)
    {
        m_World.LoadSheetCells(slot, cells, width, height);
    }

    // The picture sheets (the wipe, the heroine's strips, the enemies' strip) and every cell sheet.
    void LoadEffectSheets()
    {
        LoadSheetPicture(12, 420, 320);
        LoadSheetPicture(16, 800, 2960);
        LoadSheetPicture(18, 1664, 82);
        for (const int slot : kEffectCellSlots)
            LoadSheetCells(slot, 32, 8, 8);
    }

    // Starts one effect through the ring on a cleared pool and hands back the record it took
    // (record 0, or 1 when record 0 still holds a kept effect's flag).
    cEffect& Start(const EffectRequest& request)
    {
        CharacterManager& m = g_CharacterManager;
        m.ClearEffects();
        m.CreateEffect(request);
        const int taken = m.effectCursor == 0 ? m.effectLimit - 1 : m.effectCursor - 1;
        return *m.effects[static_cast<std::size_t>(taken)];
    }

    // One call as the effect pass makes it: the frame counter, then the frame.
    static void Step(cEffect& e)
    {
        ++e.tick;
        e.UpdateAndDraw();
    }

private:
    testsupport::HeadlessSession m_Headless;
    WorldSession m_World {m_Headless};
};

} // namespace worldtest
