// gloamkeep: the game. See README.md for the command line and the automation script.

#include <iostream>
#include <string_view>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/Script.h"
#include "app/ScriptRunner.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/platform/sdl/SdlPaths.h"
#include "engine/platform/sdl/SdlPlatform.h"

int main(int argc, char** argv) {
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
    const std::filesystem::path dataFolder =
        options.dataDir ? *options.dataDir : SdlUserDataFolder();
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
        window.device = options.device.value_or(DeviceType::Desktop);
        window.dataFolder = dataFolder;
        auto opened = SdlPlatform::Open(window);
        if (auto* error = std::get_if<std::string>(&opened)) {
            std::cerr << "gloamkeep: cannot open a window: " << *error << std::endl;
            return 1;
        }
        platform = std::move(std::get<std::unique_ptr<SdlPlatform>>(opened));
    }

    App app(options, std::move(platform));
    if (auto fatal = app.Start()) {
        std::cerr << "gloamkeep: " << *fatal << std::endl;
        return 1;
    }
    if (script || piped) {
        // A command that cannot act ends the run too, and the game closes as a quit closes it
        // (the quit step saves the run's progress) before the exit status says so.
        ScriptRunner runner(app);
        const int status = piped ? runner.Run(std::cin, "stdin") : runner.Run(*script);
        if (status != 0 || !options.keepRunning) {
            app.GetEngine().Quit();
            return status;
        }
    }
    app.Run();
    return 0;
}
