// Painting each of the night HUD's icons (done once per run, on the icon's first draw).

#include <benchmark/benchmark.h>

#include "game/content/Icons.h"

namespace {

void BM_PaintIcon(benchmark::State& state, const std::string& name) {
    for (auto _ : state) {
        gk::Image image = gk::content::Icons::Paint(name);
        // Nothing else reads the pixels, so this keeps the compiler from dropping work on them.
        benchmark::DoNotOptimize(image.rgba.data());
        state.counters["pixels"] = static_cast<double>(image.width) * image.height;
    }
}

// One iteration paints the whole set, so its time is the sum over the icons, not an average.
void BM_PaintEveryIcon(benchmark::State& state) {
    for (auto _ : state) {
        for (const std::string& name : gk::content::Icons::Names()) {
            gk::Image image = gk::content::Icons::Paint(name);
            benchmark::DoNotOptimize(image.rgba.data());
        }
    }
}

// Initialising this constant registers the benchmarks before main runs them; the names come from a
// call at run time, so Icons::Names() must already work during static initialisation.
[[maybe_unused]] const bool registered = [] {
    for (const std::string& name : gk::content::Icons::Names()) {
        benchmark::RegisterBenchmark(("BM_PaintIcon/" + name).c_str(), BM_PaintIcon, name)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_PaintEveryIcon", BM_PaintEveryIcon)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

BENCHMARK_MAIN();
