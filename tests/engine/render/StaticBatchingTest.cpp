// Static geometry merged under a root: which renderers go together, what the merged mesh holds,
// and how many draws are left.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/headless/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/StaticBatching.h"

namespace gk::test {
namespace {

// Builds small rooms of unit boxes, merges them with StaticBatching::Combine, and compares the
// number of draws before and after. Piece adds a box under the room or a nested parent, and Draws
// counts what a temporary camera sees. The fixture's two materials are shared by pointer, which is
// what lets pieces go together. Combine returns the number of draws saved: pieces merged minus
// batches made.
class StaticBatchingTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine =
        std::make_unique<Engine>(std::make_unique<HeadlessPlatform>(HeadlessOptions{}));
    SceneObject& room = engine->CreateObject("Room");
    std::shared_ptr<Material> rock = std::make_shared<Material>("Rock");
    std::shared_ptr<Material> timber = std::make_shared<Material>("Timber", RenderQueue::Cutout);

    MeshRenderer& Piece(std::shared_ptr<Material> material, glm::vec3 position,
                        bool isStatic = true, Transform* parent = nullptr) {
        SceneObject& object = engine->CreateObject("Piece", parent ? parent : &room.GetTransform());
        object.isStatic = isStatic;
        object.GetTransform().SetLocalPosition(position);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.mesh = MeshBuilder::Box({1, 1, 1});
        renderer.SetSharedMaterial(std::move(material));
        return renderer;
    }
    // Counts through a renderer and a camera of its own, standing at z = -20 and looking along
    // positive z towards the pieces. The camera is destroyed and a frame run before returning, so
    // that repeated calls do not pile up main cameras.
    int Draws() {
        Renderer renderer(*engine);
        SceneObject& eye = engine->CreateObject("Eye");
        eye.tag = "MainCamera";
        eye.GetTransform().SetPosition({0, 0, -20});
        eye.AddComponent<Camera>();
        const int count = static_cast<int>(renderer.CollectDraws(renderer.MakeFrame()).size());
        engine->Destroy(eye);
        engine->RunFrame();
        return count;
    }
};

TEST_F(StaticBatchingTest, StaticPiecesSharingAMaterialBecomeOneDrawPerMaterial) {
    // Moving the room and turning a nested parent makes the bounds below depend on the merge
    // honouring both transforms.
    room.GetTransform().SetPosition({5, 0, 0});
    SceneObject& nested = engine->CreateObject("Timbers", &room.GetTransform());
    nested.GetTransform().SetLocalEulerAngles({0, 90, 0});
    MeshRenderer& first = Piece(rock, {0, 0, 0});
    Piece(rock, {2, 0, 0});
    Piece(rock, {0, 2, 0}, true, &nested.GetTransform());
    Piece(timber, {-2, 0, 0});
    Piece(timber, {0, -2, 0}, true, &nested.GetTransform());
    ASSERT_EQ(Draws(), 5);

    // Three rock pieces become one draw and two timber pieces another: 5 - 2 = 3 saved.
    EXPECT_EQ(StaticBatching::Combine(room), 3);
    EXPECT_EQ(Draws(), 2) << "one for the rock, one for the timber";
    EXPECT_FALSE(first.IsEnabled()) << "the pieces no longer draw themselves";
    EXPECT_TRUE(first.GetGameObject().ActiveSelf()) << "but are still there";

    const SceneObject* batch = engine->scene.Find("Static batch: Rock");
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(&batch->GetTransform().GetParent()->GetGameObject(), &room);
    const auto* merged = batch->GetComponent<MeshRenderer>();
    ASSERT_TRUE(merged && merged->mesh);
    EXPECT_EQ(merged->SharedMaterial(), rock);
    EXPECT_EQ(merged->mesh->VertexCount(), 3 * first.mesh->VertexCount());
    EXPECT_EQ(merged->mesh->IndexCount(), 3 * first.mesh->IndexCount());
    // Where the pieces stand in the world: x from 4.5 (the first's left face) to 7.5, y to 2.5
    // (the nested one, turned about y, stays at 2 up).
    const glm::mat4 world = batch->GetTransform().LocalToWorld();
    // Transforming just the two extreme corners is enough because the room is moved but not
    // turned; under a rotation they would no longer bound the box.
    const glm::vec3 low = glm::vec3(world * glm::vec4(merged->mesh->BoundsMin(), 1.0f));
    const glm::vec3 high = glm::vec3(world * glm::vec4(merged->mesh->BoundsMax(), 1.0f));
    EXPECT_NEAR(low.x, 4.5f, 1e-4f);
    EXPECT_NEAR(high.x, 7.5f, 1e-4f);
    EXPECT_NEAR(low.y, -0.5f, 1e-4f);
    EXPECT_NEAR(high.y, 2.5f, 1e-4f);
}

// The first rock piece is the one rock that may be merged. If another were wrongly let in, it
// would have a partner and Combine would no longer return 0.
TEST_F(StaticBatchingTest, WhatMustStayApartStaysApart) {
    Piece(rock, {0, 0, 0});
    Piece(rock, {1, 0, 0}, false);                                        // not static
    // GetMaterial gives the renderer an instance of its own, so it no longer shares the rock
    // material.
    Piece(rock, {2, 0, 0}).GetMaterial().SetColor("_Color", Color::red);  // its own instance
    Piece(rock, {3, 0, 0}).SetEnabled(false);
    MeshRenderer& hidden = Piece(rock, {4, 0, 0});
    hidden.GetGameObject().SetActive(false);
    auto glass = std::make_shared<Material>("Glass", RenderQueue::Transparent);
    // These two are static and share a material, but transparent draws have to be sorted by
    // distance one by one.
    Piece(glass, {5, 0, 0});
    Piece(glass, {6, 0, 0});
    Piece(timber, {7, 0, 0});  // alone with its material
    const int before = Draws();
    EXPECT_EQ(StaticBatching::Combine(room), 0);
    EXPECT_EQ(Draws(), before);
    EXPECT_EQ(engine->scene.Find("Static batch: Rock"), nullptr);
}

TEST_F(StaticBatchingTest, CellsKeepMergedDrawsLocal) {
    // Two clusters of rock 10 apart in the root's space; cells of 8 keep them apart.
    for (float x : {0.0f, 1.0f, 2.0f, 10.0f, 11.0f}) Piece(rock, {x, 0, 0});
    room.GetTransform().SetLocalScale({2, 2, 2});  // the cells are in the root's units
    // Five pieces end up in two batches, so three draws are saved.
    EXPECT_EQ(StaticBatching::Combine(room, 8.0f), 3);
    EXPECT_EQ(Draws(), 2);
    int batches = 0;
    for (const Transform* child : room.GetTransform().Children()) {
        const auto* merged = child->GetGameObject().GetComponent<MeshRenderer>();
        // The original pieces are still children of the room, so the batches are picked out by
        // name.
        if (child->GetGameObject().name != "Static batch: Rock" || !merged) continue;
        ++batches;
        const float width = merged->mesh->BoundsMax().x - merged->mesh->BoundsMin().x;
        // Widths are in the root's units, without its scale of 2: centres 0 to 2 plus half a box
        // at either end give 3, and 10 to 11 give 2. Either order of the batches is accepted.
        EXPECT_TRUE(std::abs(width - 3.0f) < 1e-4f || std::abs(width - 2.0f) < 1e-4f) << width;
    }
    EXPECT_EQ(batches, 2);
}

TEST_F(StaticBatchingTest, AMergedRoomIsLeftOutOfTheViewAsAWhole) {
    for (int i = 0; i < 4; ++i) Piece(rock, {static_cast<float>(i), 0, 0});
    StaticBatching::Combine(room);
    EXPECT_EQ(Draws(), 1);
    // The batch is a child of the room and moves with it, to 40 units behind the camera at z =
    // -20.
    room.GetTransform().SetPosition({0, 0, -60});  // behind the eye
    EXPECT_EQ(Draws(), 0);
}

}  // namespace
}  // namespace gk::test
