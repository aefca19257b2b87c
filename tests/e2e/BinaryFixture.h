#pragma once
// The built game run as a tool would run it: a command line, a script, and what it prints.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

namespace gk::test {

namespace fs = std::filesystem;

struct GameRun {
    int status = -1;
    std::string out;
    std::string err;
};

class BinaryTest : public ::testing::Test {
protected:
    fs::path folder;
    fs::path dataDir;

    void SetUp() override {
        const char* name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        folder =
            fs::temp_directory_path() / ("gloamkeep-e2e-" + std::to_string(getpid()) + "-" + name);
        fs::remove_all(folder);
        fs::create_directories(folder);
        dataDir = folder / "data";
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path WriteScript(const std::string& text) {
        fs::path path = folder / "script.txt";
        std::ofstream(path) << text;
        return path;
    }

    // The game with those arguments; runAs goes before it (AsAnotherUser()).
    GameRun Game(const std::string& arguments, const std::string& runAs = "") {
        const char* binary = std::getenv("GLOAMKEEP_BINARY");
        EXPECT_NE(binary, nullptr) << "GLOAMKEEP_BINARY names the built game";
        const fs::path errFile = folder / "stderr.txt";
        // A game that never ends fails its test instead of holding up the run.
        const std::string command = "timeout 120 " + runAs + std::string(binary) + " " + arguments +
                                    " 2>" + errFile.string();
        GameRun run;
        FILE* pipe = popen(command.c_str(), "r");
        std::array<char, 4096> buffer;
        size_t got;
        while ((got = fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
            run.out.append(buffer.data(), got);
        const int raw = pclose(pipe);
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ifstream err(errFile);
        run.err.assign(std::istreambuf_iterator<char>(err), {});
        return run;
    }

    std::string Headless(const std::string& more) {
        return "--headless --data-dir " + dataDir.string() + " " + more;
    }
};

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    return lines;
}

// The lines of standard error that report a problem (the log's info lines left out).
inline std::vector<std::string> ProblemLines(const std::string& err) {
    std::vector<std::string> problems;
    for (const std::string& line : Lines(err)) {
        if (!line.starts_with("[info]")) problems.push_back(line);
    }
    return problems;
}

// Runs what follows as the user "nobody" when the tests run as root, who may write anywhere.
inline std::string AsAnotherUser() {
    return geteuid() == 0 ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
}

}  // namespace gk::test
