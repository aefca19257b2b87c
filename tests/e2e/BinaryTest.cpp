// Runs the built game with scripts and reads what it prints, as a tool would.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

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

    GameRun Game(const std::string& arguments) {
        const char* binary = std::getenv("GLOAMKEEP_BINARY");
        EXPECT_NE(binary, nullptr) << "GLOAMKEEP_BINARY names the built game";
        const fs::path errFile = folder / "stderr.txt";
        const std::string command =
            std::string(binary) + " " + arguments + " 2>" + errFile.string();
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

std::vector<std::string> Lines(const std::string& text) {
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

TEST_F(BinaryTest, StateLinesReportFramesAndTimeExactly) {
    const fs::path script = WriteScript("state\nframes 3\nstate\nwait 1\nstate\n");
    const GameRun run = Game(Headless("--script " + script.string()));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_THAT(lines[0], HasSubstr("\"frame\":0,"));
    EXPECT_THAT(lines[1], HasSubstr("\"frame\":3,"));
    EXPECT_THAT(lines[1], HasSubstr("\"time\":0.1,"));
    EXPECT_THAT(lines[2], HasSubstr("\"frame\":33,"));
    EXPECT_THAT(lines[2], HasSubstr("\"unscaledTime\":1.1,"));
    EXPECT_THAT(lines[2], HasSubstr("\"timeScale\":1,"));
    EXPECT_THAT(lines[2], HasSubstr("\"scene\":0,"));
}

TEST_F(BinaryTest, NightFlagStartsInTheNightSceneAndTapObjectSaysWhatItCannotTap) {
    const fs::path script = WriteScript("frames 2\nstate\ntapobject NoSuchThing\nstate\n");
    const GameRun run = Game(Headless("--night 3 --seed 7 --script " + script.string()));
    EXPECT_EQ(run.status, 2);
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 1u) << run.out;
    EXPECT_THAT(lines[0], HasSubstr("\"scene\":2,"));
    EXPECT_THAT(lines[0], HasSubstr("\"currentNight\":2,"));
    EXPECT_THAT(run.err, HasSubstr("script.txt:3: no active object named \"NoSuchThing\""));
}

TEST_F(BinaryTest, ANightWalkedByNameTunnelThenBackThenPausedByTheBackgroundStep) {
    const fs::path script = WriteScript(
        "wait 4\nstate\ntapobject 3\nwait 1\nstate\nback\nwait 1\nstate\nbackground\nframes "
        "2\nstate\n");
    const GameRun run = Game(Headless("--night 1 --seed 3 --script " + script.string()));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 4u) << run.out;
    EXPECT_THAT(lines[0], HasSubstr("\"room\":\"tunnels\""));
    EXPECT_THAT(lines[0], HasSubstr("\"isGame\":true"));
    EXPECT_THAT(lines[0], HasSubstr("\"night\":1,"));
    EXPECT_THAT(lines[1], HasSubstr("\"room\":\"tunnel3\""));
    EXPECT_THAT(lines[2], HasSubstr("\"room\":\"tunnels\""));
    EXPECT_THAT(lines[3], HasSubstr("\"isPaused\":true"));
    EXPECT_THAT(lines[3], HasSubstr("\"extraRoom\":\"pause\""));
    EXPECT_THAT(lines[3], HasSubstr("\"timeScale\":0,"));
}

TEST_F(BinaryTest, FrameTimeFlagChangesHowFarAFrameGoes) {
    const fs::path script = WriteScript("wait 1\nstate\n");
    const GameRun run = Game(Headless("--frame-time 0.25 --script " + script.string()));
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_THAT(run.out, HasSubstr("\"frame\":4,"));
}

TEST_F(BinaryTest, AQuitLineEndsTheRunAtOnceWithStatusZero) {
    const fs::path script = WriteScript("quit\nstate\n");
    const GameRun run = Game(Headless("--script " + script.string()));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
}

TEST_F(BinaryTest, ABadScriptLineExitsWithStatusTwoBeforeAnythingIsWritten) {
    const fs::path script = WriteScript("state\ntapp 1 2\n");
    const GameRun run = Game(Headless("--script " + script.string()));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "") << "no frame ran, no state printed";
    EXPECT_THAT(run.err, HasSubstr("script.txt:2: unknown command \"tapp\""));
    EXPECT_FALSE(fs::exists(dataDir)) << "nothing is written to the data folder";
}

TEST_F(BinaryTest, BadFlagsAndMissingScriptsExitWithStatusTwo) {
    for (const std::string& arguments :
         {std::string("--fly"), Headless("--size 3"), Headless("--script /nope.txt")}) {
        const GameRun run = Game(arguments);
        EXPECT_EQ(run.status, 2) << arguments;
        EXPECT_THAT(run.err, HasSubstr("gloamkeep: ")) << arguments;
        EXPECT_FALSE(fs::exists(dataDir));
    }
}

TEST_F(BinaryTest, AClickOfAMissingButtonFailsOnItsLine) {
    const fs::path script = WriteScript("frames 1\nclick Nothing\nstate\n");
    const GameRun run = Game(Headless("--script " + script.string()));
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr("script.txt:2: no active button named \"Nothing\""));
    EXPECT_EQ(run.out, "");
}

TEST_F(BinaryTest, ScreenshotsStayInsideTheDataFolder) {
    const fs::path script =
        WriteScript("frames 1\nscreenshot shots/first.png\nscreenshot ../escape.png\n");
    const GameRun run = Game(Headless("--size 64x32 --script " + script.string()));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(dataDir / "shots/first.png"));
    EXPECT_FALSE(fs::exists(folder / "escape.png"));
    EXPECT_THAT(run.err, HasSubstr("Refused screenshot file name \"../escape.png\""));
}

}  // namespace
