// A small scene played through OpenAL Soft's wave-file writer: the whole path from components to
// a real output device, with a file instead of a sound card.
//
// OpenAL Soft reads its settings once per process, when first used, so this test must run in a
// process of its own (CTest runs every test case so).
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/audio/AudioListener.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/audio/Synth.h"
#include "tests/engine/audio/AudioFixture.h"

namespace gk::test {
namespace {

namespace fs = std::filesystem;

TEST(OpenAlWaveFileTest, SceneIsHeardInTheWaveFile) {
    const fs::path folder =
        fs::temp_directory_path() / ("gloamkeep-wave-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path wave = folder / "out.wav";
    const fs::path config = folder / "alsoft.conf";
    std::ofstream(config) << "[general]\ndrivers = wave\n[wave]\nfile = " << wave.string() << "\n";
    setenv("ALSOFT_CONF", config.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);

    {
        auto engine = MakeEngine();
        std::string error;
        auto backend = OpenAlBackend::Open(error);
        ASSERT_TRUE(backend) << error;
        AudioSystem audio(*engine, std::move(backend));

        SceneObject& camera = engine->CreateObject("camera");
        camera.AddComponent<AudioListener>();
        camera.GetTransform().SetPosition({0, 1.6f, 0});

        Random random(7);
        synth::Signal hum = synth::Tone(synth::Wave::Triangle, 110.0f, 1.0f);
        synth::Scale(hum, 0.5f);
        synth::Signal hiss = synth::PinkNoise(random, 1.0f);
        synth::Scale(hiss, 0.3f);

        engine->BeginBuild();
        SceneObject& torch = engine->CreateObject("torch");
        torch.GetTransform().SetPosition({2, 1.6f, 3});
        auto& crackle = torch.AddComponent<AudioSource>();
        crackle.clip = synth::ToClip("hiss", hiss);
        crackle.loop = true;
        crackle.spatialBlend = 1.0f;
        auto& drone = engine->CreateObject("drone").AddComponent<AudioSource>();
        drone.clip = synth::ToClip("hum", hum);
        drone.loop = true;
        engine->EndBuild();

        ASSERT_TRUE(crackle.IsPlaying());
        ASSERT_TRUE(drone.IsPlaying());
        // The writer mixes in real time on its own thread: let a few tenths of a second through.
        for (int frame = 0; frame < 12; ++frame) {
            engine->RunFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(25));
        }
        EXPECT_EQ(audio.PlayingSources().size(), 2u);
    }  // closing the device finishes the file

    std::ifstream in(wave, std::ios::binary);
    ASSERT_TRUE(in) << "no wave file at " << wave;
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.compare(0, 4, "RIFF"), 0);
    const size_t data = bytes.find("data");
    ASSERT_NE(data, std::string::npos);
    const std::string samples = bytes.substr(data + 8);
    EXPECT_GT(samples.size(), 4096u);
    const auto loud =
        std::count_if(samples.begin(), samples.end(), [](char byte) { return byte != 0; });
    EXPECT_GT(loud, static_cast<long>(samples.size() / 4)) << "the file is silent";
    fs::remove_all(folder);
}

}  // namespace
}  // namespace gk::test
