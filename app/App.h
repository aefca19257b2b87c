#pragma once
// The running game: the engine on its platform, the UI, the scenes, and the state report
// of the automation interface.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/UiSystem.h"
#include "game/shell/LocalGamesService.h"
#include "game/shell/LocalNotificationPlugin.h"

namespace gk {

class App {
public:
    // Adds the game's fields to a state line.
    using StateFields = std::function<void(const App&, JsonWriter&)>;

    App(const Options& options, std::unique_ptr<Platform> platform);
    ~App();

    // The store file in the data folder that holds the saved progress.
    static constexpr const char* kStoreFileName = "prefs.db";
    static constexpr const char* kGamesServiceFileName = "games-service.db";
    static constexpr const char* kRemindersFileName = "notifications.db";

    // Makes the data folder, opens the store and the desktop services, and loads the first
    // scene. When the game cannot start (the data folder or the store cannot be used, or another
    // running copy holds the store) the one line that says why, for the caller to print before
    // it exits with status 1; none when it started.
    [[nodiscard]] std::optional<std::string> Start();
    // Plays until the game quits (or is interrupted).
    void Run();

    [[nodiscard]] Engine& GetEngine() { return engine; }
    [[nodiscard]] const Engine& GetEngine() const { return engine; }
    [[nodiscard]] UiSystem& GetUi() { return ui; }
    [[nodiscard]] AudioSystem& GetAudio() { return audio; }
    [[nodiscard]] Renderer& GetRenderer() { return renderer; }
    [[nodiscard]] PreferenceStore& GetStore() { return store; }
    [[nodiscard]] LocalGamesService* GetGamesService() { return gamesService.get(); }
    [[nodiscard]] LocalNotificationPlugin* GetNotifications() { return notifications.get(); }

    void AddStateFields(StateFields fields) { stateFields.push_back(std::move(fields)); }
    [[nodiscard]] std::string StateLine() const;
    // Writes a PNG of the screen into the data folder; false (logged) when the name is
    // refused or the file cannot be written.
    bool Screenshot(std::string_view name);

private:
    // The progress fields of the state line.
    void ProgressFields(JsonWriter& json) const;

    Options options;
    Engine engine;
    Renderer renderer{engine};
    UiSystem ui{engine};
    PhysicsWorld physics{engine};
    AnimatorSystem animators{engine};
    ParticleWorld particles{engine};
    // The null device in headless runs; the real one otherwise, or silence when there is none.
    AudioSystem audio{engine, MakeAudioBackend(engine.GetPlatform().IsHeadless())};
    std::vector<StateFields> stateFields;
    PreferenceStore store;
    std::unique_ptr<LocalGamesService> gamesService;
    std::unique_ptr<LocalNotificationPlugin> notifications;
    std::unique_ptr<EngineSystem> statsPrinter;
};

// Set by SIGINT, SIGTERM and SIGHUP: the game quits cleanly (the quit step runs) at the next
// frame. Installed first thing in main, before anything is written.
void InstallInterruptHandler();
[[nodiscard]] bool Interrupted();

}  // namespace gk
