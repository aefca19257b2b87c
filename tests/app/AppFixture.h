#pragma once
// The game as the automation drives it: a headless app on a data folder of its own, and scripts
// played against it.

#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/App.h"
#include "app/ScriptRunner.h"
#include "engine/platform/headless/HeadlessPlatform.h"

namespace gk::test {

class AppTest : public ::testing::Test {
protected:
    std::filesystem::path dir;
    std::unique_ptr<App> app;

    void SetUp() override {
        char pattern[] = "/tmp/gk-app-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        app.reset();
        std::filesystem::remove_all(dir);
    }

    // A fresh app on the data folder (the last one, if any, closed first), started.
    void OpenApp(const Options& options, HeadlessOptions headless = {}) {
        app.reset();
        headless.dataFolder = dir;
        app = std::make_unique<App>(options, std::make_unique<HeadlessPlatform>(headless));
        ASSERT_FALSE(app->Start().has_value());
    }

    // The script's exit status (0 when it ran to its end, 2 when a command could not act).
    int Play(const std::string& text) {
        auto parsed = ParseScript("script.txt", text, app->GetEngine().GetPlatform().ScreenSize());
        if (auto* error = std::get_if<std::string>(&parsed)) {
            ADD_FAILURE() << *error;
            return -1;
        }
        return ScriptRunner(*app, std::get<Script>(parsed)).Run();
    }
};

}  // namespace gk::test
