// The include check holds the code to its layers: it passes the tree as it stands and names the
// file and line of every include planted against the order in a small tree of its own.
#include <sys/wait.h>
#include <unistd.h>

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
using ::testing::Not;

// Runs the check-includes script as a child process over a source tree and judges it by its exit
// status and its printed text. RunCheck builds the command and returns both. One test points it at
// the real tree. The other plants files under the fixture's temporary root, first a set that must
// pass, then one offender at a time.
struct Check {
    // Stays -1 when the pipe cannot be opened or the child did not exit normally, so neither case
    // can pass for the 0 or 1 the tests expect.
    int status = -1;
    std::string out;
};

fs::path SourceDir() {
    return GLOAMKEEP_SOURCE_PATH;
}

Check RunCheck(const fs::path& root) {
    // The quotes keep a path with spaces in one piece, and 2>&1 brings error text into the same
    // pipe as the output.
    const std::string command = "python3 '" + (SourceDir() / "scripts/check-includes").string() +
                                "' --root '" + root.string() + "' 2>&1";
    Check check;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return check;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) check.out += buffer;
    const int raw = pclose(pipe);
    check.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return check;
}

class IncludeCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("gloamkeep-includes-" + std::to_string(getpid()));
        fs::remove_all(root);
    }
    void TearDown() override { fs::remove_all(root); }
    void Plant(const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        // The unnamed stream closes at the end of the statement, so the text is in the file before
        // a check starts.
        std::ofstream(root / path) << text;
    }
    fs::path root;
};

TEST_F(IncludeCheckTest, TheTreeAsItStandsKeepsToItsLayers) {
    const Check check = RunCheck(SourceDir());
    EXPECT_EQ(check.status, 0) << check.out;
}

TEST_F(IncludeCheckTest, AnIncludeAgainstTheOrderIsNamedByFileAndLine) {
    // Allowed: down the layers, inside a folder, the engine's core among itself.
    Plant("game/night/Game.cpp",
          "#include <vector>\n#include \"game/night/Game.h\"\n#include \"game/links/Rooms.h\"\n"
          "#include \"engine/core/Engine.h\"\n");
    Plant("engine/platform/Platform.h", "#include \"engine/core/Image.h\"\n");
    Plant("tests/game/TorchTest.cpp", "#include \"game/night/Game.h\"\n#include <sqlite3.h>\n");
    // The second run sits in the failure message, so it happens only when the status is wrong.
    EXPECT_EQ(RunCheck(root).status, 0) << RunCheck(root).out;

    struct Case {
        std::string file, text, named;
    };
    const Case cases[] = {
        {"game/threats/Torch.h", "// a torch\n#include \"game/night/Game.h\"\n",
         "game/threats/Torch.h:2:"},
        {"game/machinery/Wind.cpp", "#include \"game/threats/Torch.h\"\n",
         "game/machinery/Wind.cpp:1:"},
        {"game/progress/PlayerPreferences.h", "#include \"game/shell/Functions.h\"\n",
         "game/progress/PlayerPreferences.h:1:"},
        {"engine/core/Engine.h", "#include \"game/links/NightLink.h\"\n",
         "engine/core/Engine.h:1:"},
        {"engine/platform/Platform.cpp", "#include \"engine/render/Image.h\"\n",
         "engine/platform/Platform.cpp:1:"},
        {"game/shell/Store.cpp", "#include <openssl/evp.h>\n", "game/shell/Store.cpp:1:"},
    };
    for (const Case& planted : cases) {
        SCOPED_TRACE(planted.file);
        Plant(planted.file, planted.text);
        const Check check = RunCheck(root);
        EXPECT_EQ(check.status, 1);
        EXPECT_THAT(check.out, HasSubstr(planted.named));
        // Without this the next run would still fail on this file, and its status of 1 would prove
        // nothing about the new one.
        fs::remove(root / planted.file);
    }
    EXPECT_EQ(RunCheck(root).status, 0);
    EXPECT_THAT(RunCheck(root).out, Not(HasSubstr("must not")));
}

}  // namespace
