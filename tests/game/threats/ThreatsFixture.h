/*
 * Lets tests run game code against a night whose answers are plain public fields and whose notable
 * incoming calls are kept as text, each with its game time. ThreatsTest puts an animator and a
 * physics system on the base fixture's engine and fills the scene on request. AddNight comes
 * before AddTorches, which writes into the night's torch slots. Fresh replaces the engine together
 * with the scene in it, so the night, the torches and the progress object have to be added again
 * afterwards.
 */
#pragma once
// The night as the director, the monsters, the flash scares and the eyes see it: a stand-in night
// controller that tells where the camera is going and notes every call made back to it, torches
// whose fuel the tests set, a camera mover and a bomb that note what is done to them.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatorSystem.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/links/BombControllerLink.h"
#include "game/links/CameraLink.h"
#include "game/links/MonsterControllerLink.h"
#include "game/progress/PlayerPreferences.h"
#include "tests/game/NightPartsFixture.h"

namespace gk::test {

// Added fuel arrives at once here, and `flowing` stays as the test sets it. Turning the torch on
// or off does nothing, so a test darkens it through `winded` or `fuel`.
class StandInTorch : public TorchLink {
public:
    float flowing = 0.0f;
    bool winded = false;
    void AddFuel(float value) override { fuel += value; }
    // With 30 in `fuel` and 20 in `flowing` this gives 50, yet IsLit looks at `fuel` alone: a
    // torch with nothing but flowing fuel counts as dark.
    float GetFuel() const override { return fuel + flowing; }
    float TargetFuel() const override { return flowing; }
    bool IsWinded() const override { return winded; }
    int MyID() const override { return 1; }
    bool IsLit() const override { return fuel > 0 && !winded; }
    void TurnOn() override {}
    void TurnOff(bool) override {}
    void SetActive(bool) override {}
    Transform* UiPivot() const override { return nullptr; }
};

class StandInMover : public CameraLink {
public:
    Rooms target = Rooms::tunnels;
    bool active = true;
    // -1 stands for a speed nobody has set, so a test can tell an untouched mover from one given a
    // speed.
    float moveSpeed = -1.0f, rotationSpeed = -1.0f;
    Transform* customTarget = nullptr;
    Rooms GetTargetRoom() const override { return target; }
    bool IsActive() const override { return active; }
    void SetIsActive(bool value) override { active = value; }
    bool IsInTransition() const override { return false; }
    void SetCustomMoveSpeed(float speed) override { moveSpeed = speed; }
    void SetCustomRotationSpeed(float speed) override { rotationSpeed = speed; }
    void SetCustomCameraTarget(Transform* value) override { customTarget = value; }
};

class StandInBomb : public BombControllerLink {
public:
    // One entry per explosion in the order of the calls, holding its `effectOnly`; the size is the
    // number of explosions.
    std::vector<bool> explosions;
    void SetActive(bool) override {}
    void SetBomb() override {}
    void Explode(bool effectOnly) override { explosions.push_back(effectOnly); }
    void Stop() override {}
};

// Notes each call by name ("Scared(true)", "KillScareEnded", "Fog(6)") and its game time.
class ThreatNight : public FakeGame {
public:
    Rooms room = Rooms::tunnel1;
    bool isEnd = false;
    StandInMover* mover = nullptr;
    StandInBomb* bomb = nullptr;
    // AddNight leaves this null, so GetMonsterController returns null until a test sets it.
    MonsterControllerLink* director = nullptr;
    std::vector<std::string> calls;
    // Runs parallel to `calls`: the time at an index belongs to the call at the same index.
    std::vector<double> callTimes;

    bool IsEnd() const override { return isEnd; }
    Rooms CurrentRoom() const override { return room; }
    CameraLink* GetCameraTransitions() const override { return mover; }
    BombControllerLink* GetBombController() const override { return bomb; }
    MonsterControllerLink* GetMonsterController() const override { return director; }
    void Scared(bool keep) override {
        Note(std::string("Scared(") + (keep ? "true" : "false") + ")");
        // A scare also ends the night, so IsEnd answers true from here on.
        isEnd = true;
    }
    void KillScareEnded() override { Note("KillScareEnded"); }
    void FreezeCamera() override { Note("FreezeCamera"); }
    void CameraShake(float, float, bool, bool) override { Note("CameraShake"); }
    void SetFader(bool, float duration, float, glm::vec3) override {
        // Four characters of the six-decimal text are kept: 0.5 becomes "0.500000" and is noted as
        // "Fader(0.50)", while 10 gives "Fader(10.0)".
        Note("Fader(" + std::to_string(duration).substr(0, 4) + ")");
    }
    void SetCustomFogTarget(float target) override {
        // The cast drops the fraction, so 6.9 is noted as "Fog(6)" too.
        Note("Fog(" + std::to_string(static_cast<int>(target)) + ")");
    }
    [[nodiscard]] int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    // Gives the time of the first matching call, or -1 if there was none. The text has to match
    // whole, arguments included.
    [[nodiscard]] double TimeOf(const std::string& call) const {
        for (size_t i = 0; i < calls.size(); ++i) {
            if (calls[i] == call) return callTimes[i];
        }
        return -1.0;
    }

private:
    void Note(std::string call) {
        calls.push_back(std::move(call));
        callTimes.push_back(GetEngine().time.GameTimeExact());
    }
};

class ThreatsTest : public NightPartsTest {
protected:
    ThreatNight* night = nullptr;
    std::unique_ptr<AnimatorSystem> animators = std::make_unique<AnimatorSystem>(*engine);
    std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(*engine);

    PlayerPreferences* prefs = nullptr;

    // The body runs before the members and the base's engine are destroyed, so Forget is called
    // while the scene still exists.
    ~ThreatsTest() override { PlayerPreferences::Forget(); }

    // A new engine with its systems (they go first, as the app's do).
    void Fresh() {
        // The three systems were built on `*engine`, so they have to go before the assignment
        // below destroys the old engine.
        physics.reset();
        animators.reset();
        audio.reset();
        engine = MakeEngine(kFrame);
        audio = std::make_unique<AudioSystem>(*engine, std::make_unique<RecordingBackend>(played));
        animators = std::make_unique<AnimatorSystem>(*engine);
        physics = std::make_unique<PhysicsWorld>(*engine);
        // Cleared last, so that sounds of the old scene do not count in the new one.
        played.clear();
    }
    // The progress object, read from an empty store (a first start).
    PlayerPreferences& AddPrefs() {
        PlayerPreferences::Forget();
        prefs = &engine->CreateObject("PlayerPreferences").AddComponent<PlayerPreferences>();
        return *prefs;
    }

    ThreatNight& AddNight() {
        SceneObject& object = engine->CreateObject("Game");
        object.tag = "GameController";
        night = &object.AddComponent<ThreatNight>();
        night->mover = &engine->CreateObject("Mover").AddComponent<StandInMover>();
        night->bomb = &engine->CreateObject("Bomb").AddComponent<StandInBomb>();
        SceneObject& camera = engine->CreateObject("Main Camera");
        camera.tag = "MainCamera";
        camera.AddComponent<Camera>();
        return *night;
    }
    std::array<StandInTorch*, 4> AddTorches(float fuel) {
        std::array<StandInTorch*, 4> torches{};
        for (int i = 0; i < 4; ++i) {
            torches[i] = &engine->CreateObject("Torch").AddComponent<StandInTorch>();
            torches[i]->fuel = fuel;
            // `night` is used without a check, so AddNight must have run. The slot is what tells
            // the torches apart, as each of them answers 1 to MyID.
            night->torches[i] = torches[i];
        }
        return torches;
    }
    // The same clock that stamps `callTimes`, so the two can be compared directly.
    [[nodiscard]] double Now() const { return engine->time.GameTimeExact(); }
};

}  // namespace gk::test
