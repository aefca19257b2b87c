#pragma once
// A real window on the test run's virtual display (started once by the xvfb.sh fixture), an
// engine with the renderer on it, and helpers to build small scenes and read the frame back.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/sdl/SdlPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace gk::test {

// The display the fixture started, or a message saying why there is none.
inline std::string ScreenDisplay(std::string& problem) {
    // The run's fixture writes the built-in file; GLOAMKEEP_SCREEN_STATE points elsewhere for a
    // display started by hand with xvfb.sh.
    const char* stateFile = std::getenv("GLOAMKEEP_SCREEN_STATE");
    if (!stateFile) stateFile = GLOAMKEEP_SCREEN_STATE_FILE;
    std::ifstream in(stateFile);
    std::string display;
    if (!(in >> display) || display.empty()) {
        problem = std::string("no virtual display in ") + stateFile +
                  ": run the screen tests through ctest, whose fixture starts Xvfb (its log: " +
                  stateFile + ".log)";
        return {};
    }
    return display;
}

struct Rgb {
    int r, g, b;
};

class ScreenTest : public ::testing::Test {
protected:
    // Test windows share one display and the focus wanders between them.
    [[nodiscard]] virtual bool PauseOnFocusLoss() const { return false; }
    // None: the window's own kind (a desktop).
    [[nodiscard]] virtual std::optional<DeviceType> Device() const { return std::nullopt; }

    void SetUp() override {
        std::string problem;
        const std::string display = ScreenDisplay(problem);
        ASSERT_FALSE(display.empty()) << problem;
        setenv("DISPLAY", display.c_str(), 1);
        // Mesa's software rasteriser: the same pixels on every machine.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        dataFolder = std::filesystem::temp_directory_path() /
                     ("gloamkeep-screen-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dataFolder);
        SdlOptions options;
        options.size = {320, 240};
        options.dataFolder = dataFolder;
        options.pauseOnFocusLoss = PauseOnFocusLoss();
        options.device = Device();
        auto opened = SdlPlatform::Open(options);
        ASSERT_TRUE(std::holds_alternative<std::unique_ptr<SdlPlatform>>(opened))
            << "cannot open a window on " << display << ": " << std::get<std::string>(opened);
        auto owned = std::move(std::get<std::unique_ptr<SdlPlatform>>(opened));
        platform = owned.get();
        engine = std::make_unique<Engine>(std::move(owned));
        renderer = std::make_unique<Renderer>(*engine);
    }

    void TearDown() override {
        renderer.reset();
        engine.reset();
        std::error_code ignored;
        std::filesystem::remove_all(dataFolder, ignored);
    }

    Camera& AddCamera(glm::vec3 position, glm::vec3 lookAt, Color background) {
        SceneObject& object = engine->CreateObject("Main Camera");
        object.tag = "MainCamera";
        object.GetTransform().SetPosition(position);
        object.GetTransform().LookAt(lookAt);
        Camera& camera = object.AddComponent<Camera>();
        camera.backgroundColor = background;
        camera.farClipPlane = 200.0f;
        return camera;
    }

    MeshRenderer& AddShape(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material,
                           glm::vec3 position) {
        SceneObject& object = engine->CreateObject("Shape");
        object.GetTransform().SetPosition(position);
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        renderer.mesh = std::move(mesh);
        renderer.SetSharedMaterial(std::move(material));
        return renderer;
    }

    static std::shared_ptr<Material> Unlit(Color color, RenderQueue queue = RenderQueue::Opaque) {
        auto material = std::make_shared<Material>("Unlit", queue);
        material->lit = false;
        material->SetColor("_Color", color);
        return material;
    }

    Image Frame() {
        engine->RunFrame(1.0 / 30.0);
        return platform->CaptureScreen();
    }

public:
    // The pixel at screen coordinates ((0, 0) bottom left).
    static Rgb At(const Image& image, glm::vec2 screen) {
        const int x = std::clamp(static_cast<int>(screen.x), 0, image.width - 1);
        const int y =
            std::clamp(image.height - 1 - static_cast<int>(screen.y), 0, image.height - 1);
        const uint8_t* p = image.Pixel(x, y);
        return {p[0], p[1], p[2]};
    }
    static Rgb Centre(const Image& image) { return At(image, {image.width / 2, image.height / 2}); }
    static int Brightness(Rgb c) { return c.r + c.g + c.b; }

protected:
    std::filesystem::path dataFolder;
    SdlPlatform* platform = nullptr;
    std::unique_ptr<Engine> engine;
    std::unique_ptr<Renderer> renderer;
};

inline void ExpectNear(Rgb actual, Color expected, int tolerance = 3) {
    EXPECT_NEAR(actual.r, expected.r * 255.0f, tolerance) << "red";
    EXPECT_NEAR(actual.g, expected.g * 255.0f, tolerance) << "green";
    EXPECT_NEAR(actual.b, expected.b * 255.0f, tolerance) << "blue";
}

}  // namespace gk::test
