// The game's start in a real window, as a player sees it: the loader is never a black screen (the
// name and a flame that changes every frame while it waits), and the menu comes up over a
// torchlit gallery with its screens over it.

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "app/App.h"
#include "engine/render/Png.h"
#include "game/shell/Loader.h"
#include "game/shell/Menu.h"
#include "tests/screen/ScreenFixture.h"

namespace gk::test {
namespace {

int BrightPixels(const Image& image, int threshold) {
    int bright = 0;
    for (int y = 0; y < image.height; y += 2) {
        for (int x = 0; x < image.width; x += 2) {
            const uint8_t* p = image.Pixel(x, y);
            if (p[0] + p[1] + p[2] > threshold) ++bright;
        }
    }
    return bright;
}

class MenuWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string problem;
        const std::string display = ScreenDisplay(problem);
        ASSERT_FALSE(display.empty()) << problem;
        setenv("DISPLAY", display.c_str(), 1);
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        folder = std::filesystem::temp_directory_path() /
                 ("gloamkeep-menu-window-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
        SdlOptions window;
        window.size = {640, 360};
        window.dataFolder = folder;
        window.pauseOnFocusLoss = false;
        auto opened = SdlPlatform::Open(window);
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SdlPlatform>>(opened))
            << std::get<std::string>(opened);
        auto owned = std::move(std::get<std::unique_ptr<SdlPlatform>>(opened));
        platform = owned.get();
        Options options;
        options.seed = 7;
        app = std::make_unique<App>(options, std::move(owned));
        ASSERT_FALSE(app->Start().has_value());
    }
    void TearDown() override {
        app.reset();
        std::filesystem::remove_all(folder);
    }
    void Keep(const char* name, const Image& frame) {
        if (const char* keep = std::getenv("GLOAMKEEP_KEEP_MENU"))
            WritePng(std::string(keep) + "/" + name + ".png", frame);
    }

    std::filesystem::path folder;
    SdlPlatform* platform = nullptr;
    std::unique_ptr<App> app;
};

TEST_F(MenuWindowTest, TheLoaderShowsTheNameAndAMovingFlameUntilTheMenuComesUp) {
    Engine& engine = app->GetEngine();
    Image last;
    int loaderFrames = 0, unchanged = 0;
    float loaderTime = 0.0f;
    for (int frame = 0; frame < 400 && engine.scenes.ActiveBuildIndex() == 0; ++frame) {
        engine.RunFrame();
        const Image shown = platform->CaptureScreen();
        if (engine.scenes.ActiveBuildIndex() != 0) break;
        ++loaderFrames;
        loaderTime = engine.time.UnscaledTime();
        ASSERT_GT(BrightPixels(shown, 300), 200) << "frame " << frame << " of the loader is dark";
        if (frame == 10) Keep("loader", shown);
        if (!last.rgba.empty() && last.rgba == shown.rgba) ++unchanged;
        last = shown;
    }
    // A real window's frames take real time, fewer of them on a busy machine.
    EXPECT_GE(loaderTime, Loader::kFirstWait + Loader::kShowTime - 0.35f)
        << "the loader stays up for its time";
    EXPECT_GT(loaderFrames, 6);
    EXPECT_LE(unchanged, loaderFrames / 20) << "the flame changes from frame to frame";
    ASSERT_EQ(engine.scenes.ActiveBuildIndex(), 1);

    // The menu's first frame already shows the gallery and its consent window (a first start).
    engine.RunFrame();
    const Image menu = platform->CaptureScreen();
    Keep("menu-first", menu);
    EXPECT_GT(BrightPixels(menu, 300), 200);
    const Menu* shown = engine.scene.FindObjectOfType<Menu>();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->IsConsentShown());
}

}  // namespace
}  // namespace gk::test
