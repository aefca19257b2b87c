#pragma once
// Times each frame of a benchmark's iterations on a real window: the wall time of every frame
// (the iteration's manual time), and as counters the median, the 95th and 99th percentiles, the
// share of frames over 34 ms (in percent: a frame that misses 30 fps), the process's CPU time per
// frame over all its threads (llvmpipe's rasteriser threads included: the work a frame takes,
// whatever else the machine is busy with), the renderer's counts of the last one and the scale its
// 3D view was drawn at. With
// GLOAMKEEP_BENCH_SHOTS=DIR the last frame is also written to DIR/NAME.png, to hold a change to the
// renderer against the look before it.
//
// UseTwoCores, called before the window opens, runs a window benchmark as a weak phone is modelled
// here: the process (the rasteriser's threads, made later, inherit it) pinned to the first two
// cores it may use, and Mesa's llvmpipe told to rasterise on two threads. It takes the flag
// --two-cores out of the command line, so Google Benchmark never sees it.

#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Png.h"
#include "engine/render/Renderer.h"

namespace gk {

// The frame a weak phone has at 30 fps, with a millisecond of slack for the frame loop's jitter.
inline constexpr double kFrameBudgetMs = 34.0;

// Takes every argument that starts with prefix out of argv; the text after the prefix of the
// last one, or none.
inline std::optional<std::string> TakeFlag(int& argc, char** argv, std::string_view prefix) {
    std::optional<std::string> value;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument.starts_with(prefix)) {
            value = std::string(argument.substr(prefix.size()));
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    return value;
}

// True when --two-cores was given (and removed from argv); then the process runs on two cores.
inline bool UseTwoCores(int& argc, char** argv) {
    if (!TakeFlag(argc, argv, "--two-cores")) return false;
    cpu_set_t allowed, pinned;
    CPU_ZERO(&pinned);
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0) {
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < 2; ++cpu) {
            if (!CPU_ISSET(cpu, &allowed)) continue;
            CPU_SET(cpu, &pinned);
            ++taken;
        }
        sched_setaffinity(0, sizeof pinned, &pinned);
    }
    setenv("LP_NUM_THREADS", "2", 1);
    return true;
}

// The value below which share of the sorted frames lie.
inline double Percentile(const std::vector<double>& sorted, int percent) {
    const size_t at = sorted.size() * static_cast<size_t>(percent) / 100;
    return sorted[std::min(sorted.size() - 1, at)];
}

// The median, 95th and 99th percentiles of frame times in milliseconds, the share of frames over
// the budget in percent, and how many there were.
inline void CountFrames(benchmark::State& state, std::vector<double> frames) {
    if (frames.empty()) return;
    std::sort(frames.begin(), frames.end());
    const auto over =
        std::count_if(frames.begin(), frames.end(), [](double ms) { return ms > kFrameBudgetMs; });
    state.counters["median_ms"] = Percentile(frames, 50);
    state.counters["p95_ms"] = Percentile(frames, 95);
    state.counters["p99_ms"] = Percentile(frames, 99);
    state.counters["over_34ms_pct"] =
        100.0 * static_cast<double>(over) / static_cast<double>(frames.size());
    state.counters["frames"] = static_cast<double>(frames.size());
}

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
    state.counters["cpu_ms_per_frame"] = cpuMs / static_cast<double>(frames.size());
    CountFrames(state, std::move(frames));
    state.counters["drawCalls"] = static_cast<double>(renderer.LastFrameStats().drawCalls);
    state.counters["stateChanges"] = static_cast<double>(renderer.LastFrameStats().stateChanges);
    state.counters["render_scale"] = renderer.RenderScale();
    if (const char* folder = std::getenv("GLOAMKEEP_BENCH_SHOTS")) {
        WritePng(std::string(folder) + "/" + name + ".png", engine.GetPlatform().CaptureScreen());
    }
}

}  // namespace gk
