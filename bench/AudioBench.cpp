// The main thread's cost of the audio update per frame, with 16 sources playing on the real
// OpenAL Soft mixer (its loopback device, so no sound card is needed; the mixing itself runs
// only when asked, outside the timed part).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace {

void AudioUpdateSixteenSources(benchmark::State& state) {
    gk::Engine engine(std::make_unique<gk::HeadlessPlatform>(gk::HeadlessOptions{}));
    std::string error;
    auto backend = gk::OpenAlBackend::OpenLoopback(44100, error);
    if (!backend) {
        state.SkipWithError(error.c_str());
        return;
    }
    gk::OpenAlBackend& device = *backend;
    gk::AudioSystem audio(engine, std::move(backend));
    auto mixer = std::make_shared<gk::AudioMixer>();
    mixer->SetFloat("volume", -6.0f);

    gk::SceneObject& camera = engine.CreateObject("camera");
    camera.AddComponent<gk::AudioListener>();
    gk::Random random(3);
    auto clip = gk::synth::ToClip("noise", gk::synth::PinkNoise(random, 2.0f));
    std::vector<gk::AudioSource*> sources;
    for (int i = 0; i < 16; ++i) {
        gk::SceneObject& object = engine.CreateObject("speaker");
        object.GetTransform().SetPosition(
            {random.Range(-10.0f, 10.0f), 1.0f, random.Range(-10.0f, 10.0f)});
        auto& source = object.AddComponent<gk::AudioSource>();
        source.playOnAwake = false;
        source.clip = clip;
        source.loop = true;
        source.mixer = mixer;
        source.spatialBlend = i % 2 == 0 ? 1.0f : 0.0f;
        source.Play();
        sources.push_back(&source);
    }
    std::vector<float> mix(1470 * 2);
    float angle = 0.0f;
    for (auto _ : state) {
        angle += 1.0f;
        camera.GetTransform().SetLocalEulerAngles({0.0f, angle, 0.0f});
        audio.OnInputStep();
        audio.OnRenderStep();
        state.PauseTiming();
        device.RenderSamples(mix.data(), 1470);  // one 1/30 s frame of sound
        state.ResumeTiming();
    }
    state.counters["playing"] = static_cast<double>(audio.PlayingSources().size());
}
BENCHMARK(AudioUpdateSixteenSources);

}  // namespace
