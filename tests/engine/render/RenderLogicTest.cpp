// The renderer's GPU-free parts on the headless platform: cameras, materials, meshes,
// procedural textures, shader composition and the draw list.

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderSource.h"

namespace gk::test {
namespace {

// Checks what the renderer and its helpers work out before a GPU is involved. The fixture gives
// each of its tests a fresh headless engine; AddCamera and AddRenderer fill the scene, and
// CollectDraws turns it into a sorted list of draws with their lights, which the tests compare
// with values worked out by hand. Tests that run several cases in one engine switch their object
// off after each, or the next list would hold it too. Materials, meshes, textures, shader text and
// noise are tested without the fixture.
class RenderLogicTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine = [] {
        HeadlessOptions options;
        // Set before the platform is made from the options. The camera test relies on this size:
        // its screen centre is (400, 300).
        options.screenSize = {800, 600};
        return std::make_unique<Engine>(std::make_unique<HeadlessPlatform>(options));
    }();

    Camera& AddCamera(std::string tag, glm::vec3 position = {0, 0, 0}) {
        SceneObject& object = engine->CreateObject("Camera");
        object.tag = std::move(tag);
        object.GetTransform().SetPosition(position);
        return object.AddComponent<Camera>();
    }
    MeshRenderer& AddRenderer(std::shared_ptr<Material> material, glm::vec3 position) {
        SceneObject& object = engine->CreateObject("Shape");
        object.GetTransform().SetPosition(position);
        MeshRenderer& renderer = object.AddComponent<MeshRenderer>();
        // A box of side 1 centred on its object, so its faces lie 0.5 from the position given. The
        // distances in the culling test count on that.
        renderer.mesh = MeshBuilder::Box({1, 1, 1});
        renderer.SetSharedMaterial(std::move(material));
        return renderer;
    }
};

TEST_F(RenderLogicTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(*engine), nullptr);
    AddCamera("Untagged");
    EXPECT_EQ(Camera::Main(*engine), nullptr);
    Camera& off = AddCamera("MainCamera");
    // Switches off the component, while the last step below deactivates the whole object; either
    // one must rule the camera out.
    off.SetEnabled(false);
    EXPECT_EQ(Camera::Main(*engine), nullptr);
    Camera& on = AddCamera("MainCamera");
    EXPECT_EQ(Camera::Main(*engine), &on);
    on.GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(*engine), nullptr);
}

TEST_F(RenderLogicTest, ScreenAndWorldPointsConvertBothWays) {
    Camera& camera = AddCamera("MainCamera", {1, 2, -3});
    camera.GetTransform().SetEulerAngles({10, 30, 0});
    // A point straight ahead lands on the centre of the screen whatever the camera's position and
    // turn. Its z comes back as 5, so screen z is the distance along the view axis in world units
    // and not a 0 to 1 depth.
    const glm::vec3 centre = camera.WorldToScreenPoint(camera.GetTransform().Position() +
                                                       camera.GetTransform().Forward() * 5.0f);
    EXPECT_NEAR(centre.x, 400.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 300.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 5.0f, 1e-4f);
    struct Case {
        glm::vec3 screen;
    };
    // Takes in two opposite corners of the screen as well as points within it, at depths from 1 to
    // 50.
    for (const Case& c :
         {Case{{0, 0, 1}}, Case{{800, 600, 10}}, Case{{123, 456, 3.5f}}, Case{{400, 300, 50}}}) {
        const glm::vec3 world = camera.ScreenToWorldPoint(c.screen);
        const glm::vec3 back = camera.WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, c.screen.x, 1e-2f);
        EXPECT_NEAR(back.y, c.screen.y, 1e-2f);
        EXPECT_NEAR(back.z, c.screen.z, 1e-3f);
        const Ray ray = camera.ScreenPointToRay(glm::vec2(c.screen));
        EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
        // The point of the ray's line closest to world: the offset from the origin is projected on
        // the direction. The dot product is a true length only for a unit direction, which is
        // checked just above.
        const glm::vec3 onRay =
            ray.origin + ray.direction * glm::dot(world - ray.origin, ray.direction);
        EXPECT_LT(glm::distance(onRay, world), 1e-3f) << "the ray passes through the point";
    }
    // Bottom-left origin: a point above the camera's axis is in the upper half of the screen.
    EXPECT_GT(camera.WorldToScreenPoint(camera.GetTransform().TransformPoint({0, 1, 5})).y, 300.0f);
    // One unit to the camera's own right must land in the right half, so x is not mirrored.
    EXPECT_GT(camera.WorldToScreenPoint(camera.GetTransform().TransformPoint({1, 0, 5})).x, 400.0f);
}

TEST(Material, RendererInstanceLeavesTheSharedMaterialAlone) {
    auto shared = std::make_shared<Material>("Rock");
    shared->SetColor("_Color", Color::red);
    HeadlessOptions options;
    Engine engine(std::make_unique<HeadlessPlatform>(options));
    MeshRenderer& a = engine.CreateObject("A").AddComponent<MeshRenderer>();
    MeshRenderer& b = engine.CreateObject("B").AddComponent<MeshRenderer>();
    a.SetSharedMaterial(shared);
    b.SetSharedMaterial(shared);
    // Asking for the material through GetMaterial gives a its own copy, and the green goes into
    // that; b goes on drawing the shared one.
    a.GetMaterial().SetColor("_Color", Color::green);
    EXPECT_TRUE(a.HasMaterialInstance());
    EXPECT_EQ(a.DrawnMaterial()->GetColor("_Color"), Color::green);
    EXPECT_EQ(b.DrawnMaterial()->GetColor("_Color"), Color::red);
    EXPECT_EQ(shared->GetColor("_Color"), Color::red);
    EXPECT_EQ(&a.GetMaterial(), &a.GetMaterial()) << "one instance per renderer";
    // Set after a has its copy, so the change reaches b but not a, which keeps the 0.5 it had when
    // copied.
    shared->SetFloat("_Cutoff", 0.2f);
    EXPECT_FLOAT_EQ(b.DrawnMaterial()->Cutoff(), 0.2f)
        << "the shared material reaches every renderer using it";
    EXPECT_FLOAT_EQ(a.DrawnMaterial()->Cutoff(), 0.5f);
}

TEST(Material, TintIsColorThenMainColorThenWhite) {
    Material material;
    EXPECT_EQ(material.Tint(), Color::white);
    // The colours are added from the weakest to the strongest, so each step shows the new one
    // taking over from the last: white, then _MainColor, then _Color.
    material.SetColor("_MainColor", Color::blue);
    EXPECT_EQ(material.Tint(), Color::blue);
    material.SetColor("_Color", Color::yellow);
    EXPECT_EQ(material.Tint(), Color::yellow);
    EXPECT_FALSE(material.HasFloat("_Glow"));
    // A float that was never set gives back the caller's fallback.
    EXPECT_FLOAT_EQ(material.GetFloat("_Glow", 3.0f), 3.0f);
}

TEST(MeshBuilder, EveryShapeIsAWellFormedIndexedMesh) {
    const std::vector<std::pair<const char*, std::shared_ptr<Mesh>>> shapes = {
        {"box", MeshBuilder::Box({1, 2, 3})},
        {"plane", MeshBuilder::Plane({2, 2}, 4)},
        {"cylinder", MeshBuilder::Cylinder(0.5f, 2.0f, 12)},
        {"sphere", MeshBuilder::Sphere(1.0f)},
        {"tube", MeshBuilder::Tube(1.0f, 1.2f, 5.0f)},
        {"rock", MeshBuilder::RockBlock({2, 1, 1}, 0.2f, 7)},
    };
    for (const auto& [name, mesh] : shapes) {
        SCOPED_TRACE(name);
        // An empty mesh would pass the loops below without a single check, so it ends the test
        // here.
        ASSERT_GT(mesh->IndexCount(), 0);
        EXPECT_EQ(mesh->IndexCount() % 3, 0);
        EXPECT_EQ(mesh->normals.size(), mesh->vertices.size());
        EXPECT_EQ(mesh->uv.size(), mesh->vertices.size());
        // Indices count from 0, so the largest allowed is the vertex count less one.
        for (uint32_t index : mesh->triangles) ASSERT_LT(index, mesh->vertices.size());
        for (const glm::vec3& n : mesh->normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
    }
    const auto box = MeshBuilder::Box({1, 2, 3});
    // The box is centred on the origin: a size of {1, 2, 3} reaches half of that to either side.
    EXPECT_EQ(box->BoundsMin(), glm::vec3(-0.5f, -1.0f, -1.5f));
    EXPECT_EQ(box->BoundsMax(), glm::vec3(0.5f, 1.0f, 1.5f));
}

TEST(MeshBuilder, RockBlocksFollowTheirSeed) {
    // The three blocks share size and roughness arguments and differ in the seed alone, so a
    // difference between a and c can come from nothing else.
    const auto a = MeshBuilder::RockBlock({1, 1, 1}, 0.2f, 42);
    const auto b = MeshBuilder::RockBlock({1, 1, 1}, 0.2f, 42);
    const auto c = MeshBuilder::RockBlock({1, 1, 1}, 0.2f, 43);
    EXPECT_EQ(a->vertices, b->vertices);
    EXPECT_NE(a->vertices, c->vertices);
    const auto smooth = MeshBuilder::Box({1, 1, 1});
    EXPECT_GT(glm::distance(a->BoundsMax(), smooth->BoundsMax()), 1e-3f)
        << "the faces are displaced";
}

TEST(ProceduralTexture, SameSeedSamePixelsOtherSeedOtherPixels) {
    using Maker = std::shared_ptr<Texture> (*)(int, uint32_t);
    const std::vector<std::pair<const char*, Maker>> makers = {{"wood", &ProceduralTexture::Wood},
                                                               {"rock", &ProceduralTexture::Rock},
                                                               {"rust", &ProceduralTexture::Rust}};
    for (const auto& [name, make] : makers) {
        SCOPED_TRACE(name);
        // Two pictures from seed 1 and one from seed 2, at the same size, so the seed is the one
        // thing that can tell c from a.
        const auto a = make(32, 1), b = make(32, 1), c = make(32, 2);
        ASSERT_EQ(a->Width(), 32);
        EXPECT_EQ(a->image.rgba, b->image.rgba);
        EXPECT_NE(a->image.rgba, c->image.rgba);
        const auto [low, high] = std::minmax_element(a->image.rgba.begin(), a->image.rgba.end());
        EXPECT_LT(*low + 20, *high) << "not a flat colour";
    }
    // Checked apart from the table because it also takes two colours, which the Maker signature
    // has no room for.
    const auto noise = ProceduralTexture::Noise(16, 5, Color::black, Color::white);
    EXPECT_EQ(noise->image.rgba,
              ProceduralTexture::Noise(16, 5, Color::black, Color::white)->image.rgba);
}

TEST(ShaderSource, OnePlaceAddsTheVersionAndPrecisionLines) {
    const std::string desktop =
        ComposeShader(ShaderDialect::Glsl330Core, ShaderStage::Fragment, "void main() {}\n");
    const std::string phone =
        ComposeShader(ShaderDialect::GlslEs300, ShaderStage::Fragment, "void main() {}\n");
    // GLSL wants the #version line ahead of everything but comments and white space, so the
    // composed text has to start with it.
    EXPECT_TRUE(desktop.starts_with("#version 330 core\n"));
    EXPECT_EQ(desktop.find("precision"), std::string::npos);
    EXPECT_TRUE(phone.starts_with("#version 300 es\n"));
    // A fragment shader in GLSL ES has no default precision for floats and does not compile
    // without one; desktop GLSL needs no such line.
    EXPECT_NE(phone.find("precision mediump float;"), std::string::npos);
    EXPECT_TRUE(desktop.ends_with("void main() {}\n"));
    EXPECT_TRUE(phone.ends_with("void main() {}\n"));
}

TEST_F(RenderLogicTest, DrawsGoOpaqueThenCutoutThenTransparentFarToNear) {
    auto opaque = std::make_shared<Material>("Opaque");
    auto cutout = std::make_shared<Material>("Cutout", RenderQueue::Cutout);
    auto glass = std::make_shared<Material>("Glass", RenderQueue::Transparent);
    // Glass is added near before far and ahead of the other materials, so the order expected below
    // cannot come from the order of creation.
    MeshRenderer& nearGlass = AddRenderer(glass, {0, 0, 2});
    MeshRenderer& farGlass = AddRenderer(glass, {0, 0, 9});
    AddRenderer(cutout, {0, 0, 5});
    AddRenderer(opaque, {0, 0, 7});
    MeshRenderer& hidden = AddRenderer(opaque, {0, 0, 1});
    hidden.SetEnabled(false);
    Renderer renderer(*engine);
    FrameData frame;
    const auto draws = renderer.CollectDraws(frame);
    ASSERT_EQ(draws.size(), 4u);
    // The queue counts before the distance: the opaque box at z 7 goes ahead of the cut-out at z
    // 5.
    EXPECT_EQ(draws[0].material, opaque.get());
    EXPECT_EQ(draws[1].material, cutout.get());
    // Column 3 of the model matrix is the translation, so its z tells which box this is. Glass is
    // blended over what is already drawn, so the box at 9 must come before the one at 2.
    EXPECT_EQ(draws[2].model[3].z, farGlass.GetTransform().Position().z);
    EXPECT_EQ(draws[3].model[3].z, nearGlass.GetTransform().Position().z);
}

// Opaque draws are grouped by material, and the group with the nearest draw goes first: what lies
// behind it is then turned away by the depth test instead of being shaded and drawn over.
TEST_F(RenderLogicTest, OpaqueGroupsGoFromTheOneWithTheNearestDrawOn) {
    auto far = std::make_shared<Material>("Far");
    auto nearby = std::make_shared<Material>("Near");
    // One mesh for all four, so that material and distance are all that can set the draws apart.
    const std::shared_ptr<Mesh> box = MeshBuilder::Box({1, 1, 1});
    AddRenderer(far, {0, 0, 10}).mesh = box;
    AddRenderer(far, {0, 0, 9}).mesh = box;
    AddRenderer(nearby, {0, 0, 3}).mesh = box;
    AddRenderer(nearby, {0, 0, 12}).mesh = box;
    Renderer renderer(*engine);
    const auto draws = renderer.CollectDraws(FrameData{});
    ASSERT_EQ(draws.size(), 4u);
    const std::vector<float> order{draws[0].model[3].z, draws[1].model[3].z, draws[2].model[3].z,
                                   draws[3].model[3].z};
    // The nearest draw of "Near" is at 3 and that of "Far" at 9, so "Near" goes first as a whole,
    // its box at 12 included. Within a group the order is near to far: 3, 12, then 9, 10. Sorting
    // by distance alone would give 3, 9, 10, 12 and switch materials twice.
    EXPECT_EQ(order, (std::vector<float>{3, 12, 9, 10}));
}

// A cut-out whose cut-off lies above every alpha its texture and tint can give draws nothing, so
// it is not drawn (a crack overlay before the first crack); one cut-off lower and it is.
TEST_F(RenderLogicTest, ACutOutThatCutsAwayEveryPixelIsNotDrawn) {
    // The highest alpha is 230 / 255 = 0.90 times the tint's. With a tint of 1 a cut-off of 1.0
    // removes everything and 0.8 does not; with a tint of 0.5 the highest is 0.45, so 0.8 removes
    // everything and 0.4 does not.
    struct Case {
        float cutoff;
        float tintAlpha;
        bool drawn;
    };
    const Case cases[] = {
        {1.0f, 1.0f, false}, {0.8f, 1.0f, true}, {0.8f, 0.5f, false}, {0.4f, 0.5f, true}};
    auto texture = std::make_shared<Texture>(Image(2, 2));
    // Byte 3 is the alpha of the first pixel. One pixel at 230 among three at 20 shows that the
    // highest alpha decides: their mean is 72.5, or 0.28, and by that the cases expected to draw
    // would be dropped.
    for (size_t i = 3; i < texture->image.rgba.size(); i += 4)
        texture->image.rgba[i] = i == 3 ? 230 : 20;
    // The bytes were written straight into the image, so the texture has to be told.
    texture->MarkChanged();
    for (const Case& c : cases) {
        auto cracks = std::make_shared<Material>("Cracks", RenderQueue::Cutout);
        cracks->SetTexture("_MainTex", texture);
        cracks->SetColor("_Color", {1, 1, 1, c.tintAlpha});
        cracks->SetFloat("_Cutoff", c.cutoff);
        MeshRenderer& overlay = AddRenderer(cracks, {0, 0, 4});
        Renderer renderer(*engine);
        EXPECT_EQ(renderer.CollectDraws(FrameData{}).size(), c.drawn ? 1u : 0u)
            << c.cutoff << " " << c.tintAlpha;
        // The overlay stays in the scene, so it must be off before the next case counts its draws.
        overlay.SetEnabled(false);
    }
}

TEST_F(RenderLogicTest, EachDrawTakesTheNearestLightsWhenThereAreTooMany) {
    AddRenderer(std::make_shared<Material>(), {0, 0, 0});
    // Four lights more than a draw can hold, at x = 2, 4, 6 and so on from the box at the origin.
    for (int i = 0; i < kMaxLightsPerDraw + 4; ++i) {
        SceneObject& object = engine->CreateObject("Light");
        object.GetTransform().SetPosition({static_cast<float>(i + 1) * 2.0f, 0, 0});
        object.AddComponent<Light>().range = 30.0f;  // every one reaches the box
    }
    // Stays at x 0, so if it were counted the smallest distance below would be 0 and not 2.
    SceneObject& switchedOff = engine->CreateObject("Light off");
    switchedOff.AddComponent<Light>().SetEnabled(false);  // the nearest of all, but off
    Renderer renderer(*engine);
    auto draws = renderer.CollectDraws(FrameData{});
    ASSERT_EQ(draws.size(), 1u);
    ASSERT_EQ(draws[0].lightCount, kMaxLightsPerDraw);
    std::vector<float> distances;
    for (int i = 0; i < kMaxLightsPerDraw; ++i)
        distances.push_back(draws[0].lights[static_cast<size_t>(i)].position.x);
    // Which lights are taken matters here, not their order in the draw, so they are sorted before
    // the ends are compared.
    std::sort(distances.begin(), distances.end());
    EXPECT_EQ(distances.front(), 2.0f);
    EXPECT_EQ(distances.back(), 2.0f * kMaxLightsPerDraw) << "the farthest four are left out";
}

// With a camera, a draw whose bounds lie wholly outside its view volume is left out; one that
// crosses an edge, or holds the camera, is drawn. Without a camera nothing is left out.
TEST_F(RenderLogicTest, DrawsOutsideTheCamerasViewAreLeftOut) {
    // The boxes sit just to either side of a limit. Against the far plane at 25, the one at 25.6
    // begins at 25.1 and is out, while the one at 25.4 begins at 24.9 and is in. At x 4.2 the box
    // begins at 3.7, inside the 4.23 reached at its far face; at x -5 its nearest side is at -4.5,
    // outside. At y 3.8 it begins at 3.3, above 3.18.
    struct Case {
        const char* what;
        glm::vec3 position;  // of a unit box; the camera at the origin looks along +z
        float scale;
        bool withCamera;
        bool drawn;
    };
    // At 5.5 m (a box's far face) the 60 degree view (4:3) reaches 3.18 m up and down, 4.23 m
    // to the sides.
    const Case cases[] = {
        {"in front", {0, 0, 5}, 1, true, true},
        {"behind", {0, 0, -5}, 1, true, false},
        {"beyond the far plane", {0, 0, 25.6f}, 1, true, false},
        {"across the far plane", {0, 0, 25.4f}, 1, true, true},
        {"nearer than the near plane", {0, 0, 0.1f}, 0.1f, true, false},
        {"across the right edge", {4.2f, 0, 5}, 1, true, true},
        {"past the left edge", {-5.0f, 0, 5}, 1, true, false},
        {"above the top edge", {0, 3.8f, 5}, 1, true, false},
        {"around the camera", {0, 0, 0}, 50, true, true},
        {"behind, without a camera", {0, 0, -5}, 1, false, true},
    };
    Camera& camera = AddCamera("MainCamera");
    camera.fieldOfView = 60.0f;
    camera.nearClipPlane = 0.3f;
    camera.farClipPlane = 25.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MeshRenderer& box = AddRenderer(std::make_shared<Material>(), c.position);
        // At scale 50 the box reaches 25 each way and holds the camera. Its corners all lie
        // outside the view, which is about 14.4 high from the axis at z 25, so a test of corners
        // alone would wrongly drop it.
        box.GetTransform().SetLocalScale(glm::vec3(c.scale));
        Renderer renderer(*engine);
        FrameData frame;
        // The matrices are filled in for every case, so in the last one this flag alone keeps the
        // box behind from being culled.
        frame.hasCamera = c.withCamera;
        frame.view = camera.ViewMatrix();
        frame.projection = camera.ProjectionMatrix();
        EXPECT_EQ(renderer.CollectDraws(frame).size(), c.drawn ? 1u : 0u);
        // Takes the box out of the scene before the next case, whose count has to be 0 or 1.
        box.GetGameObject().SetActive(false);
    }
}

// A light reaches a draw when its range gets to the mesh's bounds in the world (its fade is 0
// from the range on): only those are passed, so the pixels loop over fewer lights.
TEST_F(RenderLogicTest, DrawsTakeOnlyTheLightsWhoseRangeReachesTheirBounds) {
    // The gap runs from the light to the nearest point of the box. From x 3 to the face at 0.5 it
    // is 2.5, between the ranges 2.4 and 2.6. From (2, 2, 2) to the corner it is 1.5 * sqrt(3) =
    // 2.598, between 2.55 and 2.65.
    struct Case {
        const char* what;
        glm::vec3 scale;  // of the unit box at the origin
        glm::vec3 euler;
        glm::vec3 light;
        float range;
        bool lit;
        bool reaches;
    };
    const Case cases[] = {
        {"short of the face", {1, 1, 1}, {0, 0, 0}, {3, 0, 0}, 2.4f, true, false},
        {"over the face", {1, 1, 1}, {0, 0, 0}, {3, 0, 0}, 2.6f, true, true},
        {"short of the corner", {1, 1, 1}, {0, 0, 0}, {2, 2, 2}, 2.55f, true, false},
        {"over the corner", {1, 1, 1}, {0, 0, 0}, {2, 2, 2}, 2.65f, true, true},
        {"inside the box", {1, 1, 1}, {0, 0, 0}, {0.2f, 0, 0}, 0.1f, true, true},
        {"the box scaled towards it", {10, 1, 1}, {0, 0, 0}, {5.5f, 0, 0}, 1.0f, true, true},
        {"the box turned away from it", {10, 1, 1}, {0, 90, 0}, {5.5f, 0, 0}, 1.0f, true, false},
        {"an unlit material", {1, 1, 1}, {0, 0, 0}, {1, 0, 0}, 5.0f, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case, so no light or shape is carried over from the one before.
        Engine scene(std::make_unique<HeadlessPlatform>(HeadlessOptions{}));
        auto material = std::make_shared<Material>();
        // An unlit material is given no lights even when one is in range: that case's light is 0.5
        // from the face with a range of 5.
        material->lit = c.lit;
        SceneObject& shape = scene.CreateObject("Shape");
        shape.GetTransform().SetLocalScale(c.scale);
        // Scaled by 10, the box reaches x 5, which is 0.5 from a light at 5.5. Turned 90 degrees
        // about y, its long side lies along z and it reaches x 0.5, so the gap is 5 and a range of
        // 1 falls short.
        shape.GetTransform().SetEulerAngles(c.euler);
        MeshRenderer& drawn = shape.AddComponent<MeshRenderer>();
        drawn.mesh = MeshBuilder::Box({1, 1, 1});
        drawn.SetSharedMaterial(material);
        SceneObject& lamp = scene.CreateObject("Light");
        lamp.GetTransform().SetPosition(c.light);
        lamp.AddComponent<Light>().range = c.range;
        Renderer renderer(scene);
        const auto draws = renderer.CollectDraws(FrameData{});
        // The shape is drawn whether or not a light reaches it; the count of lights is all that
        // changes.
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].lightCount, c.reaches ? 1 : 0);
    }
}

}  // namespace
}  // namespace gk::test

namespace gk::test {
namespace {

// Front faces wind so that cross(b - a, c - a) points out of the surface: the winding the
// GPU backend culls back faces by.
TEST(MeshBuilder, TrianglesWindTowardsTheirNormals) {
    const std::vector<std::pair<const char*, std::shared_ptr<Mesh>>> shapes = {
        {"box", MeshBuilder::Box({1, 2, 3})},
        {"plane", MeshBuilder::Plane({2, 2}, 3)},
        {"cylinder", MeshBuilder::Cylinder(0.5f, 2.0f, 12)},
        {"sphere", MeshBuilder::Sphere(1.0f)},
        {"tube", MeshBuilder::Tube(1.0f, 1.2f, 5.0f)},
        {"rock", MeshBuilder::RockBlock({2, 1, 1}, 0.2f, 7)},
    };
    for (const auto& [name, mesh] : shapes) {
        SCOPED_TRACE(name);
        // Counted over the whole mesh and compared once, so a shape wound the wrong way gives one
        // failure with a number instead of one for each triangle.
        int wrong = 0;
        for (size_t i = 0; i + 2 < mesh->triangles.size(); i += 3) {
            const uint32_t a = mesh->triangles[i], b = mesh->triangles[i + 1],
                           c = mesh->triangles[i + 2];
            const glm::vec3 face = glm::cross(mesh->vertices[b] - mesh->vertices[a],
                                              mesh->vertices[c] - mesh->vertices[a]);
            // Where two corners fall together the triangle has no area, and the cross product,
            // twice the area in length, has no direction to compare.
            if (glm::length(face) < 1e-5f) continue;  // the poles of a sphere
            // The sum points the way of the mean normal, and as the sign is all that counts it
            // need not be divided by three. A face at right angles to its normals is counted as
            // wrong too.
            if (glm::dot(face, mesh->normals[a] + mesh->normals[b] + mesh->normals[c]) <= 0.0f)
                ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace gk::test

namespace gk::test {
namespace {

TEST(Noise, FlatNoiseIsTheZeroSliceOfTheSolidOne) {
    // Takes in the origin, negative coordinates and points far out, since the two versions have to
    // agree everywhere and not just near zero.
    for (glm::vec2 p : {glm::vec2(0.0f), glm::vec2(0.3f, 7.9f), glm::vec2(-4.2f, 1.5f),
                        glm::vec2(123.4f, -56.7f)}) {
        // Both sides get the same seed; with z at 0 the solid noise must give the flat value.
        EXPECT_FLOAT_EQ(ValueNoise2(p, 9), ValueNoise3(glm::vec3(p, 0.0f), 9));
        EXPECT_FLOAT_EQ(FractalNoise2(p, 9, 4), FractalNoise3(glm::vec3(p, 0.0f), 9, 4));
    }
    // The same point under another seed must differ, or the agreement above would also hold for
    // noise that ignores its seed.
    EXPECT_NE(ValueNoise2({0.3f, 7.9f}, 9), ValueNoise2({0.3f, 7.9f}, 10));
}

}  // namespace
}  // namespace gk::test
