// gloamkeep: the game. See README.md for the command line and the automation script.

#include <iostream>
#include <string_view>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/platform/BrowserStorage.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlPaths.h"
#include "engine/platform/sdl/SdlPlatform.h"

// GLOAMKEEP_PAGE: built into the page of the browser build, where the page owns the frame loop
// (the same program for node, which the tests run, plays as a native one does).
#ifdef GLOAMKEEP_PAGE
#include "app/web/BrowserLoop.h"
#endif

namespace {

#ifdef GLOAMKEEP_PAGE
constexpr bool kInBrowser = true;
#else
constexpr bool kInBrowser = false;
#endif

// The game from its command line to its exit status.
int Play(int argc, char** argv) {
    using namespace gk;
    // First of all: a quit signal from now on runs the quit step, however early it comes.
    InstallInterruptHandler();
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    auto parsed = ParseCommandLine(arguments);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "gloamkeep: " << *error << std::endl;
        return 2;
    }
    const Options& options = std::get<Options>(parsed);
    if (options.help) {
        std::cout << Usage();
        return 0;
    }
    // A script file is read and checked whole before anything runs or is written; one from a
    // pipe ("-") is read and run line by line once the game is up.
    const bool piped = options.script && *options.script == "-";
    std::optional<Script> script;
    if (options.script && !piped) {
        auto loaded = LoadScript(*options.script, options.size);
        if (auto* error = std::get_if<std::string>(&loaded)) {
            std::cerr << "gloamkeep: " << *error << std::endl;
            return 2;
        }
        script = std::move(std::get<Script>(loaded));
    }
    // In a browser, the folder the page keeps in IndexedDB.
    const std::filesystem::path dataFolder = options.dataDir ? *options.dataDir
                                             : kInBrowser    ? browser::KeptFolder()
                                                             : SdlUserDataFolder();
    // A folder that cannot hold the saves stops the game before a window opens.
    if (auto unusable = PrepareDataFolder(dataFolder)) {
        std::cerr << "gloamkeep: " << *unusable << std::endl;
        return 1;
    }

    std::unique_ptr<Platform> platform;
    if (options.headless) {
        HeadlessOptions headless;
        headless.screenSize = options.size;
        headless.frameTime = options.frameTime;
        headless.device = options.device.value_or(DeviceType::Phone);
        headless.dataFolder = dataFolder;
        platform = std::make_unique<HeadlessPlatform>(headless);
    } else {
        SdlOptions window;
        window.size = options.size;
        window.fullscreen = options.fullscreen;
        window.device = options.device;
        window.dataFolder = dataFolder;
        // A script replays on the fixed clock of a headless run.
        if (script || piped) window.fixedFrameTime = options.frameTime;
        // A page pauses when it is hidden, not when the focus leaves it.
        window.pauseOnFocusLoss = !kInBrowser;
        auto opened = SdlPlatform::Open(window);
        if (auto* error = std::get_if<std::string>(&opened)) {
            std::cerr << "gloamkeep: cannot open a window: " << *error << std::endl;
            return 1;
        }
        platform = std::move(std::get<std::unique_ptr<SdlPlatform>>(opened));
    }

    auto app = std::make_unique<App>(options, std::move(platform));
    if (auto fatal = app->Start()) {
        std::cerr << "gloamkeep: " << *fatal << std::endl;
        return 1;
    }
#ifdef GLOAMKEEP_PAGE
    // The browser owns the frame loop: the game goes on in its callbacks after main returns.
    PlayInBrowser(std::move(app), std::move(script), options.keepRunning);
    return 0;
#else
    if (script || piped) {
        // A command that cannot act ends the run too, and the game closes as a quit closes it
        // (the quit step saves the run's progress) before the exit status says so.
        const int status =
            piped ? ScriptRunner(*app, std::cin, "stdin").Run() : ScriptRunner(*app, *script).Run();
        if (status != 0 || !options.keepRunning) {
            app->GetEngine().Quit();
            return status;
        }
    }
    app->Run();
    return 0;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    const int status = Play(argc, argv);
#ifdef GLOAMKEEP_PAGE
    // Unless the page's frame loop goes on with the game, the page hears now how it ended.
    if (!gk::PlayingInBrowser()) gk::EndInBrowser(status);
#endif
    return status;
}
