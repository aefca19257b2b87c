// The links a build opens are build settings checked as it is configured: an address that is not
// https (or holds a space or a quote) stops the configuration with one line naming it.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

struct Configured {
    int status = -1;
    std::string out;
};

Configured Configure(const std::string& setting) {
    const fs::path build =
        fs::temp_directory_path() / ("gk-link-settings-" + std::to_string(::getpid()));
    const std::string command = "cmake -S '" + std::string(GLOAMKEEP_SOURCE_PATH) + "' -B '" +
                                build.string() + "' -DGLOAMKEEP_TESTS=OFF -DGLOAMKEEP_BENCH=OFF '" +
                                setting + "' 2>&1";
    Configured configured;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return configured;
    char buffer[512];
    while (fgets(buffer, sizeof buffer, pipe)) configured.out += buffer;
    const int raw = pclose(pipe);
    configured.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    fs::remove_all(build);
    return configured;
}

TEST(LinkSettingsTest, ThePrivacyPolicyAndTheStorePageMustBeHttpsAddresses) {
    for (const char* setting :
         {"-DGLOAMKEEP_PRIVACY_URL=http://gloamkeep.example/privacy",
          "-DGLOAMKEEP_STORE_URL=https://store.example/app id", "-DGLOAMKEEP_STORE_URL=ftp://x",
          "-DGLOAMKEEP_PRIVACY_URL=https://x.example/\"quoted\""}) {
        SCOPED_TRACE(setting);
        const Configured configured = Configure(setting);
        EXPECT_NE(configured.status, 0);
        const std::string name = std::string(setting).substr(2, std::string(setting).find('=') - 2);
        EXPECT_THAT(configured.out,
                    HasSubstr(name + " must be an https address without spaces or quotes"));
    }
}

}  // namespace
