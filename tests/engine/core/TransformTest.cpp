// The transform hierarchy: world poses through parents, and re-parenting.
#include <glm/gtc/epsilon.hpp>

#include "engine/math/Rotation.h"
#include "tests/engine/core/EngineFixture.h"

namespace gk::test {
namespace {

// Compares each component within 1e-4, because rotations leave small rounding errors. The message
// prints both vectors, as the bare condition would only say false.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_TRUE(glm::all(glm::epsilonEqual(actual, expected, 1e-4f)))
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", "
        << expected.y << ", " << expected.z << ")";
}

TEST_F(EngineTest, WorldPoseComposesThroughParents) {
    Transform& parent = engine->CreateObject("parent").GetTransform();
    Transform& child = engine->CreateObject("child", &parent).GetTransform();
    parent.SetPosition({0, 0, 10});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale({2, 2, 2});
    child.SetLocalPosition({0, 0, 1});
    // The child's (0, 0, 1) is scaled to (0, 0, 2), turned by 90 degrees to (2, 0, 0) and moved by
    // (0, 0, 10). The order is scale, rotation, translation.
    ExpectNear(child.Position(), {2, 0, 10});
    // A direction takes only the rotation, so it stays at unit length despite the scale of 2.
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), {2, 2, 2});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});
    // Sets the world position: placed on the parent's own origin, the child must get a local
    // position of zero.
    child.SetPosition({0, 0, 10});
    ExpectNear(child.LocalPosition(), {0, 0, 0});
}

TEST_F(EngineTest, ReparentingKeepsTheWorldPoseUnlessToldOtherwise) {
    Transform& a = engine->CreateObject("a").GetTransform();
    Transform& b = engine->CreateObject("b").GetTransform();
    Transform& item = engine->CreateObject("item").GetTransform();
    a.SetPosition({5, 0, 0});
    a.SetEulerAngles({0, 180, 0});
    item.SetPosition({1, 1, 1});
    item.SetEulerAngles({0, 45, 0});
    // Keeping the world pose means a new local one: the offset (-4, 1, 1) from a, turned back by
    // 180 degrees, becomes (4, 1, -1).
    item.SetParent(&a);
    ExpectNear(item.Position(), {1, 1, 1});
    ExpectNear(item.EulerAngles(), {0, 45, 0});
    // With false the local pose is kept and the world pose changes instead. As b has no offset,
    // turn or scale, the two are then equal.
    item.SetParent(&b, false);
    ExpectNear(item.Position(), item.LocalPosition());
    // Detaching has to update both sides: the item's parent and the old parent's list of children.
    item.SetParent(nullptr);
    EXPECT_EQ(b.ChildCount(), 0);
    EXPECT_EQ(item.GetParent(), nullptr);
}

TEST_F(EngineTest, AnObjectCannotBecomeAChildOfItsOwnDescendant) {
    Transform& a = engine->CreateObject("a").GetTransform();
    Transform& b = engine->CreateObject("b", &a).GetTransform();
    // The request is refused and both links stay as they were. A loop would leave any walk up
    // through the parents without an end.
    a.SetParent(&b);
    EXPECT_EQ(a.GetParent(), nullptr);
    EXPECT_EQ(b.GetParent(), &a);
}

TEST_F(EngineTest, FindByPathWalksChildNames) {
    Transform& hub = engine->CreateObject("hub").GetTransform();
    Transform& tunnel = engine->CreateObject("tunnel1", &hub).GetTransform();
    Transform& torch = engine->CreateObject("torch", &tunnel).GetTransform();
    // Each part between slashes names a child of the object found so far; a part without a match
    // gives null.
    EXPECT_EQ(hub.Find("tunnel1/torch"), &torch);
    EXPECT_EQ(hub.Find("tunnel1/none"), nullptr);
    EXPECT_EQ(hub.Find(""), &hub);
}

TEST_F(EngineTest, EulerAnglesReadBackInZeroTo360) {
    Transform& t = engine->CreateObject("t").GetTransform();
    // Each angle is brought into range by a full turn: -10 to 350, -90 to 270 and 370 to 10. The
    // first stays within 90 degrees of level, so no other set of angles is read back for the same
    // rotation.
    t.SetLocalEulerAngles({-10, -90, 370});
    ExpectNear(t.LocalEulerAngles(), {350, 270, 10});
}

}  // namespace
}  // namespace gk::test
