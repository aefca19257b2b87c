#include "game/content/NightAssets.h"

#include <mutex>

#include "engine/core/Work.h"
#include "game/content/Sounds.h"

namespace gk::content {
namespace {

std::unique_ptr<NightAssets>& Made() {
    static std::unique_ptr<NightAssets> made;
    return made;
}

// The assets may be made ahead on a loader's thread while the main thread goes on.
std::mutex& Making() {
    static std::mutex making;
    return making;
}

}  // namespace

const NightAssets& NightAssets::Get(const NightSceneTuning& t) {
    const std::lock_guard<std::mutex> lock(Making());
    std::unique_ptr<NightAssets>& made = Made();
    if (made) return *made;
    made = std::make_unique<NightAssets>();
    NightAssets& a = *made;
    // Each is a pure function of its seed and touches nothing shared, so they are made side by
    // side where there are threads: the first night waits for the longest of them, not for all
    // in a row.
    auto make = [](auto function) { return StartWork(function); };
    auto rock = make([&] { return ProceduralTexture::Rock(t.textureSize, t.rockTextureSeed); });
    auto mud = make([&] {
        return ProceduralTexture::Noise(t.textureSize, t.mudTextureSeed, {0.05f, 0.045f, 0.04f, 1},
                                        {0.22f, 0.19f, 0.16f, 1});
    });
    auto wood = make([&] { return ProceduralTexture::Wood(t.textureSize, t.woodTextureSeed); });
    auto rust = make([&] { return ProceduralTexture::Rust(t.textureSize / 2, t.rustTextureSeed); });
    auto cloth = make([] {
        return ProceduralTexture::Noise(32, 77, {0.12f, 0.1f, 0.08f, 1}, {0.28f, 0.24f, 0.2f, 1});
    });
    auto fireLoops = make([] { return TorchFireLoops(4); });
    // One variant per torch, each from a seed of its own.
    auto variants = [&](auto sound) {
        return make([sound] {
            std::vector<std::shared_ptr<AudioClip>> clips;
            for (uint64_t torch = 0; torch < 4; ++torch) clips.push_back(sound(torch));
            return clips;
        });
    };
    auto fireIgnites = variants([](uint64_t torch) { return FireIgnite(0x16A1 + torch); });
    auto fireExtinguishes = variants([](uint64_t torch) { return FireExtinguish(0xF1E5 + torch); });
    auto draught = make([] { return WindDraughtLoop(); });
    auto gust = make([] { return GustHowl(); });
    auto fanHum = make([] { return FanHumLoop(); });
    auto fanStart = make([] { return FanClick(true); });
    auto fanStop = make([] { return FanClick(false); });
    auto overload = make([] { return OverloadSparks(); });
    auto engineCrank = make([] { return EngineCrankLoop(); });
    auto engineWhine = make([] { return EngineWhineLoop(); });
    auto heartbeat = make([] { return Heartbeat(58.0f); });
    a.rock = rock.get();
    a.mud = mud.get();
    a.wood = wood.get();
    a.rust = rust.get();
    a.cloth = cloth.get();
    a.fireLoops = fireLoops.get();
    a.fireIgnites = fireIgnites.get();
    a.fireExtinguishes = fireExtinguishes.get();
    a.draught = draught.get();
    a.gust = gust.get();
    a.fanHum = fanHum.get();
    a.fanStart = fanStart.get();
    a.fanStop = fanStop.get();
    a.overload = overload.get();
    a.engineCrank = engineCrank.get();
    a.engineWhine = engineWhine.get();
    a.heartbeat = heartbeat.get();
    return a;
}

void NightAssets::Clear() {
    const std::lock_guard<std::mutex> lock(Making());
    Made().reset();
}

}  // namespace gk::content
