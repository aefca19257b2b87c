// Sprite renderers without a GPU: the quad's size, pivot and flips, when it is rebuilt, where it
// sorts among the scene's draws; the renderer's lazily painted sprites; particle materials.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

namespace gk::test {
namespace {

// Checks sprite and particle drawing on a headless engine, where the renderer prepares its
// textures and meshes without a GPU. Most tests put components on scene objects, run a frame so
// that the renderer resolves sprites into materials, and then read the draw list from
// CollectDraws(MakeFrame()), comparing materials by pointer. The quad tests need neither camera
// nor frame: they hand UpdateMesh a texture size and look at the mesh it returns.
class SpriteRendererTest : public ::testing::Test {
protected:
    SpriteRendererTest() { renderer.prepareWithoutDevice = true; }

    std::unique_ptr<Engine> engine =
        std::make_unique<Engine>(std::make_unique<HeadlessPlatform>(HeadlessOptions{}));
    // Built from the engine, so it has to stay declared after it: members are constructed in this
    // order and destroyed in reverse.
    Renderer renderer{*engine};

    SpriteRenderer& AddSprite(glm::vec3 position) {
        SceneObject& object = engine->CreateObject("Sprite");
        object.GetTransform().SetPosition(position);
        return object.AddComponent<SpriteRenderer>();
    }
    // The camera keeps its default place at the origin and looks along positive z, so in these
    // tests a larger z means farther away.
    void AddCamera() {
        SceneObject& camera = engine->CreateObject("Camera");
        camera.tag = "MainCamera";
        camera.AddComponent<Camera>();
    }
    void Frame() { engine->RunFrame(1.0 / 30.0); }
    static Image Blank(int w, int h) { return Image(w, h); }
};

TEST_F(SpriteRendererTest, QuadTakesItsSizePivotAndFlips) {
    // Each case is built for a texture of 200 by 100 pixels. The pivot is the fraction of the quad
    // that lies on the object's origin, so min is -pivot * size and max is (1 - pivot) * size: a 2
    // by 1 quad with pivot (1, 1) runs from (-2, -1) to (0, 0).
    struct Case {
        const char* what;
        float pixelsPerUnit;
        glm::vec2 size, pivot;
        bool flipX, flipY;
        glm::vec2 min, max;  // corners of the quad
        glm::vec2 uvAtMin;   // texture coordinate at the bottom-left corner
    };
    // A size of zero takes the size from the texture: 200 / 100 is 2 units wide, and at 200 pixels
    // per unit it is 1. The explicit 3 by 1 is used as it stands, whatever the pixels per unit.
    // Flips leave the corners alone and swap texture coordinates.
    const Case cases[] = {
        {"pixels per unit",
         100,
         {0, 0},
         {0.5f, 0.5f},
         false,
         false,
         {-1.0f, -0.5f},
         {1.0f, 0.5f},
         {0, 0}},
        {"denser pixels",
         200,
         {0, 0},
         {0.5f, 0.5f},
         false,
         false,
         {-0.5f, -0.25f},
         {0.5f, 0.25f},
         {0, 0}},
        {"explicit size",
         100,
         {3, 1},
         {0.5f, 0.5f},
         false,
         false,
         {-1.5f, -0.5f},
         {1.5f, 0.5f},
         {0, 0}},
        {"pivot bottom left", 100, {0, 0}, {0, 0}, false, false, {0, 0}, {2, 1}, {0, 0}},
        {"pivot top right", 100, {0, 0}, {1, 1}, false, false, {-2, -1}, {0, 0}, {0, 0}},
        {"flip x", 100, {0, 0}, {0.5f, 0.5f}, true, false, {-1.0f, -0.5f}, {1.0f, 0.5f}, {1, 0}},
        {"flip y", 100, {0, 0}, {0.5f, 0.5f}, false, true, {-1.0f, -0.5f}, {1.0f, 0.5f}, {0, 1}},
        {"both flips", 100, {0, 0}, {0.5f, 0.5f}, true, true, {-1.0f, -0.5f}, {1.0f, 0.5f}, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteRenderer& sprite = AddSprite({0, 0, 0});
        sprite.pixelsPerUnit = c.pixelsPerUnit;
        sprite.size = c.size;
        sprite.pivot = c.pivot;
        sprite.flipX = c.flipX;
        sprite.flipY = c.flipY;
        const Mesh& mesh = *sprite.UpdateMesh({200, 100});
        ASSERT_EQ(mesh.VertexCount(), 4);
        ASSERT_EQ(mesh.IndexCount(), 6);
        EXPECT_NEAR(mesh.BoundsMin().x, c.min.x, 1e-5f);
        EXPECT_NEAR(mesh.BoundsMin().y, c.min.y, 1e-5f);
        EXPECT_NEAR(mesh.BoundsMax().x, c.max.x, 1e-5f);
        EXPECT_NEAR(mesh.BoundsMax().y, c.max.y, 1e-5f);
        for (int i = 0; i < 4; ++i) {
            const glm::vec3 v = mesh.vertices[i];
            // The corner is found by its position, so this check does not depend on which vertex
            // index holds it.
            const bool atMin = std::abs(v.x - c.min.x) < 1e-5f && std::abs(v.y - c.min.y) < 1e-5f;
            if (atMin) {
                EXPECT_EQ(mesh.uv[i], c.uvAtMin);
            }
            // Every corner's texture coordinate is the opposite one's mirrored.
            EXPECT_EQ(mesh.uv[i] + mesh.uv[(i + 2) % 4], glm::vec2(1.0f));
        }
    }
}

TEST_F(SpriteRendererTest, QuadIsRebuiltOnlyWhenItsShapeChanges) {
    SpriteRenderer& sprite = AddSprite({0, 0, 0});
    const auto mesh = sprite.UpdateMesh({64, 64});
    // The version has to be copied now: later calls refill this same mesh, so the pointer alone
    // would not show a rebuild.
    const uint64_t built = mesh->Version();
    EXPECT_EQ(sprite.UpdateMesh({64, 64}), mesh);
    EXPECT_EQ(mesh->Version(), built) << "nothing changed, nothing uploaded again";

    // The colour is stored in the vertices, so changing it means filling the mesh again although
    // no corner moves. The half width stays 64 / 100 / 2 = 0.32.
    sprite.color = Color{1, 0, 0, 0.5f};
    sprite.UpdateMesh({64, 64});
    EXPECT_NE(mesh->Version(), built);
    EXPECT_EQ(mesh->colors[0], sprite.color);
    EXPECT_NEAR(mesh->BoundsMax().x, 0.32f, 1e-5f) << "a new colour keeps the shape";

    sprite.flipX = true;
    sprite.UpdateMesh({64, 64});
    EXPECT_EQ(mesh->uv[0], glm::vec2(1, 0));
    EXPECT_EQ(mesh->colors[0], sprite.color) << "a new shape keeps the colour";
    sprite.UpdateMesh({128, 64});
    EXPECT_NEAR(mesh->BoundsMax().x, 0.64f, 1e-5f) << "a bigger texture makes a bigger quad";
    EXPECT_EQ(sprite.BuiltMesh(), mesh) << "the same mesh, filled again";
}

// The depths are 9 for the rock, 8 and 2 for the sprites and 5 for the glass. The glass lies
// between the sprites, so the order fails if sprites are sorted as a group of their own.
TEST_F(SpriteRendererTest, SpritesBlendFarToNearWithTheOtherTransparentDraws) {
    AddCamera();
    auto glass = std::make_shared<Material>("Glass", RenderQueue::Transparent);
    auto rock = std::make_shared<Material>("Rock");
    for (auto [material, z] : {std::pair{glass, 5.0f}, std::pair{rock, 9.0f}}) {
        SceneObject& object = engine->CreateObject("Shape");
        object.GetTransform().SetPosition({0, 0, z});
        auto& mesh = object.AddComponent<MeshRenderer>();
        mesh.mesh = MeshBuilder::Box({1, 1, 1});
        mesh.SetSharedMaterial(material);
    }
    SpriteRenderer& far = AddSprite({0, 0, 8});
    SpriteRenderer& near = AddSprite({0, 0, 2});
    renderer.SetSprite("mark", std::make_shared<Texture>(Blank(32, 16)));
    far.sprite = "mark";
    // The frame turns the sprite's name into a texture on its material, so it has to run after
    // SetSprite and before the draws are compared.
    Frame();
    const auto draws = renderer.CollectDraws(renderer.MakeFrame());
    ASSERT_EQ(draws.size(), 4u);
    EXPECT_EQ(draws[0].material, rock.get()) << "opaque first";
    EXPECT_EQ(draws[1].material, far.DrawnMaterial());
    EXPECT_EQ(draws[2].material, glass.get());
    EXPECT_EQ(draws[3].material, near.DrawnMaterial());
    const Material& drawn = *far.DrawnMaterial();
    EXPECT_EQ(drawn.renderQueue, RenderQueue::Transparent);
    EXPECT_FALSE(drawn.lit);
    EXPECT_TRUE(drawn.doubleSided);
    EXPECT_EQ(drawn.MainTexture(), renderer.GetSprite("mark")) << "the named sprite's texture";
    EXPECT_NEAR(far.BuiltMesh()->BoundsMax().x, 0.16f, 1e-5f) << "32 pixels at 100 per unit";
    EXPECT_EQ(near.DrawnMaterial()->MainTexture(), nullptr) << "no sprite: a plain square";

    // No frame runs in between: an inactive object drops out as soon as the draws are collected
    // again.
    far.GetGameObject().SetActive(false);
    EXPECT_EQ(renderer.CollectDraws(renderer.MakeFrame()).size(), 3u);
}

TEST_F(SpriteRendererTest, ASharedMaterialShowingTheTextureStaysShared) {
    AddCamera();
    auto texture = std::make_shared<Texture>(Blank(8, 8));
    const TextureId id = renderer.RegisterTexture(texture);
    auto shared = SpriteRenderer::MakeMaterial();
    shared->SetTexture("_MainTex", texture);
    SpriteRenderer& same = AddSprite({0, 0, 3});
    same.texture = id;
    same.SetSharedMaterial(shared);
    SpriteRenderer& other = AddSprite({0, 0, 4});
    // A name nobody registered gives no texture. That differs from what the shared material shows,
    // so this sprite must get a copy; writing to the shared one would blank the other sprite too.
    other.sprite = "unknown";
    other.SetSharedMaterial(shared);
    Frame();
    EXPECT_EQ(same.DrawnMaterial(), shared.get());
    EXPECT_TRUE(other.HasMaterialInstance()) << "another texture needs its own copy";
    EXPECT_EQ(other.DrawnMaterial()->MainTexture(), nullptr);
    EXPECT_EQ(shared->MainTexture(), texture);
}

TEST_F(SpriteRendererTest, SpriteMakerPaintsOnTheFirstDrawAndKeepsIt) {
    int painted = 0;
    renderer.SetSpriteMaker("icon", [&painted] {
        ++painted;
        return Image(4, 2);
    });
    EXPECT_TRUE(renderer.HasSprite("icon"));
    // A maker alone is enough for HasSprite, while IsSpriteMade waits until the image has been
    // painted.
    EXPECT_FALSE(renderer.IsSpriteMade("icon"));
    EXPECT_FALSE(renderer.HasSprite("other"));
    EXPECT_EQ(renderer.GetSprite("other"), nullptr);

    AddCamera();
    SpriteRenderer& sprite = AddSprite({0, 0, 3});
    sprite.sprite = "icon";
    renderer.prepareWithoutDevice = false;
    Frame();
    EXPECT_EQ(painted, 0) << "a run that draws nothing paints nothing";

    renderer.prepareWithoutDevice = true;
    // The second frame shows that the painted texture is kept and the maker is not called again.
    Frame();
    Frame();
    EXPECT_EQ(painted, 1);
    ASSERT_TRUE(renderer.IsSpriteMade("icon"));
    const auto texture = renderer.GetSprite("icon");
    EXPECT_EQ(texture->Width(), 4);
    EXPECT_EQ(texture->wrapMode, WrapMode::Clamp);
    EXPECT_EQ(sprite.DrawnMaterial()->MainTexture(), texture);

    auto given = std::make_shared<Texture>(Blank(2, 2));
    renderer.SetSprite("icon", given);
    EXPECT_EQ(renderer.GetSprite("icon"), given) << "a given sprite replaces the painted one";
    renderer.SetSpriteMaker("icon", [] { return Image(1, 1); });
    // Setting a maker drops the texture given before. The next GetSprite paints at once, without
    // waiting for a frame.
    EXPECT_FALSE(renderer.IsSpriteMade("icon"));
    EXPECT_EQ(renderer.GetSprite("icon")->Width(), 1) << "and a new maker replaces that";
}

TEST_F(SpriteRendererTest, EachParticleSystemDrawsWithItsOwnMaterial) {
    AddCamera();
    std::vector<ParticleSystem*> systems;
    for (float z : {3.0f, 6.0f}) {
        SceneObject& object = engine->CreateObject("Fire");
        object.GetTransform().SetPosition({0, 0, z});
        auto& system = object.AddComponent<ParticleSystem>();
        // With emission off, the particles are exactly the three emitted by hand.
        system.emissionEnabled = false;
        system.Emit(3);
        systems.push_back(&system);
    }
    // No frame has run yet, so the separate materials exist from the moment the components are
    // added.
    ASSERT_NE(systems[0]->DrawnMaterial(), systems[1]->DrawnMaterial());
    EXPECT_TRUE(systems[0]->HasMaterialInstance())
        << "its own from the start: no copy on first change";
    const Material& own = *systems[0]->DrawnMaterial();
    EXPECT_TRUE(own.additive);
    EXPECT_FALSE(own.lit);
    EXPECT_EQ(own.renderQueue, RenderQueue::Transparent);
    EXPECT_NE(own.MainTexture(), nullptr);
    EXPECT_EQ(own.MainTexture(), systems[1]->DrawnMaterial()->MainTexture()) << "one spot texture";

    // Changes the nearer system, at depth 3, which is therefore drawn second. The farther one must
    // stay white, or the two would be sharing a material.
    systems[0]->GetMaterial().SetColor("_Color", Color{1, 0.5f, 0.25f, 0.5f});
    Frame();
    const auto draws = renderer.CollectDraws(renderer.MakeFrame());
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].material, systems[1]->DrawnMaterial()) << "far to near";
    EXPECT_EQ(draws[1].material, systems[0]->DrawnMaterial());
    // The extra parentheses keep the macro from taking the commas inside the braces as argument
    // separators.
    EXPECT_EQ(draws[1].material->Tint(), (Color{1, 0.5f, 0.25f, 0.5f}))
        << "its colour multiplies its particles";
    EXPECT_EQ(draws[0].material->Tint(), Color::white);
}

}  // namespace
}  // namespace gk::test
