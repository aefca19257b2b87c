#include "app/App.h"

#include <atomic>
#include <csignal>
#include <cstdio>

#include <signal.h>

#include "app/MenuState.h"
#include "app/NightState.h"
#include "engine/core/Log.h"
#include "engine/render/Png.h"
#include "engine/ui/Localization.h"
#include "game/content/GamesServiceScreens.h"
#include "game/content/Scenes.h"
#include "game/content/Texts.h"
#include "game/progress/AchievementReports.h"
#include "game/progress/PlayerPreferences.h"
#include "game/progress/PlayerSettings.h"
#include "game/shell/Loader.h"
#include "game/shell/Notifications.h"

namespace gk {
namespace {

std::atomic<bool> interrupted{false};

void OnInterrupt(int) {
    interrupted = true;
}

void CatchQuitSignal(int signal) {
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

// --stats: once a second of real time, the last frame's counts on standard error.
class StatsPrinter final : public EngineSystem {
public:
    StatsPrinter(Engine& engine, const Renderer& renderer) : engine(engine), renderer(renderer) {
        engine.AddSystem(*this);
    }
    ~StatsPrinter() override { engine.RemoveSystem(*this); }
    void OnAfterRenderStep() override {
        const double now = engine.time.UnscaledTimeExact();
        if (now < nextPrint) return;
        nextPrint = now + 1.0;
        const RenderStats stats = renderer.LastFrameStats();
        std::fprintf(stderr, "stats: frame %lld drawCalls %d stateChanges %d\n",
                     static_cast<long long>(engine.time.FrameCount()), stats.drawCalls,
                     stats.stateChanges);
    }

private:
    Engine& engine;
    const Renderer& renderer;
    double nextPrint = 0.0;
};

}  // namespace

void InstallInterruptHandler() {
    CatchQuitSignal(SIGINT);
    CatchQuitSignal(SIGTERM);
    // A closed terminal, unless the game was started to outlive it (nohup ignores SIGHUP).
    struct sigaction hangUp {};
    if (sigaction(SIGHUP, nullptr, &hangUp) == 0 && hangUp.sa_handler != SIG_IGN)
        CatchQuitSignal(SIGHUP);
    // A signal that came before (or that whoever started the game blocked) is taken now.
    sigset_t quit;
    sigemptyset(&quit);
    for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&quit, signal);
    sigprocmask(SIG_UNBLOCK, &quit, nullptr);
}

bool Interrupted() {
    return interrupted;
}

App::App(const Options& chosen, std::unique_ptr<Platform> platform)
    : options(chosen), engine(std::move(platform)) {
    // A player's window follows the frame time unless the player chose otherwise; a script's
    // frames are the same on any machine, so there the automatic choice draws at full scale.
    const bool followsFrameTime = !engine.GetPlatform().IsHeadless() && !options.script;
    if (followsFrameTime) renderer.quality = RenderQuality::Auto;
    PlayerSettings::SetQualityHook([this, followsFrameTime](Quality chosen) {
        switch (chosen) {
            case Quality::Auto:
                renderer.quality = followsFrameTime ? RenderQuality::Auto : RenderQuality::High;
                break;
            case Quality::High:
                renderer.quality = RenderQuality::High;
                break;
            case Quality::Low:
                renderer.quality = RenderQuality::Low;
                break;
        }
    });
    renderer.fixedScale = options.renderScale;
    engine.SetSeedOverride(options.seed);
    engine.random.InitState(engine.ClockSeed());
    PlayerPreferences::SetReducedFlashesForRun(options.reducedFlashes);
    RegisterScenes(engine.scenes);
    SingletonSearch::SetEngine(&engine);
    AddStateFields([](const App& app, JsonWriter& json) { app.ProgressFields(json); });
    AddStateFields([](const App&, JsonWriter& json) { WriteNightFields(json); });
    AddStateFields([](const App& app, JsonWriter& json) {
        WriteMenuFields(app.engine, json);
        WriteSettingsFields(json);
        WriteGamesServiceFields(app.gamesService.get(), json);
        WriteDeviceFields(app.engine, json);
    });
    if (options.stats) {
        statsPrinter = std::make_unique<StatsPrinter>(engine, renderer);
        AddStateFields([](const App& app, JsonWriter& json) {
            const RenderStats stats = app.renderer.LastFrameStats();
            json.Value("drawCalls", static_cast<int64_t>(stats.drawCalls));
            json.Value("stateChanges", static_cast<int64_t>(stats.stateChanges));
        });
    }
}

App::~App() {
    if (gamesService) engine.RemoveSystem(*gamesService);
    GamesService::SetCurrent(nullptr);
    GamesService::Install(nullptr);
    NotificationPlugin::RegisterClass(Notifications::fullClassName, nullptr);
    PlayerPreferences::SetPreferenceStore(nullptr);
    PlayerPreferences::SetReducedFlashesForRun(false);
    PlayerSettings::SetQualityHook(nullptr);
    SingletonSearch::SetEngine(nullptr);
}

std::optional<std::string> App::Start() {
    Platform& platform = engine.GetPlatform();
    const std::filesystem::path& folder = platform.DataFolder();
    if (auto unusable = PrepareDataFolder(folder)) return unusable;
    for (const char* name : {kStoreFileName, kGamesServiceFileName, kRemindersFileName})
        platform.ReserveDataFileName(name);

    // The saved progress. A damaged file has been put aside by the store with what could be read
    // of it; one that can only be read is played without saving. A store that cannot be used at
    // all (or that another running copy holds) stops the start.
    const PreferenceStore::OpenResult opened = store.Open((folder / kStoreFileName).string());
    switch (opened.status) {
        case PreferenceStore::OpenStatus::Ok:
            break;
        case PreferenceStore::OpenStatus::Locked:
        case PreferenceStore::OpenStatus::Error:
            return opened.message;
        case PreferenceStore::OpenStatus::DamagedKeptAside:
        case PreferenceStore::OpenStatus::ReadOnly:
            Log::Warning(opened.message);
            break;
    }
    PlayerPreferences::SetPreferenceStore(&store);

    std::map<std::string, int32_t> achievements;
    for (size_t i = 0; i < kAchievementInfo.size(); ++i) {
        achievements[AchievementReports::achievementsAndroid[i]] = kAchievementInfo[i].stepCap;
    }
    // With the saves read-only (the player has been told), the other stores only read too.
    const PreferenceStore::Access access =
        store.IsReadOnly() ? PreferenceStore::Access::ReadOnly : PreferenceStore::Access::ReadWrite;
    gamesService = std::make_unique<LocalGamesService>(
        (folder / kGamesServiceFileName).string(),
        LocalGamesService::ParseMode(options.gamesService).value_or(LocalGamesService::Mode::Ok),
        std::move(achievements), std::vector<std::string>{AchievementReports::leaderboardNightsWon},
        access);
    engine.AddSystem(*gamesService);
    gamesService->SetScreens(engine, content::BuildGamesServiceScreen);
    GamesService::Install(gamesService.get());

    notifications = std::make_unique<LocalNotificationPlugin>(
        (folder / kRemindersFileName).string(), [&platform] { return platform.WallClock(); },
        access);
    NotificationPlugin::RegisterClass(Notifications::fullClassName, notifications.get());

    // Every text of the game, in the device's language when the game speaks it.
    StartLocalization(Localization::Instance(), {}, platform.DeviceLocale());

    if (options.night) {
        // Straight into the night: the run's own objects first, as the loader makes them, and
        // the loader's sign-in and cancelling of reminders; the night is loaded at the end of
        // the first frame, once the objects have started (and so been marked to survive loads).
        CreateAppLifetimeObjects(engine);
        if (PlayerPreferences* prefs = PlayerPreferences::Instance())
            prefs->SetCurrentNight(*options.night - 1);
        Loader::StartServices();
        engine.scenes.LoadScene(2);
    } else {
        engine.scenes.LoadNow(options.scene.value_or(0));
    }
    return std::nullopt;
}

void App::ProgressFields(JsonWriter& json) const {
    if (const PlayerPreferences* prefs = PlayerPreferences::Instance()) {
        json.Value("savedProgress", prefs->SavedProgress());
        json.Value("currentNight", prefs->CurrentNight());
        json.Value("winCount", prefs->WinCount());
        json.Value("deathCount", prefs->DeathCount());
        json.Value("isFirstStart", prefs->IsFirstStart());
        json.Value("isAutenthicated", prefs->isAutenthicated);
        json.BeginArray("achievementsReported");
        for (bool reported : prefs->achievementsReported) json.Element(reported);
        json.EndArray();
    }
    json.Value("storeReadOnly", store.IsReadOnly());
    json.BeginArray("notifications");
    if (notifications) {
        for (int32_t id : notifications->ScheduledIds()) json.Element(static_cast<int64_t>(id));
    }
    json.EndArray();
}

void App::Run() {
    while (!engine.IsQuitting()) {
        if (Interrupted()) {
            engine.Quit();
            break;
        }
        engine.RunFrame();
    }
}

std::string App::StateLine() const {
    JsonWriter json;
    json.BeginObject();
    json.Value("frame", static_cast<int64_t>(engine.time.FrameCount()));
    json.Value("time", engine.time.GameTimeExact());
    json.Value("unscaledTime", engine.time.UnscaledTimeExact());
    json.Value("timeScale", engine.time.TimeScale());
    json.Value("scene", engine.scenes.ActiveBuildIndex());
    json.Value("sceneName", engine.scenes.ActiveName());
    for (const StateFields& fields : stateFields) fields(*this, json);
    json.EndObject();
    return json.Text();
}

bool App::Screenshot(std::string_view name) {
    Platform& platform = engine.GetPlatform();
    const std::vector<unsigned char> png = EncodePng(platform.CaptureScreen());
    if (png.empty()) {
        Log::Error("Could not write screenshot " + Quoted(name) + ": the screen is empty");
        return false;
    }
    const std::optional<WriteError> error = platform.WriteDataFile(name, png);
    if (!error) return true;
    Log::Error((error->kind == WriteError::Kind::Refused ? "Refused screenshot file name "
                                                         : "Could not write screenshot ") +
               Quoted(name) + ": " + error->reason);
    return false;
}

}  // namespace gk
