// The renderer on a real window: pixels read back from frames drawn by the GPU backend.

#include <cstdio>

#include "engine/render/Png.h"
#include "tests/screen/ScreenFixture.h"

namespace gk::test {
namespace {

// Builds small scenes of flat, known colours, draws them through the shared fixture and compares
// sampled pixels with colours worked out by hand. Each scene's camera sits at the origin looking
// along +z, so an object's z is its depth in metres; objects and render settings are in place
// before the frame that is sampled. The last two tests instead start the built game as a child
// process through a shell and judge it by its exit status, its output and, for the windowed run,
// the files it leaves.
const Color kFog{0.05f, 0.07f, 0.12f, 1.0f};

TEST_F(ScreenTest, FarGeometryTakesTheFogColourWhileNearGeometryKeepsItsOwn) {
    Camera& camera = AddCamera({0, 0, 0}, {0, 0, 1}, Color::red);
    renderer->renderSettings.fog = true;
    renderer->renderSettings.fogColor = kFog;
    renderer->renderSettings.fogStartDistance = 4.0f;
    renderer->renderSettings.fogEndDistance = 20.0f;
    // Wide enough to fill the view, so the red background can't show at the centre. Its front face
    // is at z 59.5, well past the fog's end at 20, so none of its white is left.
    AddShape(MeshBuilder::Box({400, 400, 1}), Unlit(Color::white), {0, 0, 60});
    // The front face, at z 2.5, is nearer than the fog's start at 4, so the green must come
    // through unmixed.
    AddShape(MeshBuilder::Box({1, 1, 1}), Unlit(Color::green), {-1.5f, 0, 3});
    const Image frame = Frame();
    ASSERT_EQ(frame.width, 320);
    ExpectNear(Centre(frame), kFog);
    ExpectNear(At(frame, glm::vec2(camera.WorldToScreenPoint({-1.5f, 0, 2.5f}))), Color::green);
}

TEST_F(ScreenTest, LitSurfaceIsBrighterNearTheLightAndDarkBeyondItsRange) {
    Camera& camera = AddCamera({0, 0, 0}, {0, 0, 1}, Color::black);
    renderer->renderSettings.ambientLight = Color::black;
    auto rock = std::make_shared<Material>("Rock");
    rock->SetColor("_Color", Color::white);
    AddShape(MeshBuilder::Box({40, 40, 1}), rock, {0, 0, 10});
    SceneObject& torch = engine->CreateObject("Torch");
    torch.GetTransform().SetPosition({-4, 0, 8});
    Light& light = torch.AddComponent<Light>();
    light.color = {1.0f, 0.6f, 0.3f, 1.0f};
    light.intensity = 2.0f;
    light.range = 7.0f;

    const Image frame = Frame();
    // The wall is 1 thick around z 10, so its lit face is at z 9.5. From the torch at (-4, 0, 8)
    // the three samples are 1.5, about 3.35 and about 8.14 away; only the last is beyond the range
    // of 7.
    const Rgb close = At(frame, glm::vec2(camera.WorldToScreenPoint({-4, 0, 9.5f})));
    const Rgb fartherIn = At(frame, glm::vec2(camera.WorldToScreenPoint({-1, 0, 9.5f})));
    const Rgb outside = At(frame, glm::vec2(camera.WorldToScreenPoint({4, 0, 9.5f})));
    EXPECT_GT(close.r, 150);
    EXPECT_GT(close.r, close.b) << "the torch's warm colour shows";
    EXPECT_GT(Brightness(close), Brightness(fartherIn) + 30);
    EXPECT_GT(Brightness(fartherIn), Brightness(outside));
    EXPECT_EQ(Brightness(outside), 0) << "out of range and no ambient: black";
}

TEST_F(ScreenTest, CutoutMaterialLeavesAHoleWhereAlphaIsUnderTheCutoff) {
    AddCamera({0, 0, 0}, {0, 0, 1}, Color::blue);
    auto holed = std::make_shared<Texture>(Image(16, 16));
    // Point filtering keeps each texel's alpha as written; blending neighbours would blur the
    // hole's edge.
    holed->filterMode = FilterMode::Point;
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            uint8_t* p = holed->image.Pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            // Texels 4 to 11 on both axes get alpha 40, about 0.16 and under the 0.5 cutoff; the
            // rest are fully opaque.
            p[3] = (x >= 4 && x < 12 && y >= 4 && y < 12) ? 40 : 255;
        }
    }
    auto grating = Unlit(Color::red, RenderQueue::Cutout);
    grating->SetTexture("_MainTex", holed);
    grating->SetFloat("_Cutoff", 0.5f);
    AddShape(MeshBuilder::Plane({4, 4}), grating, {0, 0, 3})
        .GetTransform()
        .SetEulerAngles({-90, 0, 0});
    const Image frame = Frame();
    // The blue background seen through the middle shows that the texels under the cutoff were
    // dropped, not painted.
    ExpectNear(Centre(frame), Color::blue);
    // The hole spans the middle half of the 4 m grating, 3 m away: 1.44 m up is solid again.
    ExpectNear(At(frame, {frame.width / 2.0f, frame.height / 2.0f + 100.0f}), Color::red);
}

TEST_F(ScreenTest, TransparentQuadsBlendFarToNearWhateverTheirCreationOrder) {
    AddCamera({0, 0, 0}, {0, 0, 1}, Color::black);
    auto quad = MeshBuilder::Plane({4, 4});
    // The nearer quad is created first on purpose: drawn in creation order, the blue would end on
    // top and the centre would read (0.25, 0, 0.5).
    AddShape(quad, Unlit({1, 0, 0, 0.5f}, RenderQueue::Transparent), {0, 0, 3})
        .GetTransform()
        .SetEulerAngles({-90, 0, 0});
    AddShape(quad, Unlit({0, 0, 1, 0.5f}, RenderQueue::Transparent), {0, 0, 5})
        .GetTransform()
        .SetEulerAngles({-90, 0, 0});
    // An opaque third object, off to the side so that it stays out of the centre pixel sampled
    // below.
    AddShape(MeshBuilder::Box({1, 1, 0.01f}), Unlit(Color::green), {1.5f, 0, 8});
    const Image frame = Frame();
    // Red over (blue over black): the near quad is drawn last.
    ExpectNear(Centre(frame), {0.5f, 0.0f, 0.25f, 1.0f});
    // One draw for each object: the two quads share a mesh but still count separately.
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, 3);
    EXPECT_GT(renderer->LastFrameStats().stateChanges, 0);
}

TEST_F(ScreenTest, ResizingTheWindowChangesTheScreenAndTheFrameAtOnce) {
    Camera& camera = AddCamera({0, 0, 0}, {0, 0, 1}, Color::black);
    AddShape(MeshBuilder::Box({1, 1, 1}), Unlit(Color::green), {0, 0, 5});
    ASSERT_EQ(Frame().width, 320);
    platform->SetWindowSize({400, 300});
    // Screen size and aspect are read before another frame is drawn, so the resize can't wait for
    // the next frame to take effect.
    EXPECT_EQ(platform->ScreenSize(), glm::ivec2(400, 300));
    EXPECT_FLOAT_EQ(camera.Aspect(), 400.0f / 300.0f);
    const Image frame = Frame();
    EXPECT_EQ(frame.width, 400);
    EXPECT_EQ(frame.height, 300);
    ExpectNear(Centre(frame), Color::green);
}

TEST_F(ScreenTest, CaptureIsTopRowFirstAndScreenshotsLandInTheDataFolder) {
    AddCamera({0, 0, 0}, {0, 0, 1}, Color::black);
    AddShape(MeshBuilder::Box({10, 10, 1}), Unlit(Color::white),
             {0, 5, 5});  // fills the upper half
    const Image frame = Frame();
    ExpectNear(At(frame, {160, 200}), Color::white);
    ExpectNear(At(frame, {160, 40}), Color::black);
    // At() counts y from the bottom while Pixel() counts rows from the top, so row 20 lies in the
    // white upper half; an upside-down capture would be black here.
    EXPECT_EQ(frame.Pixel(160, 20)[0], 255) << "row 0 of the image is the top of the screen";
    const std::filesystem::path written = platform->SaveScreenshot();
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(written.parent_path(), dataFolder);
    auto read = ReadPng(written);
    ASSERT_TRUE(read.has_value());
    // No frame runs between the capture and the screenshot, and PNG is lossless, so the bytes must
    // match exactly.
    EXPECT_EQ(read->rgba, frame.rgba);
}

// Runs the game through the shell and returns stdout and stderr as one string. The environment is
// a list of NAME=value assignments put before the binary, and the arguments are pasted in as they
// are, so callers quote their own paths. status receives the raw wait status, to be unpacked with
// WIFEXITED and WEXITSTATUS, or -1 if the pipe can't be opened.
std::string RunGame(const std::string& environment, const std::string& arguments, int& status) {
    // The game's own leak check (a sanitizer build) knows the libraries' leaks it is to pass
    // over, also when the test is run by hand rather than through scripts/test.
    const std::string leaks = std::string("LSAN_OPTIONS=suppressions='") +
                              GLOAMKEEP_LSAN_SUPPRESSIONS + "':print_suppressions=0 ";
    const std::string command = leaks + environment + " '" + std::string(GLOAMKEEP_BINARY_PATH) +
                                "' " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        status = -1;
        return {};
    }
    std::string output;
    char buffer[256];
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe)) output.append(buffer, n);
    // Only after reading to the end of the output: closing the pipe earlier could break the game's
    // remaining writes.
    status = pclose(pipe);
    return output;
}

TEST(WindowedRun, ScriptScreenshotCapturesTheWindowIntoTheDataFolder) {
    std::string problem;
    const std::string display = ScreenDisplay(problem);
    ASSERT_FALSE(display.empty()) << problem;
    // The process id keeps test processes running at the same time out of each other's folders.
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("gloamkeep-windowed-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        // The inner scope closes the stream, so the script is fully on disk before the game
        // starts.
        std::ofstream script(folder / "shot.txt");
        script << "wait 0.2\nscreenshot shot.png\nscreenshot ../outside.png\nquit\n";
    }
    int status = 0;
    const std::string output = RunGame("DISPLAY=" + display + " LIBGL_ALWAYS_SOFTWARE=1",
                                       "--size 200x120 --data-dir '" + folder.string() +
                                           "' --script '" + (folder / "shot.txt").string() + "'",
                                       status);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    // The refused second screenshot must not stop the script or turn the exit status into a
    // failure.
    EXPECT_EQ(WEXITSTATUS(status), 0) << output;
    const auto shot = ReadPng(folder / "shot.png");
    ASSERT_TRUE(shot.has_value()) << output;
    EXPECT_EQ(shot->width, 200);
    EXPECT_EQ(shot->height, 120);
    // This is where ../outside.png would land if the name were simply joined to the data folder.
    EXPECT_FALSE(std::filesystem::exists(folder.parent_path() / "outside.png"));
    EXPECT_NE(output.find("outside.png"), std::string::npos) << "the refused name is logged";
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

TEST(WindowlessRun, BadDisplayExitsNonZeroWithOneLine) {
    int status = 0;
    // WAYLAND_DISPLAY is emptied so that a Wayland session on the machine running the test can't
    // supply a window in place of the bad X display.
    const std::string output = RunGame("DISPLAY=:99999 WAYLAND_DISPLAY=", "", status);
    ASSERT_TRUE(WIFEXITED(status)) << "it must exit, not crash";
    EXPECT_NE(WEXITSTATUS(status), 0);
    EXPECT_TRUE(output.starts_with("gloamkeep: cannot open a window: ")) << output;
    // Since stderr is merged in, a second line from anywhere, even a library's warning, fails this
    // count.
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 1) << output;
    EXPECT_NE(output.find(":99999"), std::string::npos) << output;
}

}  // namespace
}  // namespace gk::test
