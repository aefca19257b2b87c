// Runs the built game with scripts and reads what it prints, as a tool would.
#include <sqlite3.h>

#include <csignal>
#include <cstring>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/e2e/BinaryFixture.h"

namespace {

using namespace gk::test;
using ::testing::HasSubstr;

// Writes a script, starts the built game as a separate process and judges it by its exit status,
// its output and the files it leaves. Most tests go through the fixture's Game(), which waits for
// the process to end. The quit-signal test needs more control: RunWithSignalWaiting() forks and
// executes the game itself, and CrashedEntry() then reads from the saved store whether the quit
// step ran. The fixture only names the data folder and never creates it, so a missing folder
// proves that a run wrote nothing.
TEST_F(BinaryTest, StateLinesReportFramesAndTimeExactly) {
    const fs::path script = WriteScript("state\nframes 3\nstate\nwait 1\nstate\n");
    const GameRun run = Game(Headless("--script " + script.string()));
    ASSERT_EQ(run.status, 0) << run.err;
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 3u) << run.out;
    EXPECT_THAT(lines[0], HasSubstr("\"frame\":0,"));
    // Three frames make 0.1 seconds, so a frame is 1/30 second, and "wait 1" adds 30 more: frame
    // 33 at 1.1 seconds. The comma in the pattern keeps 3 from matching 33.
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
    // This field counts from zero: "--night 3" is reported as 2. The "night" field, checked in the
    // next test, counts from one.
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
    // One line for each "state": the start, inside tunnel 3, after "back", and after the
    // background step, which pauses the night and stops its time scale.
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
    // One second at 0.25 seconds a frame is 4 frames; at the default step it would be 30.
    EXPECT_THAT(run.out, HasSubstr("\"frame\":4,"));
}

TEST_F(BinaryTest, AQuitLineEndsTheRunAtOnceWithStatusZero) {
    const fs::path script = WriteScript("quit\nstate\n");
    const GameRun run = Game(Headless("--script " + script.string()));
    EXPECT_EQ(run.status, 0);
    // The "state" after "quit" must not run, so the output stays empty.
    EXPECT_EQ(run.out, "");
}

TEST_F(BinaryTest, ABadScriptLineExitsWithStatusTwoBeforeAnythingIsWritten) {
    const fs::path script = WriteScript("state\ntapp 1 2\n");
    const GameRun run = Game(Headless("--script " + script.string()));
    EXPECT_EQ(run.status, 2);
    // The first line is a good "state", yet it prints nothing: the whole script is checked before
    // its first step runs.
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
    // Whether a button exists shows only while the script runs, so this error comes after a frame
    // has played. The test therefore makes no claim about the data folder.
    EXPECT_EQ(run.status, 2);
    EXPECT_THAT(run.err, HasSubstr("script.txt:2: no active button named \"Nothing\""));
    EXPECT_EQ(run.out, "");
}

TEST_F(BinaryTest, ScreenshotsStayInsideTheDataFolder) {
    const fs::path script =
        WriteScript("frames 1\nscreenshot shots/first.png\nscreenshot ../escape.png\n");
    const GameRun run = Game(Headless("--size 64x32 --script " + script.string()));
    // A refused name is reported and the script goes on; it does not change the exit status.
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(dataDir / "shots/first.png"));
    // From the data folder, "../escape.png" would land in its parent, which is the test's own
    // folder.
    EXPECT_FALSE(fs::exists(folder / "escape.png"));
    EXPECT_THAT(run.err, HasSubstr("Refused screenshot file name \"../escape.png\""));
}

TEST_F(BinaryTest, HugeButValidValuesAreRefusedBeforeAnythingRuns) {
    struct Case {
        std::string script, flags, message;
    };
    // All of these parse as numbers, so only range checks can stop them: 1e308 still fits a
    // double, and 2147483647 is the largest 32-bit int.
    const Case cases[] = {
        {"wait 1e308\n", "", "script.txt:1: wait needs seconds (a number from 0 to 86400)"},
        {"frames 2147483647\n", "", "script.txt:1: frames needs a whole number of frames"},
        {"hold Crank 1e300\n", "", "script.txt:1: hold needs seconds"},
        {"tap 1e9 10\n", "", "script.txt:1: tap needs X Y in screen pixels"},
        {"touch down 1 1 99\n", "", "script.txt:1: touch needs a finger number from 0 to 9"},
        {"wait 1\n", "--frame-time 1e-300", "--frame-time needs seconds from 0.0001 to 1/3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script + c.flags);
        const GameRun run = Game(Headless(c.flags + " --script " + WriteScript(c.script).string()));
        EXPECT_EQ(run.status, 2);
        // Exactly one line: the error is neither repeated nor followed by others from a run that
        // went on.
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        EXPECT_THAT(run.err, HasSubstr(c.message));
        EXPECT_FALSE(fs::exists(dataDir)) << "nothing is written to the data folder";
    }
}

TEST_F(BinaryTest, AHugeBadWordIsEchoedCutShort) {
    // About a million characters (1 << 20). The word travels in the script file, so no limit on
    // the length of a command line applies.
    const std::string word(1 << 20, 'x');
    for (const std::string& line : {"tapp" + word, "click " + word}) {
        const GameRun run =
            Game(Headless("--script " + WriteScript("frames 1\n" + line + "\n").string()));
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(Lines(run.err).size(), 1u);
        EXPECT_LT(run.err.size(), 300u) << run.err.substr(0, 300);
        // Seventy-six fits both lines if the echo is cut at 80 characters: "tapp" takes 4 of them
        // and leaves 76, while the word after "click" fills all 80 and so ends in 76 as well.
        EXPECT_THAT(run.err, HasSubstr(std::string(76, 'x') + "...\""));
    }
}

// The plain entry the lifecycle writes: "1" while the game runs, "0" once its quit step has run.
std::string CrashedEntry(const fs::path& dataDir) {
    sqlite3* db = nullptr;
    std::string value;
    sqlite3_stmt* select = nullptr;
    // The chain stops at the first step that fails and leaves the value empty, which never equals
    // the "0" the tests expect. Opening read-only also keeps this check from creating a missing
    // database.
    if (sqlite3_open_v2((dataDir / "prefs.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) ==
            SQLITE_OK &&
        sqlite3_prepare_v2(db, "SELECT value FROM preferences WHERE key = 'Crashed'", -1, &select,
                           nullptr) == SQLITE_OK &&
        sqlite3_step(select) == SQLITE_ROW) {
        // Copied into the string here because SQLite's text pointer ends with the statement
        // finalized below.
        value = reinterpret_cast<const char*>(sqlite3_column_text(select, 0));
    }
    // Runs on every path: finalizing a null statement does nothing, and a handle from a failed
    // open still has to be closed.
    sqlite3_finalize(select);
    sqlite3_close(db);
    return value;
}

// Starts the game with the signal already waiting for it, blocked as a launcher may leave it, and
// returns its exit status, or -1 when it had not ended after a minute (then it is killed).
int RunWithSignalWaiting(int signal, const std::vector<std::string>& arguments) {
    const pid_t child = fork();
    if (child == 0) {
        sigset_t blocked;
        sigemptyset(&blocked);
        sigaddset(&blocked, signal);
        // Must come before raise(): unblocked, the signal would end the child at once. The mask
        // also survives execv(), so the game starts with the signal blocked.
        sigprocmask(SIG_BLOCK, &blocked, nullptr);
        raise(signal);  // pending, and still pending after exec
        std::vector<char*> argv;
        const char* binary = std::getenv("GLOAMKEEP_BINARY");
        argv.push_back(const_cast<char*>(binary));
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        freopen("/dev/null", "w", stdout);
        freopen("/dev/null", "w", stderr);
        execv(binary, argv.data());
        // Reached only if execv() fails. _exit() skips the exit handlers and buffered output that
        // the child copied from the test process; 127 is what a shell returns for a command it
        // cannot find.
        _exit(127);
    }
    int status = 0;
    // 6000 polls of 10 ms each give the minute.
    for (int waited = 0; waited < 6000; ++waited) {
        // Death by a signal is reported as a shell would, so an unhandled SIGTERM (15) gives 143
        // and not 0.
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        usleep(10000);
    }
    kill(child, SIGKILL);
    // Collects the killed child so that no zombie is left.
    waitpid(child, &status, 0);
    return -1;
}

TEST_F(BinaryTest, AQuitSignalAtAnyMomentRunsTheQuitStep) {
    const fs::path script = WriteScript("frames 1\n");
    // Waiting before the game's first line has run: it quits at once, cleanly.
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        // Without the old store, a "0" found afterwards can only come from this pass.
        // "--keep-running" stops the end of the script from ending the game, so the exit is the
        // signal's doing.
        fs::remove_all(dataDir);
        EXPECT_EQ(RunWithSignalWaiting(signal, {"--headless", "--data-dir", dataDir.string(),
                                                "--script", script.string(), "--keep-running"}),
                  0);
        EXPECT_EQ(CrashedEntry(dataDir), "0") << "the quit step saved the run";
    }
    // A closed terminal while the game plays.
    fs::remove_all(dataDir);
    const std::string game = std::getenv("GLOAMKEEP_BINARY");
    const std::string status = (folder / "status.txt").string();
    // The shell starts the game in the background, looks for its store every 0.1 seconds for up to
    // 10 seconds, gives it half a second more and sends the hangup. "wait" fetches the game's own
    // exit status, which goes through a file because system() would report the status of the last
    // echo.
    std::system((game + " " + Headless("--keep-running --script " + script.string()) +
                 " >/dev/null 2>&1 & game=$!; for i in $(seq 100); do sleep 0.1; [ -e " +
                 (dataDir / "prefs.db").string() +
                 " ] && break; done; sleep 0.5; kill -HUP $game; wait $game; echo $? > " + status)
                    .c_str());
    std::ifstream statusFile(status);
    // Stays -1 if the status file is missing or empty, so a shell line that broke off is not taken
    // for a clean exit.
    int exitStatus = -1;
    statusFile >> exitStatus;
    EXPECT_EQ(exitStatus, 0);
    EXPECT_EQ(CrashedEntry(dataDir), "0");
}

}  // namespace
