// File names from outside never leave the data folder.
#include <gtest/gtest.h>

#include "engine/platform/Platform.h"

namespace gk {
namespace {

TEST(DataFolderTest, NamesInsideAreTakenRelativeToTheFolder) {
    const std::filesystem::path folder = "/data/gloamkeep";
    EXPECT_EQ(*ResolveInDataFolder(folder, "shot.png"), "/data/gloamkeep/shot.png");
    EXPECT_EQ(*ResolveInDataFolder(folder, "shots/night1.png"), "/data/gloamkeep/shots/night1.png");
    EXPECT_EQ(*ResolveInDataFolder(folder, "./a.png"), "/data/gloamkeep/a.png");
}

TEST(DataFolderTest, NamesThatEscapeAreRefused) {
    for (const char* name : {"", "../up.png", "a/../../up.png", "/etc/passwd", "shots/..", "..",
                             "a\\..\\b.png", "dir/"}) {
        EXPECT_FALSE(ResolveInDataFolder("/data/gloamkeep", name).has_value()) << name;
    }
}

}  // namespace
}  // namespace gk
