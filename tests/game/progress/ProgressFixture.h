#pragma once
// A headless engine with an open store in a fresh folder, and a games service whose answers the
// test delivers by hand.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/store/PreferenceStore.h"
#include "game/progress/AESKrypto.h"
#include "game/progress/GamesService.h"
#include "game/progress/PlayerPreferences.h"

namespace gk {

class ScriptedGamesService : public GamesService {
public:
    struct Request {
        std::string kind;  // "progress", "steps", "score", "sign-in"
        std::string id;
        double amount = 0;
        Callback onDone;
    };
    void SetDebugLogging(bool) override {}
    void Activate() override { SetCurrent(this); }
    void Authenticate(Callback onDone) override {
        requests.push_back({"sign-in", "", 0, std::move(onDone)});
    }
    bool IsAuthenticated() const override { return true; }
    void ReportProgress(const std::string& id, double progress, Callback onDone) override {
        requests.push_back({"progress", id, progress, std::move(onDone)});
    }
    void IncrementAchievement(const std::string& id, int32_t steps, Callback onDone) override {
        requests.push_back({"steps", id, static_cast<double>(steps), std::move(onDone)});
    }
    void ReportScore(int64_t score, const std::string& id, Callback onDone) override {
        requests.push_back({"score", id, static_cast<double>(score), std::move(onDone)});
    }
    // Answers every request made so far, oldest first.
    void AnswerAll(bool success) {
        AnswerEach([success](const Request&) { return success; });
    }
    // Answers every request made so far, oldest first, each as succeeds(request) says.
    void AnswerEach(const std::function<bool(const Request&)>& succeeds) {
        std::vector<Request> now(requests.begin(), requests.end());
        requests.clear();
        answered.insert(answered.end(), now.begin(), now.end());
        for (Request& request : now) request.onDone(succeeds(request));
    }
    std::deque<Request> requests;
    std::vector<Request> answered;
};

class ProgressFixture : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/gk-progress-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_TRUE(store.Open(StorePath()).IsOk());
        PlayerPreferences::SetPreferenceStore(&store);
        PlayerPreferences::Forget();
        HeadlessOptions options;
        options.dataFolder = dir;
        engine = std::make_unique<Engine>(std::make_unique<HeadlessPlatform>(options));
        SingletonSearch::SetEngine(engine.get());
        service.Activate();
    }
    void TearDown() override {
        engine.reset();
        GamesService::SetCurrent(nullptr);
        SingletonSearch::SetEngine(nullptr);
        PlayerPreferences::Forget();
        PlayerPreferences::SetPreferenceStore(nullptr);
        store.Close();
        std::filesystem::remove_all(dir);
    }
    std::string StorePath() const { return (dir / "prefs.db").string(); }
    // A PlayerPreferences on an object tagged as the game tags it; it loads the store at once.
    PlayerPreferences& Create(const std::string& name = "PlayerPreferences") {
        SceneObject& object = engine->CreateObject(name);
        object.tag = PlayerPreferences::kTag;
        return object.AddComponent<PlayerPreferences>();
    }
    // The stored value text of a plain key name, decrypted.
    std::string Stored(const std::string& name) {
        return AESKrypto().Decrypt(store.GetString(AESKrypto().Encrypt(name)));
    }
    // Requests of the service by kind and identifier suffix, as "kind id amount".
    std::vector<std::string> Requests() const {
        std::vector<std::string> lines;
        for (const auto& r : service.requests) {
            const std::string id = r.id.substr(r.id.find_last_of('.') + 1);
            lines.push_back(r.kind + " " + id + " " +
                            std::to_string(static_cast<int64_t>(r.amount)));
        }
        return lines;
    }

    std::filesystem::path dir;
    PreferenceStore store;
    std::unique_ptr<Engine> engine;
    ScriptedGamesService service;
};

}  // namespace gk
