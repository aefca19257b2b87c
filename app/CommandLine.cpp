/*
 * Turns the program's arguments into an Options value, or into one line that says what is wrong
 * with them. A single table holds each flag's name, value name, help text and setter. The parser
 * looks an argument up there and hands the value to the setter, and the usage text is built from
 * the same table, so an entry added to it is both parsed and listed. Setters return an error text
 * or nothing, and the first error ends the parsing. The rule that joins two flags is checked after
 * the loop, since flags may come in any order.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Numbers.h"
#include "game/content/Scenes.h"
#include "game/shell/LocalGamesService.h"

namespace gk {
namespace {

using Setter = std::function<std::optional<std::string>(Options&, std::string_view)>;

// The texts are views, so they must outlive the table; the entries use string literals. The parser
// takes a following argument only when valueName is filled, and a switch's setter gets an empty
// value.
struct Flag {
    std::string_view name;
    std::string_view valueName;  // empty: a switch without a value
    std::string_view help;
    Setter set;
};

// The whole text has to be used up: for "12x" the end stops before the x, so it is refused rather
// than read as 12. Ranges are left to the caller.
template <class T>
bool ParseInteger(std::string_view text, T& out) {
    auto [end, error] = FromChars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

// The finite test matters to the setters' range checks: a NaN is neither below the least nor above
// the most, so it would pass both comparisons.
bool ParseNumber(std::string_view text, double& out) {
    auto [end, error] = FromChars(text.data(), text.data() + text.size(), out);
    return error == std::errc() && end == text.data() + text.size() && !text.empty() &&
           std::isfinite(out);
}

// Built at the first call and kept for the rest of the run, so pointers to its entries stay valid.
// The order here is the order of the help.
const std::vector<Flag>& Flags() {
    static const std::vector<Flag> flags = {
        {"--headless", "",
         "run without window, GPU or audio device (a phone unless --device says otherwise)",
         [](Options& o, std::string_view) -> std::optional<std::string> {
             o.headless = true;
             return std::nullopt;
         }},
        {"--fullscreen", "", "start in fullscreen (F11 switches while playing)",
         [](Options& o, std::string_view) -> std::optional<std::string> {
             o.fullscreen = true;
             return std::nullopt;
         }},
        {"--data-dir", "DIR",
         "keep saves and screenshots in DIR instead of the per-user data folder",
         [](Options& o, std::string_view v) -> std::optional<std::string> {
             // An empty value can arrive as "--data-dir=".
             if (v.empty()) return "--data-dir needs a folder";
             o.dataDir = std::filesystem::path(v);
             return std::nullopt;
         }},
        {"--size", "WxH", "screen size in pixels (default 1280x720)",
         [](Options& o, std::string_view v) -> std::optional<std::string> {
             const size_t x = v.find('x');
             int w = 0, h = 0;
             // "1280x720" splits at the first x into "1280" and "720"; "1280x720x2" leaves
             // "720x2", which ParseInteger refuses. Both sizes are compared only once both have
             // parsed, and 16384 itself is still allowed.
             if (x == std::string_view::npos || !ParseInteger(v.substr(0, x), w) ||
                 !ParseInteger(v.substr(x + 1), h) || w < 1 || h < 1 || w > 16384 || h > 16384) {
                 return "--size needs WxH in pixels, like 1280x720, got " + Quoted(v);
             }
             o.size = {w, h};
             return std::nullopt;
         }},
        {"--device", "phone|desktop",
         "which input the game expects: touches and the back key, or the mouse",
         [](Options& o, std::string_view v) -> std::optional<std::string> {
             if (v == "phone") {
                 o.device = DeviceType::Phone;
             } else if (v == "desktop") {
                 o.device = DeviceType::Desktop;
             } else {
                 return "--device needs phone or desktop, got " + Quoted(v);
             }
             return std::nullopt;
         }},
        {"--seed", "N", "seed the game's random generator with N instead of the clock",
         [](Options& o, std::string_view v) -> std::optional<std::string> {
             uint64_t seed = 0;
             if (!ParseInteger(v, seed))
                 return "--seed needs a whole number from 0 up, got " + Quoted(v);
             // 0 is a seed like any other; a run without the flag is told apart by the optional
             // staying empty.
             o.seed = seed;
             return std::nullopt;
         }},
        {"--script", "FILE",
         "play the commands in FILE (- reads them from standard input), then quit",
         [](Options& o, std::string_view v) -> std::optional<std::string> {
             if (v.empty()) return "--script needs a file";
             o.script = std::filesystem::path(v);
             return std::nullopt;
         }},
        {"--keep-running", "", "with --script: keep playing after the script ends",
         [](Options& o, std::string_view) -> std::optional<std::string> {
             o.keepRunning = true;
             return std::nullopt;
         }},
        {"--frame-time", "S",
         "seconds each headless or scripted frame stands for, 0.0001 to 1/3 (default 1/30)",
         [](Options& o, std::string_view v) -> std::optional<std::string> {
             double seconds = 0;
             // Both bounds are allowed: 0.3333 passes, 0.3334 is over a third and refused.
             if (!ParseNumber(v, seconds) || seconds < kLeastFrameTime ||
                 seconds > kMostFrameTime) {
                 return "--frame-time needs seconds from 0.0001 to 1/3, got " + Quoted(v);
             }
             o.frameTime = seconds;
             return std::nullopt;
         }},
        {"--games-service", "ok|fail|offline|reports-fail",
         "how the games service answers: signs in, refuses the sign-in, is unreachable, or signs "
         "in and fails every report",
         [](Options& o, std::string_view v) -> std::optional<std::string> {
             // The mode is only tried here and kept as text; App::Start parses it again.
             if (!LocalGamesService::ParseMode(v)) {
                 return "--games-service needs ok, fail, offline or reports-fail, got " + Quoted(v);
             }
             o.gamesService = std::string(v);
             return std::nullopt;
         }},
        {"--night", "N",
         "start straight in night N (1..5), skipping the loader's wait and the menu",
         [](Options& o, std::string_view v) -> std::optional<std::string> {
             int night = 0;
             if (!ParseInteger(v, night) || night < 1 || night > 5) {
                 return "--night needs a night from 1 to 5, got " + Quoted(v);
             }
             // Kept counting from 1; App::Start takes 1 off, so 1..5 is saved as 0..4.
             o.night = night;
             return std::nullopt;
         }},
        {"--scene", "NAME", "start in the named scene instead of the loader (showcase)",
         [](Options& o, std::string_view v) -> std::optional<std::string> {
             // Looked up at once, so a wrong name is reported before anything starts. When --night
             // is given too, App::Start takes the night and leaves this scene unused.
             const std::optional<int> index = StartableSceneIndex(v);
             if (!index)
                 return "--scene needs one of " + StartableSceneNames() + ", got " + Quoted(v);
             o.scene = index;
             return std::nullopt;
         }},
        {"--reduced-flashes", "",
         "keep full-screen flashes few and slow for this run (the saved setting is left alone)",
         [](Options& o, std::string_view) -> std::optional<std::string> {
             o.reducedFlashes = true;
             return std::nullopt;
         }},
        {"--stats", "",
         "print the renderer's draw calls and state changes per frame, once a second, to stderr",
         [](Options& o, std::string_view) -> std::optional<std::string> {
             o.stats = true;
             return std::nullopt;
         }},
        {"--render-scale", "S",
         "draw the 3D view at S (0.5 to 1) of the window's resolution instead of choosing it",
         [](Options& o, std::string_view v) -> std::optional<std::string> {
             double scale = 0;
             if (!ParseNumber(v, scale) || scale < 0.5 || scale > 1) {
                 return "--render-scale needs a scale from 0.5 to 1, got " + Quoted(v);
             }
             // Narrowed only after the range check; 0.5 and 1 are exact as floats, so rounding
             // cannot leave the range.
             o.renderScale = static_cast<float>(scale);
             return std::nullopt;
         }},
        {"--help", "", "show this help",
         [](Options& o, std::string_view) -> std::optional<std::string> {
             // Only noted: parsing goes on, so a mistake in a later argument is reported instead
             // of Options being returned.
             o.help = true;
             return std::nullopt;
         }},
    };
    return flags;
}

}  // namespace

// The first argument is already read as a flag, so the caller leaves out the program's name. A
// flag given twice runs its setter twice, and the later value stays.
std::variant<Options, std::string> ParseCommandLine(std::span<const std::string_view> arguments) {
    Options options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        std::string_view inlineValue;
        bool hasInlineValue = false;
        // Only the first = splits, so "--data-dir=a=b" gives the folder "a=b".
        if (const size_t equals = argument.find('=');
            argument.starts_with("--") && equals != std::string_view::npos) {
            inlineValue = argument.substr(equals + 1);
            argument = argument.substr(0, equals);
            hasInlineValue = true;
        }
        const Flag* flag = nullptr;
        for (const Flag& candidate : Flags()) {
            // Names match whole: "--head" does not stand for "--headless".
            if (candidate.name == argument) flag = &candidate;
        }
        // Quotes the argument as it was typed, since the local copy may have been cut at the =.
        if (!flag) return "unknown option " + Quoted(arguments[i]) + " (try --help)";
        std::string_view value;
        if (!flag->valueName.empty()) {
            // "--seed=" counts as a value that is empty, so the setter judges it and the next
            // argument is not taken in its place.
            if (hasInlineValue) {
                value = inlineValue;
            } else if (i + 1 < arguments.size()) {
                // Taken whatever it begins with, which lets "--script -" through. Moving i on
                // keeps the loop from reading the value again as a flag.
                value = arguments[++i];
            } else {
                return std::string(flag->name) + " needs a value: " + std::string(flag->valueName);
            }
        } else if (hasInlineValue) {
            return std::string(flag->name) + " takes no value";
        }
        if (auto error = flag->set(options, value)) return *error;
    }
    if (options.keepRunning && !options.script) return "--keep-running goes with --script";
    return options;
}

std::string Usage() {
    std::string text = "usage: gloamkeep [options]\n";
    for (const Flag& flag : Flags()) {
        std::string left = "  " + std::string(flag.name);
        if (!flag.valueName.empty()) left += " " + std::string(flag.valueName);
        // "  --headless" has 12 characters and gets 16 spaces. The length test is needed because
        // resize would cut a longer entry, such as the one for --games-service; that one just
        // pushes its help to the right.
        if (left.size() < 28) left.resize(28, ' ');
        text += left + " " + std::string(flag.help) + "\n";
    }
    return text;
}

}  // namespace gk
