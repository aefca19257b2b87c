// Static geometry merged into one mesh per material draws the same pixels as its pieces did:
// lit by the same lights, textured, cut out, coloured per vertex, turned and stretched.

#include <cstdlib>

#include "engine/render/Png.h"
#include "engine/render/StaticBatching.h"
#include "tests/screen/ScreenFixture.h"

namespace gk::test {
namespace {

// Draws nine static pieces one by one, merges them with StaticBatching::Combine, draws again and
// compares the two frames pixel by pixel. Camera, lights, fog and materials stay as they are in
// between, so a difference comes from the merge. The pieces share two materials, so the merge
// should leave two meshes and save seven draw calls. The first frame and its draw count must be
// taken before Combine, as they are the reference for all that follows.
TEST_F(ScreenTest, MergedStaticMeshesDrawTheSamePixelsAsTheirPieces) {
    AddCamera({0.3f, 0.8f, -1.5f}, {0.3f, 0, 4}, Color::black);
    renderer->renderSettings.ambientLight = {0.1f, 0.1f, 0.12f, 1.0f};
    renderer->renderSettings.fog = true;
    renderer->renderSettings.fogStartDistance = 4.0f;
    renderer->renderSettings.fogEndDistance = 18.0f;
    for (const glm::vec3 at : {glm::vec3(-2, 1, 0), glm::vec3(2.5f, 0.5f, 3)}) {
        SceneObject& torch = engine->CreateObject("Torch");
        torch.GetTransform().SetPosition(at);
        Light& light = torch.AddComponent<Light>();
        light.color = {1.0f, 0.6f, 0.3f, 1.0f};
        light.intensity = 2.5f;
        light.range = 8.0f;
    }
    auto rock = std::make_shared<Material>("Rock");
    rock->SetTexture("_MainTex", ProceduralTexture::Rock(64, 3));
    auto grating = std::make_shared<Material>("Grating", RenderQueue::Cutout);
    grating->SetTexture("_MainTex", ProceduralTexture::Noise(32, 5, {0, 0, 0, 0}, Color::white));
    grating->doubleSided = true;

    SceneObject& room = engine->CreateObject("Room");
    room.GetTransform().SetPosition({0.3f, -0.2f, 1});
    // The room is itself moved and turned, so a piece's local placement is not its place in the
    // world, and a merge that confused the two would shift the picture.
    room.GetTransform().SetEulerAngles({0, 12, 0});
    int pieces = 0;
    for (int i = 0; i < 6; ++i) {
        SceneObject& piece = engine->CreateObject("Stone", &room.GetTransform());
        piece.isStatic = true;
        piece.GetTransform().SetLocalPosition({-3.0f + 1.3f * i, 0.4f * (i % 3) - 0.5f, 2.0f + i});
        piece.GetTransform().SetLocalEulerAngles({15.0f * i, 30.0f * i, 7.0f * i});
        // The scale is uneven: piece 3 gets (1.3, 1.2, 1.0). Normals then need other treatment
        // than positions, and a mistake there shows up in the lighting.
        piece.GetTransform().SetLocalScale({1.0f + 0.3f * (i % 2), 0.6f + 0.2f * i, 1.0f});
        auto& renderer = piece.AddComponent<MeshRenderer>();
        renderer.mesh =
            i % 2 ? MeshBuilder::Sphere(0.6f) : MeshBuilder::RockBlock({1, 1, 1}, 0.3f, 9 + i);
        // Only this one stone has a colour set here, so the merged mesh must keep colours per
        // vertex instead of one for the whole.
        if (i == 3) renderer.mesh->SetColor({0.7f, 0.8f, 1.0f, 1.0f});
        renderer.SetSharedMaterial(rock);
        ++pieces;
    }
    for (int i = 0; i < 3; ++i) {
        SceneObject& piece = engine->CreateObject("Grating", &room.GetTransform());
        piece.isStatic = true;
        piece.GetTransform().SetLocalPosition({-1.5f + 1.5f * i, 1.2f, 1.5f});
        piece.GetTransform().SetLocalEulerAngles({-70, 0, 20.0f * i});
        auto& renderer = piece.AddComponent<MeshRenderer>();
        renderer.mesh = MeshBuilder::Plane({1.2f, 1.2f});
        renderer.SetSharedMaterial(grating);
        ++pieces;
    }

    const Image apart = Frame();
    const int apartDraws = renderer->LastFrameStats().drawCalls;
    // Six stones and three gratings make 9 pieces. Less one remaining mesh for each of the two
    // materials, that is 7.
    ASSERT_EQ(StaticBatching::Combine(room), pieces - 2);
    const Image merged = Frame();
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, apartDraws - (pieces - 2));

    int lit = 0, differing = 0, far = 0;
    for (int y = 0; y < apart.height; ++y) {
        for (int x = 0; x < apart.width; ++x) {
            const Rgb a = At(apart, {x, y}), b = At(merged, {x, y});
            // Brightness() adds the three channels, so this is 30 out of 765, enough to leave out
            // the black background.
            lit += Brightness(a) > 30;
            const int step =
                std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            differing += step > 0;
            // Every pixel counted here is counted in differing too: a step of 2 adds to differing
            // alone, a step of 3 to both.
            far += step > 2;
        }
    }
    // Set the variable to a folder to keep both frames for comparing by eye.
    if (const char* keep = std::getenv("GLOAMKEEP_KEEP_BATCH")) {
        WritePng(std::string(keep) + "/apart.png", apart);
        WritePng(std::string(keep) + "/merged.png", merged);
    }
    // Without this, two black frames would match and pass.
    EXPECT_GT(lit, 5000) << "the pieces are in view and lit";
    // Baked on the CPU rather than moved on the GPU, a vertex may land a rounding error away: a
    // few pixels along an edge may tip, no more.
    EXPECT_LE(differing, apart.width * apart.height / 500) << differing << " pixels differ";
    // In the 320 by 240 window the limits come to 153 pixels that differ at all and 76 that differ
    // by more than 2.
    EXPECT_LE(far, apart.width * apart.height / 1000) << far << " pixels differ by more than 2";
}

}  // namespace
}  // namespace gk::test
