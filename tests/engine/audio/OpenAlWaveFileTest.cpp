// A small scene played through OpenAL Soft's wave-file writer: the whole path from components to
// a real output device, with a file instead of a sound card.
//
// OpenAL Soft reads its settings once per process, when first used, so the scene plays in a
// fresh copy of this test program started with the writer's settings in its environment: the
// result holds whatever ran before it in this process.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/audio/OpenAlBackend.h"
#include "engine/audio/Synth.h"
#include "tests/engine/audio/AudioFixture.h"

extern char** environ;

namespace gk::test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChildMark = "GLOAMKEEP_WAVE_SCENE";

// In the fresh copy: a torch's hiss to one side and a drone all round, for a few tenths of a
// second of real time.
void PlayScene() {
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

// Runs this test alone in a fresh copy of the program, with the writer's settings; its status.
int PlaySceneInFreshProcess(const fs::path& config) {
    std::vector<std::string> env;
    for (char** entry = environ; *entry; ++entry) env.emplace_back(*entry);
    env.push_back("ALSOFT_CONF=" + config.string());
    env.push_back("ALSOFT_DRIVERS=wave");
    env.push_back(std::string(kChildMark) + "=1");
    std::vector<char*> envp;
    for (std::string& entry : env) envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::string self = fs::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=OpenAlWaveFileTest.SceneIsHeardInTheWaveFile";
    char* argv[] = {self.data(), filter.data(), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, envp.data()) != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(OpenAlWaveFileTest, SceneIsHeardInTheWaveFile) {
    if (std::getenv(kChildMark)) {
        PlayScene();
        std::_Exit(::testing::Test::HasFailure() ? 1 : 0);
    }
    const fs::path folder =
        fs::temp_directory_path() / ("gloamkeep-wave-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path wave = folder / "out.wav";
    const fs::path config = folder / "alsoft.conf";
    std::ofstream(config) << "[general]\ndrivers = wave\n[wave]\nfile = " << wave.string() << "\n";

    ASSERT_EQ(PlaySceneInFreshProcess(config), 0) << "the scene did not play";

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
