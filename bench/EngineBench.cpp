// What a frame of the engine costs against the floor of a bare loop of virtual calls.
// Run with scripts/bench.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"

// Counts every allocation, so a benchmark can tell what a call allocates.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {

std::atomic<long> allocations{0};

}  // namespace

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace gk {
namespace {

struct Ticker {
    virtual ~Ticker() = default;
    virtual void Update() { ++ticks; }
    int ticks = 0;
};

void BM_FrameBare(benchmark::State& state) {
    std::vector<std::unique_ptr<Ticker>> tickers;
    for (int i = 0; i < 2000; ++i) tickers.push_back(std::make_unique<Ticker>());
    for (auto _ : state) {
        for (auto& ticker : tickers) ticker->Update();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameBare);

class Updating : public Component {
public:
    void Update() override { ++ticks; }
    int ticks = 0;
};

class Idle : public Component {};

class Waiting : public Component {
public:
    Routine Frames() {
        while (true) co_await NextFrame();
    }
    Routine Seconds() {
        while (true) co_await WaitForSeconds(0.5f);
    }
};

std::unique_ptr<Engine> MakeEngine() {
    return std::make_unique<Engine>(std::make_unique<HeadlessPlatform>(HeadlessOptions{}));
}

void BM_Frame(benchmark::State& state) {
    auto engine = MakeEngine();
    for (int i = 0; i < 2000; ++i) {
        SceneObject& object = engine->CreateObject("o");
        object.AddComponent<Updating>();
        object.AddComponent<Idle>();
    }
    SceneObject& host = engine->CreateObject("routines");
    auto& waiting = host.AddComponent<Waiting>();
    for (int i = 0; i < 500; ++i) waiting.StartRoutine(waiting.Frames());
    for (int i = 0; i < 100; ++i) waiting.StartRoutine(waiting.Seconds());
    engine->RunFrame();
    for (auto _ : state) engine->RunFrame();
}
BENCHMARK(BM_Frame);

// A resume: one frame's routine step with 500 routines waiting a frame each, per routine.
void BM_RoutineResume(benchmark::State& state) {
    auto engine = MakeEngine();
    auto& waiting = engine->CreateObject("routines").AddComponent<Waiting>();
    constexpr int kWaiting = 500;
    for (int i = 0; i < kWaiting; ++i) waiting.StartRoutine(waiting.Frames());
    for (auto _ : state) {
        engine->time.BeginFrame(1.0 / 30.0);
        engine->routines.RunFrameStep();
    }
    state.counters["perResume"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kWaiting,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RoutineResume);

// The floor for the frame below: a bare loop over the same 2,000 updating components, each called
// as any loop over components of many kinds must call it, through its virtual step. (Left to
// itself the compiler sees the one override in this file and inlines it, which no loop over a
// scene's mixed components can.)
void BM_FrameBareSameObjects(benchmark::State& state) {
    auto engine = MakeEngine();
    std::vector<Component*> updating;
    for (int i = 0; i < 2000; ++i)
        updating.push_back(&engine->CreateObject("o").AddComponent<Updating>());
    engine->RunFrame();
    void (Component::*step)() = &Component::Update;
    for (auto _ : state) {
        benchmark::DoNotOptimize(step);
        for (Component* component : updating) (component->*step)();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameBareSameObjects);

// The cost of components that override nothing: the same frame with 2,000 more of them.
void BM_FrameIdleComponents(benchmark::State& state) {
    auto engine = MakeEngine();
    const int idle = static_cast<int>(state.range(0));
    for (int i = 0; i < idle; ++i) engine->CreateObject("idle").AddComponent<Idle>();
    for (int i = 0; i < 2000; ++i) engine->CreateObject("o").AddComponent<Updating>();
    engine->RunFrame();
    for (auto _ : state) engine->RunFrame();
}
BENCHMARK(BM_FrameIdleComponents)->Arg(0)->Arg(2000);

class Starter : public Component {
public:
    Routine Once() { co_await NextFrame(); }
};

void BM_RoutineStartStop(benchmark::State& state) {
    auto engine = MakeEngine();
    auto& starter = engine->CreateObject("starter").AddComponent<Starter>();
    starter.StopRoutine(starter.StartRoutine("warm", starter.Once()));
    long before = allocations.load();
    for (auto _ : state) {
        RoutineHandle handle = starter.StartRoutine("once", starter.Once());
        starter.StopRoutine(handle);
    }
    const long perStart = (allocations.load() - before) / static_cast<long>(state.iterations());
    state.counters["allocationsPerStart"] = static_cast<double>(perStart);
}
BENCHMARK(BM_RoutineStartStop);

}  // namespace
}  // namespace gk

BENCHMARK_MAIN();
