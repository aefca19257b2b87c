/*
 * Sends log lines to a replaceable sink or, when none is set, to standard error. One shared state
 * holds the sink and the lowest level, and a mutex guards both. LogCapture swaps its own sink in
 * while it lives and puts the former one back.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>

namespace gk {
namespace {

struct LogState {
    std::mutex mutex;
    Log::Sink sink;
    LogLevel minimum = LogLevel::Info;
};

LogState& State() {
    // Made on first use, so code that runs before main can log too.
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "log";
}

}  // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    LogState& state = State();
    Sink sink;
    {
        std::lock_guard lock(state.mutex);
        // The minimum level holds only for standard error; a sink is given lines of every level.
        if (level < state.minimum && !state.sink) return;
        // The sink is copied and called outside the lock, so it may itself log or call SetSink
        // without a deadlock.
        sink = state.sink;
    }
    if (sink) {
        sink(level, message);
        return;
    }
    std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(message.size()),
                 message.data());
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(State().mutex);
    Sink previous = std::move(State().sink);
    State().sink = std::move(sink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(State().mutex);
    State().minimum = level;
}

std::string Shortened(std::string_view text) {
    // The limit counts bytes: 80 pass unchanged, 81 become 80 plus the dots.
    if (text.size() <= kEchoedCharacters) return std::string(text);
    return std::string(text.substr(0, kEchoedCharacters)) + "...";
}

std::string Quoted(std::string_view text) {
    return "\"" + Shortened(text) + "\"";
}

LogCapture::LogCapture() {
    previous =
        Log::SetSink([this](LogLevel, std::string_view message) { lines.emplace_back(message); });
}

LogCapture::~LogCapture() {
    // Nested captures must end in reverse order, or an ended capture's sink would be put back.
    Log::SetSink(std::move(previous));
}

bool LogCapture::Contains(std::string_view text) const {
    return Count(text) > 0;
}

// Counts lines that contain the text, not how often it occurs in them.
int LogCapture::Count(std::string_view text) const {
    int count = 0;
    for (const std::string& line : lines) {
        if (line.find(text) != std::string::npos) ++count;
    }
    return count;
}

}  // namespace gk
