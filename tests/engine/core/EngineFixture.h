#pragma once
// A headless engine and a component that records its steps, for the engine's tests.

#include <memory>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace gk::test {

inline std::unique_ptr<Engine> MakeEngine(double frameTime = 1.0 / 30.0) {
    HeadlessOptions options;
    options.frameTime = frameTime;
    return std::make_unique<Engine>(std::make_unique<HeadlessPlatform>(options));
}

using Journal = std::vector<std::string>;

// Writes "<label>.<Step>" into the journal for every step it gets.
class Recorder : public Component {
public:
    Recorder(Journal& journal, std::string label) : journal(journal), label(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool paused) override { Note(paused ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }

    void Note(const std::string& step) { journal.push_back(label + "." + step); }

    Journal& journal;
    std::string label;
};

class EngineTest : public ::testing::Test {
protected:
    Journal journal;  // before the engine: its teardown still writes here
    std::unique_ptr<Engine> engine = MakeEngine();

    Recorder& AddRecorder(SceneObject& object, const std::string& label) {
        return object.AddComponent<Recorder>(journal, label);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->RunFrame();
    }
    // The journal entries that start with prefix, in order.
    Journal Only(const std::string& prefix) const {
        Journal out;
        for (const auto& entry : journal) {
            if (entry.rfind(prefix, 0) == 0) out.push_back(entry);
        }
        return out;
    }
};

}  // namespace gk::test
