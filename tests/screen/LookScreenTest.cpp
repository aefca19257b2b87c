// A stretch of mine tunnel by torchlight: the look the night is built on, checked from a frame.

#include <cstdlib>

#include "engine/render/Png.h"
#include "tests/screen/ScreenFixture.h"

namespace gk::test {
namespace {

// The mean colour of a square of pixels around a screen point (textures vary pixel to pixel).
Rgb MeanAround(const Image& image, glm::vec2 screen, int radius) {
    // Radius 6 averages a 13 by 13 square, 169 pixels. The sums are divided as whole numbers, so
    // each mean is rounded down, and a negative radius would leave n at zero and divide by it.
    int r = 0, g = 0, b = 0, n = 0;
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            const Rgb c = ScreenTest::At(image, screen + glm::vec2(dx, dy));
            r += c.r;
            g += c.g;
            b += c.b;
            ++n;
        }
    }
    return {r / n, g / n, b / n};
}

TEST_F(ScreenTest, TorchlitTunnelIsWarmNearTheTorchAndFadesIntoBlueBlackFog) {
    // One colour goes to the camera, the fog and the check on the far end, so the three must
    // change together.
    const Color fog{0.02f, 0.03f, 0.06f, 1.0f};
    platform->SetWindowSize({640, 360});
    Camera& camera = AddCamera({0, 0.2f, 0}, {0, 0.1f, 10}, fog);
    renderer->renderSettings.fog = true;
    renderer->renderSettings.fogColor = fog;
    renderer->renderSettings.fogStartDistance = 3.0f;
    // The wall point read below is about 5.4 units from the camera, near the fog's start; the far
    // point, at 60, is well past its end.
    renderer->renderSettings.fogEndDistance = 22.0f;
    // The ambient light is weak and more blue than red, so it cannot supply the warmth the wall is
    // checked for.
    renderer->renderSettings.ambientLight = {0.05f, 0.06f, 0.09f, 1.0f};

    auto rock = std::make_shared<Material>("Wet rock");
    rock->SetTexture("_MainTex", ProceduralTexture::Rock(128, 11));
    AddShape(MeshBuilder::Tube(2.0f, 2.4f, 40.0f, 24, 20), rock, {0, 0.6f, -2});
    auto ground = std::make_shared<Material>("Ground");
    ground->SetTexture("_MainTex", ProceduralTexture::Noise(64, 3, {0.08f, 0.07f, 0.06f, 1},
                                                            {0.25f, 0.22f, 0.2f, 1}));
    AddShape(MeshBuilder::Plane({3.6f, 40}, 8), ground, {0, -1.0f, 18});
    auto timber = std::make_shared<Material>("Timber");
    timber->SetTexture("_MainTex", ProceduralTexture::Wood(128, 5));
    // Two posts and a beam at each depth; the wall is read at z = 5, between the frames at 3 and
    // 8, so no timber stands at the depth measured.
    for (float z : {3.0f, 8.0f, 13.0f, 18.0f}) {
        AddShape(MeshBuilder::Box({0.25f, 2.6f, 0.25f}), timber, {-1.4f, 0.2f, z});
        AddShape(MeshBuilder::Box({0.25f, 2.6f, 0.25f}), timber, {1.4f, 0.2f, z});
        AddShape(MeshBuilder::Box({3.1f, 0.25f, 0.3f}), timber, {0, 1.5f, z});
    }
    auto iron = std::make_shared<Material>("Iron");
    iron->SetTexture("_MainTex", ProceduralTexture::Rust(64, 9));
    AddShape(MeshBuilder::Cylinder(0.35f, 0.9f, 16), iron, {1.0f, -0.55f, 5.0f});
    AddShape(MeshBuilder::RockBlock({1.2f, 0.8f, 1.0f}, 0.15f, 21), rock, {-0.9f, -0.65f, 6.5f});

    SceneObject& torch = engine->CreateObject("Torch");
    torch.GetTransform().SetPosition({-1.1f, 0.6f, 4.0f});
    // The wall point is about 1.4 units from this light, well inside its range of 7, while the far
    // point is some 56 away and gets nothing from it.
    Light& light = torch.AddComponent<Light>();
    light.color = {1.0f, 0.55f, 0.22f, 1.0f};
    light.intensity = 2.2f;
    light.range = 7.0f;
    auto flame = Unlit({1.0f, 0.7f, 0.3f, 1.0f});
    // The ball only shows where the light sits, and without fog it keeps its full colour.
    flame->fogged = false;
    AddShape(MeshBuilder::Sphere(0.08f), flame, {-1.1f, 0.6f, 4.0f});

    const Image frame = Frame();
    // The variable holds the path of the picture itself, not a folder.
    if (const char* keep = std::getenv("GLOAMKEEP_KEEP_LOOK")) WritePng(keep, frame);
    // The tunnel wall just past the torch (between two timber frames), and the open far end of the
    // tunnel.
    const Rgb lit =
        MeanAround(frame, glm::vec2(camera.WorldToScreenPoint({-1.95f, 1.0f, 5.0f})), 6);
    // One pixel will do here, as full fog hides the texture that the wall's mean has to smooth
    // out.
    const Rgb far = At(frame, glm::vec2(camera.WorldToScreenPoint({0.0f, 0.1f, 60.0f})));
    EXPECT_GT(lit.r, lit.b * 2) << "torchlight is warm: " << lit.r << "," << lit.g << "," << lit.b;
    ExpectNear(far, fog, 6);
    // The colour ratio alone would pass on a nearly black wall, such as red 3 against blue 1, so
    // the wall must also be clearly brighter than the fog.
    EXPECT_GT(Brightness(lit), Brightness(far) + 50);
}

}  // namespace
}  // namespace gk::test
