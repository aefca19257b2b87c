/*
 * Drives components through real engine frames and lets a test check what they played and asked
 * for. A play request goes from the audio system to RecordingBackend, which notes the clip's name
 * in the fixture's list and passes the call to the null device. A test calls AddGame if its
 * components need a controller, sets FakeGame's public fields, steps with Frames or Seconds, then
 * reads Plays or the StartGame fields. Member order matters: the list must outlive the engine, and
 * the engine the audio system.
 */
#pragma once
// A headless night for the torch, wind, fan and intro tests: an engine at 30 frames a second,
// a silent sound device that notes which clips start, and a stand-in night controller on the
// object tagged "GameController" whose answers the tests set.

#include <algorithm>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/NullAudioBackend.h"
#include "game/links/NightLink.h"
#include "game/links/TorchLink.h"
#include "tests/engine/core/EngineFixture.h"

namespace gk::test {

// The null device, noting the name of every clip a voice starts playing.
class RecordingBackend final : public AudioBackend {
public:
    explicit RecordingBackend(std::vector<std::string>& played) : played(played) {}
    [[nodiscard]] std::string_view Name() const override { return "recording"; }
    [[nodiscard]] VoiceId CreateVoice() override { return inner.CreateVoice(); }
    void DestroyVoice(VoiceId voice) override { inner.DestroyVoice(voice); }
    void SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) override {
        // The name is read before the move on the next line empties the pointer. A voice whose
        // clip is taken away gets an empty name, so a later play is not counted for the old clip.
        clipNames[voice] = clip ? clip->name : "";
        inner.SetClip(voice, std::move(clip));
    }
    void Apply(VoiceId voice, const VoiceSettings& settings) override {
        inner.Apply(voice, settings);
    }
    void Play(VoiceId voice) override {
        // Every call is noted, even a repeat with the same clip. A voice that was given no clip is
        // noted as an empty string, because the lookup adds the missing entry.
        played.push_back(clipNames[voice]);
        inner.Play(voice);
    }
    void Pause(VoiceId voice) override { inner.Pause(voice); }
    void Stop(VoiceId voice) override { inner.Stop(voice); }
    [[nodiscard]] VoiceState State(VoiceId voice) override { return inner.State(voice); }
    [[nodiscard]] double GetTime(VoiceId voice) override { return inner.GetTime(voice); }
    void SetTime(VoiceId voice, double seconds) override { inner.SetTime(voice, seconds); }
    void SetListener(glm::vec3 p, glm::vec3 f, glm::vec3 u) override { inner.SetListener(p, f, u); }
    void Advance(double seconds) override { inner.Advance(seconds); }
    [[nodiscard]] int VoiceCount() const override { return inner.VoiceCount(); }
    [[nodiscard]] const VoiceSettings* Settings(VoiceId voice) const {
        return inner.Settings(voice);
    }

private:
    NullAudioBackend inner;
    // A reference, since the audio system owns this backend while the test still has to read the
    // list.
    std::vector<std::string>& played;
    std::unordered_map<VoiceId, std::string> clipNames;
};

// The night controller as far as these components ask it.
class FakeGame : public NightLink {
public:
    bool isPaused = false;
    bool isGame = true;
    float currentOxygen = 100.0f;
    float fuelExtraTreshold = 30.0f;
    float fuelExtraConsumptionMin = 0.5f;
    float fuelExtraConsumptionMax = 2.0f;
    float powerFanMax = 10.0f;
    bool inTunnels = true;
    bool crankingEngine = false;
    // Indexed by torch id minus one and not owned; slots a test leaves alone answer null.
    TorchLink* torches[4] = {nullptr, nullptr, nullptr, nullptr};
    int startGameCalls = 0;
    // Minus one until StartGame is called, then the game time of the latest call.
    double startGameTime = -1.0;

    bool IsPaused() const override { return isPaused; }
    bool IsGame() const override { return isGame; }
    bool IsEnd() const override { return false; }
    bool IsWin() const override { return false; }
    // Fixed, so clearing inTunnels does not change the room.
    Rooms CurrentRoom() const override { return Rooms::tunnels; }
    float CurrentOxygen() const override { return currentOxygen; }
    float FuelExtraTreshold() const override { return fuelExtraTreshold; }
    float FuelExtraConsumptionMin() const override { return fuelExtraConsumptionMin; }
    float FuelExtraConsumptionMax() const override { return fuelExtraConsumptionMax; }
    float PowerFanMax() const override { return powerFanMax; }
    bool IsInTunnelOrTunnels() const override { return inTunnels; }
    bool IsCrankingEngine() const override { return crankingEngine; }
    TorchLink* TorchOf(int id) const override {
        // Ids run from 1 to 4: 1 reads slot 0, 4 reads slot 3, and 0 or 5 answers null instead of
        // reading outside the array.
        return id >= 1 && id <= 4 ? torches[id - 1] : nullptr;
    }
    CameraLink* GetCameraTransitions() const override { return nullptr; }
    BombControllerLink* GetBombController() const override { return nullptr; }
    BlockControllerLink* GetBlockController() const override { return nullptr; }
    MonsterControllerLink* GetMonsterController() const override { return nullptr; }
    void StartGame() override {
        ++startGameCalls;
        startGameTime = GetEngine().time.GameTimeExact();
    }
    void DestroyedBlocks() override {}
    void BombExploded(bool) override {}
    void Scared(bool) override {}
    void KillScareEnded() override {}
    void FreezeCamera() override {}
    void CameraShake(float, float, bool, bool) override {}
    void SetAvalancheGround() override {}
    void CameraVictoryEnd() override {}
    void SetCustomFogTarget(float) override {}
    void SetCustomFogTargetSpeed(float) override {}
    void SetFader(bool, float, float, glm::vec3) override {}
    void SetGUI(Rooms, bool) override {}
    void UpdateBombTimerLabel(const std::string&) override {}
};

// The default half second gives 500 samples at 1000 a second, all at a steady 0.1.
inline std::shared_ptr<AudioClip> NamedClip(const std::string& name, float seconds = 0.5f) {
    return AudioClip::FromFloat(name, std::vector<float>(static_cast<size_t>(seconds * 1000), 0.1f),
                                1, 1000);
}

class NightPartsTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 30.0f;

    std::vector<std::string> played;  // before the engine: its teardown still stops voices
    std::unique_ptr<Engine> engine = MakeEngine(kFrame);
    std::unique_ptr<AudioSystem> audio =
        std::make_unique<AudioSystem>(*engine, std::make_unique<RecordingBackend>(played));
    FakeGame* game = nullptr;

    // A night controller; the menu-scene tests leave it out.
    FakeGame& AddGame() {
        SceneObject& object = engine->CreateObject("Game");
        object.tag = "GameController";
        game = &object.AddComponent<FakeGame>();
        return *game;
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->RunFrame();
    }
    // Rounds to the nearest frame, as the division can land just under a whole number: 0.5 seconds
    // gives 15 frames, and less than half a frame gives none.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
    [[nodiscard]] int Plays(const std::string& clip) const {
        // Counts from the start of the test, so a check on one step must compare the counts before
        // and after it.
        return static_cast<int>(std::count(played.begin(), played.end(), clip));
    }
};

}  // namespace gk::test
