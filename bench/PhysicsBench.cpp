// What physics costs the frame: a collapse thrown around by a blast, and a tap's ray cast.
// Run with scripts/bench.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace gk {
namespace {

// Headless, with a fixed frame time of a thirtieth of a second. The engine is on the heap, so its
// address holds when the pointer is handed back and a PhysicsWorld can be built on a reference to
// it.
std::unique_ptr<Engine> MakeEngine() {
    HeadlessOptions options;
    options.frameTime = 1.0 / 30.0;
    return std::make_unique<Engine>(std::make_unique<HeadlessPlatform>(options));
}

// A mine floor as level geometry: a 40 m square of 1 m tiles, two triangles each.
void MakeMineFloor(Engine& engine) {
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
    // Corners outnumber tiles by one each way: 41 x 41 = 1681 vertices for 1600 tiles, 3200
    // triangles and 9600 indices.
    const int tiles = 40;
    for (int z = 0; z <= tiles; ++z) {
        for (int x = 0; x <= tiles; ++x) {
            // The sine and cosine product keeps the floor within 5 cm of y = 0, so pieces land on
            // slopes instead of one flat plane.
            float bump = 0.05f * std::sin(static_cast<float>(x) * 0.7f) *
                         std::cos(static_cast<float>(z) * 0.5f);
            vertices.push_back(
                {static_cast<float>(x - tiles / 2), bump, static_cast<float>(z - tiles / 2)});
        }
    }
    for (int z = 0; z < tiles; ++z) {
        for (int x = 0; x < tiles; ++x) {
            // Vertices were pushed row by row in x, so a step in z skips tiles + 1 entries: at(2,
            // 1) is 41 + 2 = 43. This must match the loops above.
            auto at = [tiles](int cx, int cz) {
                return static_cast<uint32_t>(cz * (tiles + 1) + cx);
            };
            // Both triangles share the tile's diagonal and wind the same way, their normals
            // pointing up (+y). Swapping two corners of one would turn it face down.
            indices.insert(indices.end(), {at(x, z), at(x, z + 1), at(x + 1, z + 1)});
            indices.insert(indices.end(), {at(x, z), at(x + 1, z + 1), at(x + 1, z)});
        }
    }
    engine.CreateObject("Mine floor").AddComponent<MeshCollider>().SetTriangles(vertices, indices);
}

// 64 pieces of debris in a heap over the blast, thrown again every three seconds.
void BM_DebrisExplosionStep(benchmark::State& state) {
    auto engine = MakeEngine();
    PhysicsWorld world(*engine);
    MakeMineFloor(*engine);
    std::vector<Rigidbody*> debris;
    for (int i = 0; i < 64; ++i) {
        SceneObject& piece = engine->CreateObject("Debris " + std::to_string(i));
        if (i % 2 == 0) {
            piece.AddComponent<BoxCollider>().size = {0.4f, 0.3f, 0.5f};
        } else {
            piece.AddComponent<SphereCollider>().radius = 0.25f;
        }
        Rigidbody& body = piece.AddComponent<Rigidbody>();
        body.mass = 2.0f;
        body.drag = 0.1f;
        // These pointers don't own the bodies, so no piece may be destroyed while throwDebris can
        // still run.
        debris.push_back(&body);
    }
    auto throwDebris = [&] {
        for (int i = 0; i < 64; ++i) {
            // A 4 x 4 x 4 grid with 0.6 m spacing, centred on the blast in x and z. Piece 37 has
            // column 1, layer 2 and row 1, so it starts at (-0.3, 1.6, -0.3).
            debris[i]->GetTransform().SetPosition({static_cast<float>(i % 4) * 0.6f - 0.9f,
                                                   0.4f + static_cast<float>(i / 16) * 0.6f,
                                                   static_cast<float>((i / 4) % 4) * 0.6f - 0.9f});
            // What is left of the last flight is cleared first; otherwise the new impulse would
            // add to it and each throw would differ.
            debris[i]->SetVelocity({0, 0, 0});
            debris[i]->SetAngularVelocity({0, 0, 0});
            debris[i]->AddExplosionForce(40.0f, {0, 0, 0}, 6.0f, 1.0f, ForceMode::Impulse);
        }
    };
    int frame = 0;
    int stepsBefore = world.StepCount();
    for (auto _ : state) {
        // True on frame 0, then every 90 frames, which at 30 frames a second is three seconds. The
        // throw itself is inside the timed loop.
        if (frame++ % 90 == 0) throwDebris();
        // The clock is moved by hand and the world stepped directly, without RunFrame, so the rest
        // of the engine's frame stays out of the timing.
        engine->time.BeginFrame(1.0 / 30.0);
        world.OnPhysicsStep();
    }
    state.counters["steps/frame"] =
        static_cast<double>(world.StepCount() - stepsBefore) / static_cast<double>(frame);
}
BENCHMARK(BM_DebrisExplosionStep)->Unit(benchmark::kMicrosecond);

// A tap's ray from a camera into a room of 300 colliders, a third of them tappable.
void BM_RaycastThroughThreeHundredColliders(benchmark::State& state) {
    auto engine = MakeEngine();
    PhysicsWorld world(*engine);
    for (int i = 0; i < 300; ++i) {
        SceneObject& object = engine->CreateObject("Prop " + std::to_string(i));
        // The same i % 3 picks the shape below, so the 100 tappable props are exactly the boxes;
        // spheres and capsules are on layer 0.
        object.layer = i % 3 == 0 ? SceneObject::kTappableLayer : 0;
        // 20 columns by 15 rows, 1.5 m apart, in front of the camera. Prop 47 is in column 7, row
        // 2, at height step 2: (-4.5, 0.8, 5).
        float x = static_cast<float>(i % 20) * 1.5f - 15.0f;
        float z = static_cast<float>(i / 20) * 1.5f + 2.0f;
        object.GetTransform().SetPosition({x, static_cast<float>(i % 5) * 0.4f, z});
        switch (i % 3) {
            case 0:
                object.AddComponent<BoxCollider>().size = {0.8f, 0.8f, 0.8f};
                break;
            case 1:
                object.AddComponent<SphereCollider>().radius = 0.4f;
                break;
            default:
                object.AddComponent<CapsuleCollider>().radius = 0.3f;
                break;
        }
    }
    world.Raycast({0, 1.6f, -5}, {0, 0, 1});  // first cast builds the shapes
    int tap = 0;
    int hits = 0;
    for (auto _ : state) {
        // Taps swept across the screen, as rays fanning out from the camera.
        float u = static_cast<float>(tap % 64) / 63.0f - 0.5f;
        // u moves on with each tap and v after 64 of them, so 1024 different rays are cast before
        // the sweep repeats. Tap 64 starts the second row with u back at -0.5.
        float v = static_cast<float>((tap / 64) % 16) / 15.0f - 0.5f;
        ++tap;
        Ray ray{{0, 1.6f, -5}, {u, v * 0.5f - 0.1f, 1.0f}};
        auto hit = world.Raycast(ray, 100.0f, LayerMask(SceneObject::kTappableLayer));
        hits += hit.has_value();
        benchmark::DoNotOptimize(hit);
    }
    // Shows how many of the timed rays found a box, since a ray that misses may cost differently
    // from one that hits.
    state.counters["hit rate"] = static_cast<double>(hits) / static_cast<double>(tap);
}
BENCHMARK(BM_RaycastThroughThreeHundredColliders)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace gk

BENCHMARK_MAIN();
