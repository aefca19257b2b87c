// File names from outside never leave the data folder, nor reach the game's own files.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/Platform.h"

namespace gk {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Checks two layers: ResolveInDataFolder by its result alone, for a folder that need not exist,
// and WriteFileBeneath against real folders under /tmp. The fixture makes a fresh root for each
// test, with data and outside side by side, and its Write helper hands over the PathWalk under
// test, so each TEST_P has to hold for both walks. A test there writes and then compares both the
// returned error and what lies on disk. PrepareDataFolder comes last, in a root of its own.
TEST(DataFolderTest, NamesInsideAreTakenRelativeToTheFolder) {
    const std::filesystem::path folder = "/data/gloamkeep";
    EXPECT_EQ(*ResolveInDataFolder(folder, "shot.png"), "/data/gloamkeep/shot.png");
    EXPECT_EQ(*ResolveInDataFolder(folder, "shots/night1.png"), "/data/gloamkeep/shots/night1.png");
    EXPECT_EQ(*ResolveInDataFolder(folder, "./a.png"), "/data/gloamkeep/a.png");
}

// "a/../../up.png" goes down before it climbs out, so a look at the first part alone would miss
// it. "shots/.." stays inside but names the folder itself, and "dir/" names no file.
TEST(DataFolderTest, NamesThatEscapeAreRefused) {
    for (const char* name : {"", "../up.png", "a/../../up.png", "/etc/passwd", "shots/..", "..",
                             "a\\..\\b.png", "dir/"}) {
        EXPECT_FALSE(ResolveInDataFolder("/data/gloamkeep", name).has_value()) << name;
    }
}

// A file that cannot be opened reads as an empty string, so a missing file shows up as a mismatch
// with the expected bytes.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::string& bytes) {
    // The unnamed stream is closed at the end of this statement, so the bytes can be read back on
    // the very next line.
    std::ofstream(path, std::ios::binary) << bytes;
}

// The span only views the string's memory, so the string must outlive it.
std::span<const unsigned char> Bytes(const std::string& text) {
    return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// A data folder and, beside it, a folder that stands for everything outside; each test runs
// through the kernel's walk and through the walk of one folder at a time that replaces it.
class DataFolderWriteTest : public ::testing::TestWithParam<PathWalk> {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not
        // a pointer to a literal.
        char pattern[] = "/tmp/gk-data-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        data = root / "data";
        outside = root / "outside";
        fs::create_directories(data);
        fs::create_directories(outside);
        WriteBytes(outside / "victim", "precious");
    }
    void TearDown() override { fs::remove_all(root); }

    // An empty result means the file was written; a value says why it was not. Without a reserved
    // list no name counts as the game's own.
    std::optional<WriteError> Write(std::string_view name, const std::string& bytes,
                                    const std::vector<std::string>& reserved = {}) {
        return WriteFileBeneath(data, name, Bytes(bytes), reserved, GetParam());
    }
    // Lists folders as well as files, so a stray folder is noticed too. Sorted because a directory
    // is walked in no fixed order.
    std::vector<std::string> Names(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& entry : fs::recursive_directory_iterator(folder))
            names.push_back(fs::relative(entry.path(), folder).string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path root, data, outside;
};

TEST_P(DataFolderWriteTest, AFileLandsWholeAndReplacesTheOldOneLeavingNothingElse) {
    // Neither "shots" nor "night" exists yet: the write has to make both.
    ASSERT_FALSE(Write("shots/night/first.png", "first").has_value());
    EXPECT_EQ(ReadBytes(data / "shots/night/first.png"), "first");
    ASSERT_FALSE(Write("./shots/night/first.png", "second").has_value());
    EXPECT_EQ(ReadBytes(data / "shots/night/first.png"), "second");
    ASSERT_FALSE(Write("top.png", "top").has_value());
    EXPECT_EQ(Names(data), (std::vector<std::string>{"shots", "shots/night",
                                                     "shots/night/first.png", "top.png"}))
        << "no temporary file is left behind";
}

TEST_P(DataFolderWriteTest, SymbolicLinksAreNeverFollowed) {
    fs::create_directory_symlink(outside, data / "away");
    fs::create_directories(data / "shots");
    fs::create_directory_symlink(outside, data / "shots" / "away");
    fs::create_symlink(outside / "victim", data / "link.png");
    // The last name also asks for a new folder beyond the link; had the link been followed, "new"
    // would show up in the listing of outside below.
    for (const char* name : {"away/x.png", "shots/away/x.png", "away/new/x.png"}) {
        SCOPED_TRACE(name);
        const std::optional<WriteError> error = Write(name, "png bytes");
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->kind, WriteError::Kind::Refused) << error->reason;
        EXPECT_THAT(error->reason, HasSubstr("symbolic link"));
    }
    // A link in the file's own place is replaced by the file; what it pointed at stays.
    ASSERT_FALSE(Write("link.png", "png bytes").has_value());
    EXPECT_FALSE(fs::is_symlink(data / "link.png"));
    EXPECT_EQ(ReadBytes(data / "link.png"), "png bytes");
    EXPECT_EQ(Names(outside), (std::vector<std::string>{"victim"}));
    EXPECT_EQ(ReadBytes(outside / "victim"), "precious");
}

TEST_P(DataFolderWriteTest, TheGamesOwnFilesAndNamesThatLeaveAreRefused) {
    const std::vector<std::string> reserved = {"prefs.db", "games-service.db"};
    WriteBytes(data / "prefs.db", "progress");
    fs::create_directory(data / "folder.png");
    struct Case {
        const char* name;
        const char* reason;
    };
    // The reserved names match in any letter case, with a suffix such as "-journal" or ".lock",
    // and as the first folder of a longer path. Each reason is only a part of the full message.
    const Case cases[] = {
        {"prefs.db", "the game's own file \"prefs.db\""},
        {"./prefs.db", "the game's own file"},
        {"PREFS.DB", "the game's own file"},
        {"prefs.db-journal", "the game's own file"},
        {"prefs.db.lock", "the game's own file"},
        {"prefs.db.damaged-1", "the game's own file"},
        {"games-service.db-journal/x.png", "the game's own file \"games-service.db\""},
        {"../outside/victim", "it must stay inside the data folder"},
        {"/tmp/x.png", "it must stay inside the data folder"},
        {"shots/", "it must stay inside the data folder"},
        {"folder.png", "it is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<WriteError> error = Write(c.name, "png bytes", reserved);
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->kind, WriteError::Kind::Refused);
        EXPECT_THAT(error->reason, HasSubstr(c.reason));
    }
    EXPECT_EQ(ReadBytes(data / "prefs.db"), "progress");
    // The exact listing shows that no refused name left a folder or a temporary file behind.
    EXPECT_EQ(Names(data), (std::vector<std::string>{"folder.png", "prefs.db"}));
    EXPECT_FALSE(Write("shots/prefs.db", "a shot of that name", reserved).has_value())
        << "only the game's files at the top of the folder are its own";
}

TEST_P(DataFolderWriteTest, AFolderThatCannotBeWrittenFailsAndLeavesNothing) {
    fs::create_directory(data / "shut");
    ASSERT_EQ(chmod((data / "shut").c_str(), 0555), 0);
    // Root writes anywhere, so the write is made as "nobody" in a child.
    const pid_t child = fork();
    if (child == 0) {
        // The group goes first: once the user id is given up, the process may no longer change its
        // group.
        if (setegid(65534) != 0 || seteuid(65534) != 0) _exit(1);
        const std::optional<WriteError> error = Write("shut/x.png", "png bytes");
        // _exit ends the child here; returning would run TearDown in it and delete the folders the
        // parent still checks. 0 is the expected failure, 1 means the ids could not be changed, 2
        // any other outcome.
        _exit(error && error->kind == WriteError::Kind::Failed ? 0 : 2);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(fs::is_empty(data / "shut"));
}

INSTANTIATE_TEST_SUITE_P(Walks, DataFolderWriteTest,
                         ::testing::Values(PathWalk::Kernel, PathWalk::EachComponent),
                         [](const auto& info) {
                             // Becomes the end of each test's name, as in
                             // "Walks/DataFolderWriteTest.SymbolicLinksAreNeverFollowed/Kernel".
                             return info.param == PathWalk::Kernel ? "Kernel" : "EachComponent";
                         });

TEST(DataFolderTest, AFolderThatCannotHoldTheSavesSaysWhy) {
    char pattern[] = "/tmp/gk-data-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    WriteBytes(root / "file", "x");
    struct Case {
        fs::path folder;
        std::string reason;
    };
    // "file/below" would need a folder inside a plain file, and 300 characters are more than one
    // path component may have on common file systems.
    const Case cases[] = {
        {root / "file", "is not a folder"},
        {root / "file" / "below", "cannot be"},
        // The system's own words for it (each C library words it its own way).
        {root / std::string(300, 'n'), std::strerror(ENAMETOOLONG)},
        {"", "no data folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder.string().substr(0, 100));
        const std::optional<std::string> reason = PrepareDataFolder(c.folder);
        ASSERT_TRUE(reason.has_value());
        EXPECT_THAT(*reason, HasSubstr(c.reason));
        // The 300-character name alone would break this limit if it were quoted whole.
        EXPECT_LT(reason->size(), 200u) << "a long name is cut short";
    }
    // Both "new" and "data" are missing, so the call has to make two levels; an empty result is
    // success.
    EXPECT_FALSE(PrepareDataFolder(root / "new" / "data").has_value());
    EXPECT_TRUE(fs::is_directory(root / "new" / "data"));
    fs::remove_all(root);
}

}  // namespace
}  // namespace gk
