// A program outside the game plays it through a pipe (`--script -`): it writes a line, the game
// runs it at once, and a `state` line comes back before the next line is written.
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// The game with pipes on its standard input, output and error.
class PipedGame {
public:
    explicit PipedGame(const fs::path& dataDir) {
        int in[2], out[2], err[2];
        if (pipe(in) != 0 || pipe(out) != 0 || pipe(err) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            dup2(err[1], 2);
            for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) close(fd);
            const std::string binary = std::getenv("GLOAMKEEP_BINARY");
            execl(binary.c_str(), binary.c_str(), "--headless", "--data-dir", dataDir.c_str(),
                  "--night", "1", "--seed", "4", "--script", "-", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        close(err[1]);
        toGame = in[1];
        fromGame = out[0];
        errors = err[0];
    }
    ~PipedGame() {
        if (toGame >= 0) close(toGame);
        if (pid > 0) Wait();
        for (int fd : {fromGame, errors})
            if (fd >= 0) close(fd);
    }
    void Send(const std::string& text) {
        ASSERT_EQ(write(toGame, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    }
    // The next line the game writes, waiting up to a minute for it.
    std::string ReadLine() {
        std::string line;
        char c = 0;
        while (true) {
            pollfd ready{fromGame, POLLIN, 0};
            if (poll(&ready, 1, 60000) <= 0 || read(fromGame, &c, 1) != 1) return line;
            if (c == '\n') return line;
            line += c;
        }
    }
    // The standard input closed, the exit status once the game has gone.
    int Wait() {
        if (toGame >= 0) close(toGame);
        toGame = -1;
        int raw = 0;
        waitpid(pid, &raw, 0);
        pid = -1;
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    }
    std::string Errors() {
        std::string text;
        char buffer[512];
        ssize_t got;
        while ((got = read(errors, buffer, sizeof buffer)) > 0) text.append(buffer, got);
        return text;
    }

private:
    pid_t pid = -1;
    int toGame = -1, fromGame = -1, errors = -1;
};

class PipedScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        dataDir = fs::temp_directory_path() /
                  ("gloamkeep-pipe-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dataDir);
    }
    void TearDown() override { fs::remove_all(dataDir); }
    fs::path dataDir;
};

TEST_F(PipedScriptTest, EachLineRunsAsItArrivesAndAStateComesBackAtOnce) {
    PipedGame game(dataDir);
    game.Send("frames 2\nstate\n");
    EXPECT_THAT(game.ReadLine(), HasSubstr("\"frame\":2,"));
    // The game waits for the next line: what it answers depends on what was sent after.
    game.Send("frames 3\n# a comment\n\nstate\n");
    EXPECT_THAT(game.ReadLine(), HasSubstr("\"frame\":5,"));
    game.Send("quit\n");
    EXPECT_EQ(game.Wait(), 0);
}

TEST_F(PipedScriptTest, TheEndOfTheInputEndsTheRunAsTheEndOfAFileDoes) {
    PipedGame game(dataDir);
    game.Send("frames 1\n");
    EXPECT_EQ(game.Wait(), 0);
}

TEST_F(PipedScriptTest, ABadLineNamesItsNumberAndEndsTheRunWithTwoAfterAClose) {
    PipedGame game(dataDir);
    game.Send("frames 1\nstate\n");
    EXPECT_THAT(game.ReadLine(), HasSubstr("\"frame\":1,"));
    game.Send("fly away\nstate\n");
    EXPECT_EQ(game.Wait(), 2);
    EXPECT_THAT(game.Errors(), HasSubstr("stdin:3: unknown command \"fly\""));
    // Closed as a quit closes: the run was not left marked as crashed.
    EXPECT_TRUE(fs::exists(dataDir / "prefs.db"));
}

}  // namespace
