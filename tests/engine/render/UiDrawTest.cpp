// What the renderer makes of the UI and of text in the world without a GPU: the triangles, their
// batches, the glyph atlas, text meshes, particles and captures (the window tests check pixels).

#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace gk::test {
namespace {

// Checks the CPU side of UI and world drawing. UI tests add elements under a canvas that fills the
// screen, call BuildUi and inspect its flat vertex list, which batches cut into ranges by texture
// and clip. World tests for text and particles run a frame first, then collect the draws as the
// renderer would see them. The canvas scale comes out as 1 at the fixture's screen size, so
// element rectangles and vertex positions can be compared directly.
class UiDrawTest : public ::testing::Test {
protected:
    UiDrawTest() { renderer.prepareWithoutDevice = true; }

    std::unique_ptr<Engine> engine = [] {
        HeadlessOptions options;
        options.screenSize = {1280, 720};
        return std::make_unique<Engine>(std::make_unique<HeadlessPlatform>(options));
    }();
    Renderer renderer{*engine};
    // Uses the engine while it is being initialised, so it has to stay declared after it.
    Transform& canvas = [this]() -> Transform& {
        SceneObject& object = engine->CreateObject("Canvas");
        object.AddComponent<Canvas>();
        object.AddComponent<RectTransform>().Stretch();
        return object.GetTransform();
    }();

    // Anchors and pivot all sit at the parent's bottom left corner, so position is a plain offset
    // from there, with y going up, and sizeDelta is the full size. Without a parent the element
    // goes straight under the canvas.
    template <class T>
    T& Add(glm::vec2 position, glm::vec2 size, Transform* parent = nullptr) {
        SceneObject& object = engine->CreateObject("Element", parent ? parent : &canvas);
        auto& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = rect.pivot = {0, 0};
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return object.AddComponent<T>();
    }

    // The box around a batch's corners.
    static Rect Bounds(const Renderer::UiFrame& ui, const UiBatch& batch) {
        // Starts inside out, so that the first vertex sets both corners. The batch must hold at
        // least one vertex for the result to mean anything.
        glm::vec2 min(1e9f), max(-1e9f);
        for (int i = batch.firstVertex; i < batch.firstVertex + batch.vertexCount; ++i) {
            min = glm::min(min, ui.vertices[static_cast<size_t>(i)].position);
            max = glm::max(max, ui.vertices[static_cast<size_t>(i)].position);
        }
        return Rect::MinMax(min, max);
    }
};

TEST_F(UiDrawTest, PlainRectanglesAndTextsShareTheAtlasBatchUntilAnotherTextureComesBetween) {
    Add<UiImage>({0, 0}, {100, 100});
    Add<Text>({0, 200}, {400, 60}).text = "Hold the light";
    Add<UiImage>({500, 0}, {50, 50});
    Renderer::UiFrame ui = renderer.BuildUi();
    ASSERT_EQ(ui.batches.size(), 1u);
    EXPECT_EQ(ui.batches[0].texture, renderer.GetFont().AtlasTexture().get());
    // Quads are stored as two separate triangles, six vertices each. The two spaces among the
    // fourteen characters add none, so the total is 6 * 14 = 84.
    EXPECT_EQ(ui.batches[0].vertexCount, 6 * (2 + 12))
        << "two rectangles and twelve visible glyphs";

    auto photo = std::make_shared<Texture>(Image(4, 4));
    auto& raw = Add<RawImage>({0, 400}, {64, 64});
    raw.texture = renderer.RegisterTexture(photo);
    // Uses the atlas like the first batch, but joining that one would put it beneath the photo in
    // draw order, so it has to open a third.
    Add<UiImage>({600, 0}, {10, 10});
    ui = renderer.BuildUi();
    ASSERT_EQ(ui.batches.size(), 3u) << "atlas, the photo, atlas again: draw order is kept";
    EXPECT_EQ(ui.batches[1].texture, photo.get());
    EXPECT_EQ(ui.batches[1].vertexCount, 6);
}

TEST_F(UiDrawTest, CanvasGroupAlphaMultipliesColoursAndAtZeroLeavesNothingToDraw) {
    SceneObject& panel = engine->CreateObject("Panel", &canvas);
    panel.AddComponent<RectTransform>().Stretch();
    auto& group = panel.AddComponent<CanvasGroup>();
    auto& image = Add<UiImage>({0, 0}, {100, 100}, &panel.GetTransform());
    image.color = {1, 0.5f, 0, 0.8f};
    Add<Text>({0, 200}, {300, 40}, &panel.GetTransform()).text = "Gone";

    group.alpha = 0.5f;
    Renderer::UiFrame ui = renderer.BuildUi();
    ASSERT_FALSE(ui.vertices.empty());
    // The image comes before the text, so vertex 0 belongs to it. Its alpha is 0.8 * 0.5 = 0.4,
    // while green stays at 0.5: the group fades alpha and leaves the other channels alone.
    EXPECT_FLOAT_EQ(ui.vertices[0].color.a, 0.4f);
    EXPECT_FLOAT_EQ(ui.vertices[0].color.g, 0.5f);

    group.alpha = 0.0f;
    ui = renderer.BuildUi();
    EXPECT_TRUE(ui.vertices.empty());
    EXPECT_TRUE(ui.batches.empty());
}

// One way of filling an image that stands at (100, 100) and is 200 by 100 in size. The covered
// rectangle is x, y, width and height of the box around the triangles that remain.
struct FillCase {
    UiImage::FillMethod method;
    UiImage::FillOrigin origin;
    float amount;
    Rect covered;
};

class FilledImage : public UiDrawTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FilledImage, CoversOnlyItsAmountFromItsOrigin) {
    const FillCase& c = GetParam();
    auto& image = Add<UiImage>({100, 100}, {200, 100});
    image.type = UiImage::Type::Filled;
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.SetFillAmount(c.amount);
    const Renderer::UiFrame ui = renderer.BuildUi();
    ASSERT_EQ(ui.batches.size(), 1u);
    const Rect bounds = Bounds(ui, ui.batches[0]);
    EXPECT_NEAR(bounds.x, c.covered.x, 0.01f);
    EXPECT_NEAR(bounds.y, c.covered.y, 0.01f);
    EXPECT_NEAR(bounds.width, c.covered.width, 0.01f);
    EXPECT_NEAR(bounds.height, c.covered.height, 0.01f);
}

// A quarter of the width is 200 * 0.25 = 50, and from the end it starts at 300 - 50 = 250. Half
// the height is 50, and from the end it starts at 200 - 50 = 150. The radial centre is (200, 150).
INSTANTIATE_TEST_SUITE_P(
    Table, FilledImage,
    ::testing::Values(
        FillCase{UiImage::FillMethod::Horizontal,
                 UiImage::FillOrigin::Start,
                 0.25f,
                 {100, 100, 50, 100}},
        FillCase{
            UiImage::FillMethod::Horizontal, UiImage::FillOrigin::End, 0.25f, {250, 100, 50, 100}},
        FillCase{
            UiImage::FillMethod::Vertical, UiImage::FillOrigin::Start, 0.5f, {100, 100, 200, 50}},
        FillCase{
            UiImage::FillMethod::Vertical, UiImage::FillOrigin::End, 0.5f, {100, 150, 200, 50}},
        // A quarter turn clockwise from the top: the upper right quarter.
        FillCase{
            UiImage::FillMethod::Radial360, UiImage::FillOrigin::Start, 0.25f, {200, 150, 100, 50}},
        FillCase{UiImage::FillMethod::Radial360,
                 UiImage::FillOrigin::Start,
                 1.0f,
                 {100, 100, 200, 100}}));

TEST_F(UiDrawTest, EmptyFillAndZeroSizeDrawNothing) {
    auto& image = Add<UiImage>({100, 100}, {200, 100});
    image.type = UiImage::Type::Filled;
    image.SetFillAmount(0.0f);
    // This one has height but no width, so it covers nothing and must not leave flat triangles
    // behind.
    Add<UiImage>({0, 0}, {0, 40});
    EXPECT_TRUE(renderer.BuildUi().vertices.empty());
}

TEST_F(UiDrawTest, WhatAScrollViewHoldsDrawsInBatchesClippedToItsViewport) {
    Add<UiImage>({0, 0}, {50, 50});
    auto& viewImage = Add<UiImage>({100, 100}, {400, 200});  // the view's own background
    // The scroll view sits on the image's own object. It clips what lies below it, not its own
    // background, which therefore stays in the first, unclipped batch.
    viewImage.GetGameObject().AddComponent<ScrollRect>();
    Transform& view = viewImage.GetTransform();
    // Runs from x = 50 to 250 on the screen, while the viewport starts at 100.
    Add<UiImage>({-50, 20}, {200, 50}, &view);  // sticks out on the left
    // Stands at y = 600, above the viewport's top edge at 300. An element wholly outside is left
    // out rather than handed to the GPU to cut.
    Add<UiImage>({0, 500}, {100, 50}, &view);   // scrolled out of sight
    // A view in the view, at (400..600, 150..250): past the outer one's right edge at 500.
    auto& innerImage = Add<UiImage>({300, 50}, {200, 100}, &view);
    innerImage.GetGameObject().AddComponent<ScrollRect>();
    Add<UiImage>({0, 0}, {200, 100}, &innerImage.GetTransform());
    // Unclipped like the first batch, but drawn after the views, so it needs a batch of its own.
    Add<UiImage>({700, 0}, {50, 50});

    const Renderer::UiFrame ui = renderer.BuildUi();
    ASSERT_EQ(ui.batches.size(), 4u) << "one texture, cut where the clip changes";
    EXPECT_FALSE(ui.batches[0].clip.has_value());
    EXPECT_EQ(ui.batches[0].vertexCount, 12) << "the first image and the view's background";
    EXPECT_EQ(ui.batches[1].clip, (Rect{100, 100, 400, 200}));
    EXPECT_EQ(ui.batches[1].vertexCount, 12) << "the item and the inner view; nothing of the "
                                                "one out of sight";
    EXPECT_FLOAT_EQ(Bounds(ui, ui.batches[1]).x, 50.0f) << "the GPU cuts, the quads stay whole";
    // The outer view spans x from 100 to 500 and the inner one from 400 to 600, which leaves 400
    // to 500; the inner height, 150 to 250, lies wholly within the outer one.
    EXPECT_EQ(ui.batches[2].clip, (Rect{400, 150, 100, 100})) << "both views at once";
    EXPECT_EQ(ui.batches[2].vertexCount, 6);
    EXPECT_FALSE(ui.batches[3].clip.has_value());
    EXPECT_EQ(ui.batches[3].vertexCount, 6);

    // Switched off, the view clips nothing: one batch again.
    viewImage.GetComponent<ScrollRect>()->SetEnabled(false);
    innerImage.GetComponent<ScrollRect>()->SetEnabled(false);
    EXPECT_EQ(renderer.BuildUi().batches.size(), 1u);
}

TEST_F(UiDrawTest, TextFollowsAlignmentSizeTagsAndTheCanvasScale) {
    auto& text = Add<Text>({100, 100}, {600, 200});
    text.text = "Ash";
    text.fontSize = 40;
    text.alignment = TextAnchor::UpperLeft;
    Rect left = Bounds(renderer.BuildUi(), renderer.BuildUi().batches.at(0));
    text.alignment = TextAnchor::LowerRight;
    Rect right = Bounds(renderer.BuildUi(), renderer.BuildUi().batches.at(0));
    // The box runs from (100, 100) to (700, 300). The tolerances leave room for the blank space
    // around glyphs, which Bounds does not see.
    EXPECT_NEAR(left.x, 100, 6);
    EXPECT_NEAR(left.Max().y, 300, 12) << "the top line hangs from the top of the box";
    EXPECT_NEAR(right.Max().x, 700, 6);
    EXPECT_LT(right.y, 115);
    EXPECT_NEAR(left.width, right.width, 1.5f) << "the same glyphs, snapped to whole pixels";

    text.alignment = TextAnchor::UpperLeft;
    text.text = "Ash<size=80>Ash</size>";
    const Renderer::UiFrame tagged = renderer.BuildUi();
    // A batch made by hand to measure part of the text: the first three glyphs take 3 * 6 = 18
    // vertices, and the next 18 are the tagged ones. The sizes 80 and 40 give the expected ratio
    // of 2.
    const Rect small = Bounds(tagged, {tagged.batches[0].texture, 0, 18, std::nullopt});
    const Rect big = Bounds(tagged, {tagged.batches[0].texture, 18, 18, std::nullopt});
    EXPECT_NEAR(big.height / small.height, 2.0f, 0.25f);

    // Half the reference resolution: everything, glyphs included, at half size.
    engine->scene.FindObjectsOfType<Canvas>().front()->referenceResolution = {2560, 1440};
    text.text = "Ash";
    // The scale is now 1280 / 2560 = 0.5. The tolerance allows for glyphs rasterised anew at the
    // smaller size and snapped to whole pixels.
    const Rect half = Bounds(renderer.BuildUi(), renderer.BuildUi().batches.at(0));
    EXPECT_NEAR(half.width, left.width * 0.5f, 3.0f);
}

TEST_F(UiDrawTest, EmbeddedFontMeasuresAndRasterisesIntoTheAtlas) {
    Font& font = renderer.GetFont();
    ASSERT_TRUE(font.IsValid());
    EXPECT_GT(font.Advance(U'W', 20), font.Advance(U'i', 20));
    // Advances scale exactly with the size, with no rounding to whole pixels.
    EXPECT_FLOAT_EQ(font.Advance(U'W', 40), 2.0f * font.Advance(U'W', 20));
    EXPECT_TRUE(font.Glyph(U' ', 20).empty);
    const AtlasGlyph& g = font.Glyph(U'g', 30);
    ASSERT_FALSE(g.empty);
    EXPECT_LT(g.boxMin.y, 0.0f) << "a descender goes below the baseline";
    EXPECT_GT(g.boxMax.y, 8.0f);
    const Image& atlas = font.AtlasTexture()->image;
    int covered = 0;
    const int x0 = static_cast<int>(g.uvMin.x * atlas.width),
              x1 = static_cast<int>(g.uvMax.x * atlas.width);
    // Texture coordinates grow upwards and image rows downwards, so the glyph's top edge, uvMax.y,
    // gives the first row to scan.
    const int y0 = static_cast<int>((1 - g.uvMax.y) * atlas.height),
              y1 = static_cast<int>((1 - g.uvMin.y) * atlas.height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) covered += atlas.Pixel(x, y)[3] > 128;
    // Counts pixels by alpha, the fourth channel. It shows that the glyph's rectangle really holds
    // ink and not just a reserved place in the atlas.
    EXPECT_GT(covered, 20);
    const int count = font.GlyphCount();
    (void)font.Glyph(U'g', 30);
    EXPECT_EQ(font.GlyphCount(), count) << "a glyph is rasterised once per size";
    // Without font data the font is invalid, and asking it for a glyph still gives an empty one
    // instead of failing.
    Font broken(std::span<const unsigned char>{});
    EXPECT_FALSE(broken.IsValid());
    EXPECT_TRUE(broken.Glyph(U'A', 20).empty);
}

TEST_F(UiDrawTest, TextMeshBuildsGlyphQuadsAroundItsAnchorAndRebuildsOnlyOnChange) {
    SceneObject& camera = engine->CreateObject("Camera");
    camera.tag = "MainCamera";
    camera.AddComponent<Camera>();
    SceneObject& sign = engine->CreateObject("Sign");
    sign.GetTransform().SetPosition({0, 0, 5});
    auto& text = sign.AddComponent<TextMesh>();
    text.text = "NO WAY";
    text.characterSize = 0.01f;
    engine->RunFrame(1.0 / 30.0);
    // Holding the old mesh here keeps it alive, so a new one cannot turn up at the same address
    // and pass for it in the comparisons below.
    const std::shared_ptr<Mesh> built = text.BuiltMesh();
    ASSERT_TRUE(built);
    // Five letters, as the space gets no quad. World text shares four corners per quad, unlike the
    // six vertices of a UI quad.
    EXPECT_EQ(built->VertexCount(), 5 * 4);
    EXPECT_NEAR(built->BoundsCenter().x, 0.0f, 0.05f);
    EXPECT_NEAR(built->BoundsCenter().y, 0.0f, 0.1f);
    const auto draws = renderer.CollectDraws(renderer.MakeFrame());
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].mesh, built.get());
    EXPECT_EQ(draws[0].material->MainTexture(), renderer.GetFont().AtlasTexture());

    engine->RunFrame(1.0 / 30.0);
    EXPECT_EQ(text.BuiltMesh(), built) << "unchanged text keeps its mesh";
    text.anchor = TextAnchor::LowerLeft;
    engine->RunFrame(1.0 / 30.0);
    // A changed text gets a new mesh object, so whoever holds the old pointer keeps the old shape.
    ASSERT_NE(text.BuiltMesh(), built);
    // Anchored at the lower left, the text runs to the right from the origin; centred, it would
    // reach well below zero.
    EXPECT_GT(text.BuiltMesh()->BoundsMin().x, -0.01f);
}

TEST_F(UiDrawTest, LiveParticlesDrawAsOneCameraFacingBatchPerSystem) {
    SceneObject& camera = engine->CreateObject("Camera");
    camera.tag = "MainCamera";
    camera.AddComponent<Camera>();
    SceneObject& fire = engine->CreateObject("Fire");
    fire.GetTransform().SetPosition({0, 0, 4});
    auto& system = fire.AddComponent<ParticleSystem>();
    // Keeps the count at the seven emitted by hand, four corners each, which makes 28 vertices.
    system.emissionEnabled = false;
    system.Emit(7);
    engine->RunFrame(1.0 / 30.0);
    auto draws = renderer.CollectDraws(renderer.MakeFrame());
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].mesh->VertexCount(), 7 * 4);
    EXPECT_TRUE(draws[0].material->additive);
    EXPECT_EQ(draws[0].layer, DrawLayer::World);
    system.sortingLayer = 1;
    // The new layer is checked after another frame, and the draws are collected again since the
    // earlier list describes the frame before.
    engine->RunFrame(1.0 / 30.0);
    draws = renderer.CollectDraws(renderer.MakeFrame());
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].layer, DrawLayer::OverInterface)
        << "a sorting layer above 0 draws over the UI";
    // With no live particles the system gives no draw at all, not an empty one.
    system.Clear();
    engine->RunFrame(1.0 / 30.0);
    EXPECT_TRUE(renderer.CollectDraws(renderer.MakeFrame()).empty());
}

TEST_F(UiDrawTest, CaptureFillsTheTextureAfterTheFrameAndReportsIt) {
    auto target = std::make_shared<Texture>();
    const uint64_t before = target->Version();
    int reports = 0;
    // The callback refers to locals of this test, so it has to run while they exist, which it does
    // inside the next RunFrame.
    renderer.CaptureScreenToTexture(target, [&](Texture& done) {
        EXPECT_EQ(&done, target.get());
        ++reports;
    });
    EXPECT_EQ(target->Width(), 0) << "nothing happens before the frame";
    engine->RunFrame(1.0 / 30.0);
    EXPECT_EQ(reports, 1);
    // The empty texture takes the size of the headless screen set in the fixture.
    EXPECT_EQ(target->Width(), 1280);
    EXPECT_EQ(target->Height(), 720);
    EXPECT_NE(target->Version(), before);
    engine->RunFrame(1.0 / 30.0);
    EXPECT_EQ(reports, 1) << "a request is served once";
    // Nothing was registered in this test, so neither number belongs to a texture and the lookup
    // gives null.
    EXPECT_EQ(renderer.FindTexture(0), nullptr);
    EXPECT_EQ(renderer.FindTexture(99), nullptr);
}

}  // namespace
}  // namespace gk::test
