/*
 * Turns script text into checked ScriptCommand values, or into one error text for the first fault.
 * LoadScript reads a file and hands its text to ParseScript, which cuts it into lines for
 * ParseScriptLine; that splits a line into words, looks the first one up in a static table, checks
 * the argument count and lets the table's reader fill in the command. Readers return only the
 * fault itself, and ParseScriptLine puts the file, line and command word in front. Words are views
 * into the caller's text, so names are copied into the command.
 */
#include "app/Script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/core/Numbers.h"

namespace gk {
namespace {

// Dropping '\r' here lets lines that end in "\r\n" read the same, as ParseScript cuts only at
// '\n'. There is no quoting: a name with a space in it becomes two arguments.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        // Trailing blanks leave start at the end of the line, and no empty word is added for them.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// The whole word must be used up, so "12px" is refused. The finite check keeps out NaN, which
// would pass a range test: NaN < 0 and NaN > 86400 are both false.
bool Number(std::string_view text, double& out) {
    auto [end, error] = FromChars(text.data(), text.data() + text.size(), out);
    return !text.empty() && error == std::errc() && end == text.data() + text.size() &&
           std::isfinite(out);
}

bool Whole(std::string_view text, int& out) {
    auto [end, error] = FromChars(text.data(), text.data() + text.size(), out);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// Reads the arguments of one command into it, for a screen of that size; an error text when
// they do not fit.
using ArgumentReader =
    std::function<std::string(const std::vector<std::string_view>&, glm::ivec2, ScriptCommand&)>;

// One row of the command table. The count is checked against both bounds before read is called, so
// a reader may index up to minArguments - 1 without looking at the size.
struct CommandForm {
    CommandKind kind;
    size_t minArguments;
    size_t maxArguments;
    std::string_view usage;
    ArgumentReader read;
};

// An empty text means success. The limit in the message is written out by hand, so it has to
// change along with kMostScriptSeconds.
std::string ReadSeconds(std::string_view word, double& seconds) {
    if (!Number(word, seconds) || seconds < 0 || seconds > kMostScriptSeconds)
        return "needs seconds (a number from 0 to 86400), got " + Quoted(word);
    return {};
}

// Points off the screen are allowed: for a 1280x720 screen X may run from -5120 to 5120 and Y from
// -2880 to 2880. On an error point is left untouched.
std::string ReadPoint(std::string_view x, std::string_view y, glm::ivec2 screen, glm::vec2& point) {
    const double farX = static_cast<double>(kScriptScreensAway) * screen.x;
    const double farY = static_cast<double>(kScriptScreensAway) * screen.y;
    double px = 0, py = 0;
    if (!Number(x, px) || !Number(y, py) || std::abs(px) > farX || std::abs(py) > farY) {
        const std::string rangeX = std::to_string(static_cast<int64_t>(farX));
        const std::string rangeY = std::to_string(static_cast<int64_t>(farY));
        return "needs X Y in screen pixels (X from -" + rangeX + " to " + rangeX + ", Y from -" +
               rangeY + " to " + rangeY + "), got " + Quoted(x) + " " + Quoted(y);
    }
    point = {static_cast<float>(px), static_cast<float>(py)};
    return {};
}

// Built on the first call and kept; the keys and usages view string literals, so they stay valid.
// Names match exactly, case included. A new command needs a CommandKind, a row here and a case in
// ScriptRunner::Execute.
const std::map<std::string_view, CommandForm>& Commands() {
    static const std::map<std::string_view, CommandForm> commands = {
        {"wait",
         {CommandKind::Wait, 1, 1, "wait SECONDS",
          [](const auto& a, glm::ivec2, ScriptCommand& c) {
              return ReadSeconds(a[0], c.seconds);
          }}},
        {"frames",
         {CommandKind::Frames, 1, 1, "frames N",
          [](const auto& a, glm::ivec2, ScriptCommand& c) -> std::string {
              if (!Whole(a[0], c.frames) || c.frames < 0 || c.frames > kMostScriptFrames)
                  return "needs a whole number of frames from 0 to 10000000, got " + Quoted(a[0]);
              return {};
          }}},
        {"tap",
         {CommandKind::Tap, 2, 2, "tap X Y",
          [](const auto& a, glm::ivec2 screen, ScriptCommand& c) {
              return ReadPoint(a[0], a[1], screen, c.position);
          }}},
        {"tapobject",
         {CommandKind::TapObject, 1, 1, "tapobject NAME",
          [](const auto& a, glm::ivec2, ScriptCommand& c) {
              // Copied because a[0] views the script text, which LoadScript drops when it returns.
              // Whether such an object exists is found out only when the command is played.
              c.name = std::string(a[0]);
              return std::string();
          }}},
        {"touch",
         {CommandKind::Touch, 3, 4, "touch down|move|up X Y [FINGER]",
          [](const auto& a, glm::ivec2 screen, ScriptCommand& c) -> std::string {
              if (a[0] == "down")
                  c.event = InputEventType::TouchDown;
              else if (a[0] == "move")
                  c.event = InputEventType::TouchMove;
              else if (a[0] == "up")
                  c.event = InputEventType::TouchUp;
              else
                  return "needs down, move or up, got " + Quoted(a[0]);
              if (auto error = ReadPoint(a[1], a[2], screen, c.position); !error.empty())
                  return error;
              // The size test comes first and guards a[3]; without a fourth word the finger stays
              // 0.
              if (a.size() == 4 &&
                  (!Whole(a[3], c.finger) || c.finger < 0 || c.finger > kMostScriptFinger))
                  return "needs a finger number from 0 to 9, got " + Quoted(a[3]);
              return {};
          }}},
        {"mouse",
         {CommandKind::Mouse, 3, 3, "mouse down|move|up X Y",
          [](const auto& a, glm::ivec2 screen, ScriptCommand& c) -> std::string {
              if (a[0] == "down")
                  c.event = InputEventType::MouseDown;
              else if (a[0] == "move")
                  c.event = InputEventType::MouseMove;
              else if (a[0] == "up")
                  c.event = InputEventType::MouseUp;
              else
                  return "needs down, move or up, got " + Quoted(a[0]);
              return ReadPoint(a[1], a[2], screen, c.position);
          }}},
        {"click",
         {CommandKind::Click, 1, 1, "click NAME",
          [](const auto& a, glm::ivec2, ScriptCommand& c) {
              c.name = std::string(a[0]);
              return std::string();
          }}},
        {"hold",
         {CommandKind::Hold, 2, 2, "hold NAME SECONDS",
          [](const auto& a, glm::ivec2, ScriptCommand& c) {
              // The name is stored before the seconds are checked; on an error ParseScriptLine
              // throws the half-filled command away.
              c.name = std::string(a[0]);
              return ReadSeconds(a[1], c.seconds);
          }}},
        {"back", {CommandKind::Back, 0, 0, "back", nullptr}},
        {"background", {CommandKind::Background, 0, 0, "background", nullptr}},
        {"foreground", {CommandKind::Foreground, 0, 0, "foreground", nullptr}},
        {"quit", {CommandKind::Quit, 0, 0, "quit", nullptr}},
        {"screenshot",
         {CommandKind::Screenshot, 1, 1, "screenshot FILE",
          [](const auto& a, glm::ivec2, ScriptCommand& c) {
              c.name = std::string(a[0]);
              return std::string();
          }}},
        {"state", {CommandKind::State, 0, 0, "state", nullptr}},
    };
    return commands;
}

}  // namespace

std::variant<std::optional<ScriptCommand>, std::string> ParseScriptLine(const std::string& fileName,
                                                                        int lineNumber,
                                                                        std::string_view line,
                                                                        glm::ivec2 screenSize) {
    // A '#' cuts the line wherever it stands, even inside a word: "click a#1" is read as "click
    // a".
    if (const size_t hash = line.find('#'); hash != std::string_view::npos)
        line = line.substr(0, hash);
    const std::vector<std::string_view> words = Words(line);
    // Blank and comment lines leave here, before words[0] is touched.
    if (words.empty()) return std::nullopt;
    const std::string where = fileName + ":" + std::to_string(lineNumber) + ": ";
    auto found = Commands().find(words[0]);
    if (found == Commands().end()) return where + "unknown command " + Quoted(words[0]);
    const CommandForm& form = found->second;
    const std::vector<std::string_view> arguments(words.begin() + 1, words.end());
    // Gives, for example, "touch takes 3 to 4 arguments, got 2 (touch down|move|up X Y [FINGER])";
    // equal bounds are shown as one number.
    if (arguments.size() < form.minArguments || arguments.size() > form.maxArguments) {
        return where + std::string(words[0]) + " takes " +
               (form.minArguments == form.maxArguments
                    ? std::to_string(form.minArguments)
                    : std::to_string(form.minArguments) + " to " +
                          std::to_string(form.maxArguments)) +
               " argument" + (form.maxArguments == 1 ? "" : "s") + ", got " +
               std::to_string(arguments.size()) + " (" + std::string(form.usage) + ")";
    }
    ScriptCommand command;
    command.kind = form.kind;
    // Kept so that the runner can name the line if the command fails when played.
    command.line = lineNumber;
    // Commands without arguments have an empty reader, and calling an empty std::function throws.
    if (form.read) {
        if (std::string error = form.read(arguments, screenSize, command); !error.empty()) {
            return where + std::string(words[0]) + " " + error;
        }
    }
    return command;
}

// Blank and comment lines are counted too, so the numbers in messages match the file.
std::variant<Script, std::string> ParseScript(const std::string& fileName, std::string_view text,
                                              glm::ivec2 screenSize) {
    Script script;
    script.fileName = fileName;
    int lineNumber = 0;
    size_t at = 0;
    // With <=, the empty piece after a final newline is read as a blank line: for "quit\n" at
    // becomes 5, the size of the text, and substr(5, 0) is still valid. An empty text passes
    // through once in the same way.
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        auto parsed =
            ParseScriptLine(fileName, ++lineNumber, text.substr(at, end - at), screenSize);
        if (auto* error = std::get_if<std::string>(&parsed)) return *error;
        if (auto& command = std::get<std::optional<ScriptCommand>>(parsed))
            script.commands.push_back(std::move(*command));
        if (end == text.size()) break;
        at = end + 1;
    }
    return script;
}

std::variant<Script, std::string> LoadScript(const std::filesystem::path& path,
                                             glm::ivec2 screenSize) {
    std::error_code error;
    // Tested first because on some systems a folder can be opened as a file. The error_code form
    // does not throw; a missing path gives false and is reported by the open below.
    if (std::filesystem::is_directory(path, error))
        return "cannot read script " + Quoted(path.string()) + ": it is a folder";
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return "cannot read script " + Quoted(path.string()) + ": no such file or no permission";
    std::ostringstream text;
    // An empty file copies nothing and sets the fail bit on text, not on file, so it loads as a
    // script without commands.
    text << file.rdbuf();
    if (file.bad()) return "cannot read script " + Quoted(path.string());
    return ParseScript(path.string(), text.str(), screenSize);
}

}  // namespace gk
