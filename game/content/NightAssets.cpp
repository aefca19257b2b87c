#include "game/content/NightAssets.h"

#include <mutex>
#include <string>

#include "engine/core/Work.h"
#include "game/content/Sounds.h"

namespace gk::content {
namespace {

using Clip = std::shared_ptr<AudioClip>;
using Clips = std::vector<Clip>;

std::unique_ptr<NightAssets>& Made() {
    static std::unique_ptr<NightAssets> made;
    return made;
}

// A clip that stands for the one work makes beside the frame loop, so that the scene is built
// meanwhile.
Clip Later(const char* name, Clip (*work)()) {
    const auto made = StartWork(work);
    return AudioClip::Later(name, [made] { return made.Get(); });
}

// Four clips the work makes in one go, named as it names them.
Clips Later(const char* name, bool numbered, Clips (*work)()) {
    const auto made = StartWork(work);
    Clips clips;
    for (size_t i = 0; i < 4; ++i) {
        const std::string named = numbered ? name + std::to_string(i + 1) : std::string(name);
        clips.push_back(AudioClip::Later(
            named, [made, i] { return i < made.Get().size() ? made.Get()[i] : nullptr; }));
    }
    return clips;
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
    // side beside the frame loop. The textures go first: the scene's materials take them now. The
    // sounds follow in the order a night needs them (the fires burn and the torches catch from its
    // start); the scene is built with clips that stand for them, and a sound's first play waits
    // only for its own.
    auto rock =
        StartWork([&t] { return ProceduralTexture::Rock(t.textureSize, t.rockTextureSeed); });
    auto mud = StartWork([&t] {
        return ProceduralTexture::Noise(t.textureSize, t.mudTextureSeed, {0.05f, 0.045f, 0.04f, 1},
                                        {0.22f, 0.19f, 0.16f, 1});
    });
    auto wood =
        StartWork([&t] { return ProceduralTexture::Wood(t.textureSize, t.woodTextureSeed); });
    auto rust =
        StartWork([&t] { return ProceduralTexture::Rust(t.textureSize / 2, t.rustTextureSeed); });
    auto cloth = StartWork([] {
        return ProceduralTexture::Noise(32, 77, {0.12f, 0.1f, 0.08f, 1}, {0.28f, 0.24f, 0.2f, 1});
    });
    // One variant per torch, each from a seed of its own.
    a.fireLoops = Later("TorchFire", true, [] { return TorchFireLoops(4); });
    a.fireIgnites = Later("FireIgnite", false, [] {
        Clips clips;
        for (uint64_t torch = 0; torch < 4; ++torch) clips.push_back(FireIgnite(0x16A1 + torch));
        return clips;
    });
    a.draught = Later("WindDraught", [] { return WindDraughtLoop(); });
    a.heartbeat = Later("Heartbeat", [] { return Heartbeat(58.0f); });
    a.fireExtinguishes = Later("FireExtinguish", false, [] {
        Clips clips;
        for (uint64_t torch = 0; torch < 4; ++torch)
            clips.push_back(FireExtinguish(0xF1E5 + torch));
        return clips;
    });
    a.gust = Later("GustHowl", [] { return GustHowl(); });
    a.fanHum = Later("FanHum", [] { return FanHumLoop(); });
    a.fanStart = Later("FanStart", [] { return FanClick(true); });
    a.fanStop = Later("FanStop", [] { return FanClick(false); });
    a.overload = Later("OverloadSparks", [] { return OverloadSparks(); });
    a.engineCrank = Later("EngineCrank", [] { return EngineCrankLoop(); });
    a.engineWhine = Later("EngineWhine", [] { return EngineWhineLoop(); });
    a.rock = rock.Get();
    a.mud = mud.Get();
    a.wood = wood.Get();
    a.rust = rust.Get();
    a.cloth = cloth.Get();
    return a;
}

void NightAssets::Clear() {
    const std::lock_guard<std::mutex> lock(Making());
    std::unique_ptr<NightAssets>& made = Made();
    if (!made) return;
    // Work still under way would hold up the next night's.
    const NightAssets& a = *made;
    for (const Clips* clips : {&a.fireLoops, &a.fireIgnites, &a.fireExtinguishes}) {
        for (const Clip& clip : *clips) (void)clip->Samples();
    }
    for (const Clip& clip : {a.draught, a.gust, a.fanHum, a.fanStart, a.fanStop, a.overload,
                             a.engineCrank, a.engineWhine, a.heartbeat}) {
        (void)clip->Samples();
    }
    made.reset();
}

}  // namespace gk::content
