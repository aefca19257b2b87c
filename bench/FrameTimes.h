#pragma once
// Times each frame of a benchmark's iterations on a real window: the wall time of every frame
// (the iteration's manual time), and as counters the median and 95th percentile, the process's
// CPU time per frame over all its threads (llvmpipe's rasteriser threads included: the work a
// frame takes, whatever else the machine is busy with) and the renderer's counts of the last one.
// With GLOAMKEEP_BENCH_SHOTS=DIR the last frame is also written to DIR/NAME.png, to hold a change
// to the renderer against the look before it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"

namespace gk {

// beforeFrame, when given, runs before each timed frame, outside its time (what a benchmark keeps
// happening on screen, such as blocks being struck).
inline void TimeFrames(benchmark::State& state, Engine& engine, const Renderer& renderer,
                       const std::string& name, const std::function<void()>& beforeFrame = {}) {
    std::vector<double> frames;
    frames.reserve(static_cast<size_t>(state.max_iterations));
    const std::clock_t cpuStart = std::clock();
    for (auto _ : state) {
        if (beforeFrame) beforeFrame();
        const auto start = std::chrono::steady_clock::now();
        engine.RunFrame(1.0 / 30.0);
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        frames.push_back(seconds * 1000.0);
    }
    if (frames.empty()) return;
    const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    std::sort(frames.begin(), frames.end());
    state.counters["cpu_ms_per_frame"] = cpuMs / static_cast<double>(frames.size());
    state.counters["median_ms"] = frames[frames.size() / 2];
    state.counters["p95_ms"] = frames[std::min(frames.size() - 1, frames.size() * 95 / 100)];
    state.counters["drawCalls"] = static_cast<double>(renderer.LastFrameStats().drawCalls);
    state.counters["stateChanges"] = static_cast<double>(renderer.LastFrameStats().stateChanges);
    if (const char* folder = std::getenv("GLOAMKEEP_BENCH_SHOTS")) {
        WritePng(std::string(folder) + "/" + name + ".png", engine.GetPlatform().CaptureScreen());
    }
}

}  // namespace gk
