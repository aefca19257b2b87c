#pragma once
// The command line of gloamkeep. Every flag is listed once, in the table in CommandLine.cpp.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include <glm/glm.hpp>

#include "engine/platform/Platform.h"

namespace gk {

// The frame times a headless run may be given: a frame never stands for more than the engine's
// longest step, and ten thousand frames make at least a second.
inline constexpr double kLeastFrameTime = 1e-4;
inline constexpr double kMostFrameTime = 1.0 / 3.0;

struct Options {
    bool headless = false;
    bool fullscreen = false;
    std::optional<std::filesystem::path> dataDir;
    glm::ivec2 size{1280, 720};
    std::optional<DeviceType> device;
    std::optional<uint64_t> seed;
    std::optional<std::filesystem::path> script;
    bool keepRunning = false;
    double frameTime = 1.0 / 30.0;
    // How the desktop games service answers: "ok", "fail" (sign-in refused), "offline" or
    // "reports-fail" (signed in, every report refused).
    std::string gamesService = "ok";
    // Start straight in the night scene with this night (1..5), skipping the loader and the menu.
    std::optional<int> night;
    bool help = false;
    // The scene to start in instead of the loader (a build index), from --scene NAME.
    std::optional<int> scene;
    // Print the renderer's draw calls and state changes (stderr, and in state lines).
    bool stats = false;
    // The 3D view drawn at this scale of the window (0.5 to 1) instead of the one the frame time
    // chooses.
    std::optional<float> renderScale;
    // Reduced flashes for this run, whatever the saved setting says.
    bool reducedFlashes = false;
};

// Options, or the one line that says what is wrong with the command line.
[[nodiscard]] std::variant<Options, std::string> ParseCommandLine(
    std::span<const std::string_view> arguments);
[[nodiscard]] std::string Usage();

}  // namespace gk
