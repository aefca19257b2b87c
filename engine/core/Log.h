#pragma once
// The engine's log: one line per event, to standard error unless a sink is set.
// Bad data and failed platform requests are logged and play goes on.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace gk {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Replaces where lines go and returns the previous sink; an empty sink restores stderr.
    static Sink SetSink(Sink sink);
    // Lines below this level are dropped (the game's automation runs keep Info quiet).
    static void SetMinimumLevel(LogLevel level);
};

// Text from outside (a script's word, a file name, a line of a file) in a log line: cut to
// kEchoedCharacters and marked "..." when longer, so one bad input gives one short line.
inline constexpr size_t kEchoedCharacters = 80;
[[nodiscard]] std::string Shortened(std::string_view text);
[[nodiscard]] std::string Quoted(std::string_view text);  // Shortened, in double quotes

// Collects every line logged while it lives (tests read what the engine said).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] const std::vector<std::string>& Lines() const { return lines; }
    [[nodiscard]] bool Contains(std::string_view text) const;
    [[nodiscard]] int Count(std::string_view text) const;
    void Clear() { lines.clear(); }

private:
    std::vector<std::string> lines;
    Log::Sink previous;
};

}  // namespace gk
