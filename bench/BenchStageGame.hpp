// The whole game started headless on the generated data with one stage entered and its pictures
// in, for the benchmarks that time stage frames. A test stage source (a file or text), when
// given, is compiled into the game's stage folder first. The game is shut down and every global reset when the
// object goes. The headless backend records the quads without rasterising them.
#pragma once

#include "common/HeadlessSandbox.hpp"
#include "common/StageCompiler.hpp"
#include "common/StageFileWriter.hpp"
#include "gamerun/HeadlessGame.hpp"
#include "scenes/cStageScene.hpp"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

class BenchStageGame
{
public:
    // Starts the game and enters stage (world, stage), from `sourcePath` when given; on failure
    // the benchmark is skipped with the reason and false is returned.
    bool Enter(benchmark::State& state, int world, int stage, const std::string& sourcePath = {})
    {
        if (!sourcePath.empty()) {
            std::ifstream in(sourcePath, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            if (!WriteStage(state, world, stage, text.str(), std::filesystem::path(sourcePath).filename().string()))
                return false;
        }
        return Start(state, world, stage);
    }

    // The same with the stage source given as text (`name` names it in errors).
    bool EnterSource(benchmark::State& state, int world, int stage, const std::string& source, const std::string& name)
    {
        return WriteStage(state, world, stage, source, name) && Start(state, world, stage);
    }

    platform::headless::HeadlessBackend& Backend() { return m_Sandbox.Backend(); }
    double LastFrameQuads() { return static_cast<double>(Backend().HeadlessGraphicsPart().LastFrameQuads().size()); }

private:
    bool Start(benchmark::State& state, int world, int stage)
    {
        if (!m_Game.Prepare(m_Sandbox.Folder().Path())) {
            state.SkipWithError("no generated data.bin beside the benchmark binary");
            return false;
        }
        if (!m_Game.Start()) {
            state.SkipWithError("the game did not start");
            return false;
        }
        gamerun::HeadlessGame::OpenStage(world, stage);
        // The scene's own update until the pictures are in, as the first frames of a stage run.
        for (int i = 0; i < 5000 && !(g_StageScene.AssetsReady && g_StageScene.ImageLoadList.IsAllLoaded()); ++i) {
            g_StageScene.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        if (!g_StageScene.AssetsReady) {
            state.SkipWithError("the stage's images did not load");
            return false;
        }
        return true;
    }

    bool WriteStage(benchmark::State& state, int world, int stage, const std::string& source, const std::string& name)
    {
        toolkit::StageDocument document;
        std::string error;
        if (!toolkit::CompileStageSource(source, name, document, error)
            || !m_Sandbox.Folder().Write("data2/stage/" + std::to_string(world) + "_" + std::to_string(stage) + ".dsm",
                                         toolkit::EncodeStageFile(document))) {
            state.SkipWithError(error.empty() ? "cannot write the stage file" : error.c_str());
            return false;
        }
        return true;
    }

    toolkit::HeadlessSandbox m_Sandbox;
    gamerun::HeadlessGame m_Game {m_Sandbox.Backend()};
};
