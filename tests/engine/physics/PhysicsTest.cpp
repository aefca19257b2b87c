// Bodies, colliders, fixed steps, ray casts and contact events in headless scenes.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/PhysicsWorld.h"
#include "tests/engine/core/EngineFixture.h"

namespace gk::test {
namespace {

// Counts the contact messages and typed contacts its object gets.
class ContactCounter : public Component, public CollisionListener {
public:
    // Contact messages are told apart by their text alone, and any other text is ignored. The
    // typed overload below fills separate lists, so a test can check the named message and the
    // typed call independently.
    bool ReceiveMessage(std::string_view message) override {
        if (message == "OnCollisionEnter") ++messages;
        if (message == "OnTriggerEnter") ++triggerMessages;
        return true;
    }
    void OnCollisionEnter(const Collision& collision) override {
        // The other object may be null, so a placeholder is stored. That keeps both vectors the
        // same length, and index i in each describes the same contact.
        others.push_back(collision.other ? collision.other->name : "(gone)");
        normals.push_back(collision.normal);
    }
    int messages = 0;
    int triggerMessages = 0;
    std::vector<std::string> others;
    std::vector<glm::vec3> normals;
};

class PhysicsTest : public EngineTest {
protected:
    // Built from the inherited engine and, as a member of the derived fixture, destroyed before
    // the members of the base. Tests advance it through Frames, or call Step when they need an
    // exact number of steps.
    PhysicsWorld world{*engine};

    // Adds a collider but no Rigidbody, so the result is static scenery. The size is the full edge
    // length: a unit box at z = 5 has its near face at 4.5.
    SceneObject& Box(const std::string& name, glm::vec3 position, glm::vec3 size = glm::vec3(1.0f),
                     int layer = 0) {
        SceneObject& object = engine->CreateObject(name);
        object.layer = layer;
        object.GetTransform().SetPosition(position);
        object.AddComponent<BoxCollider>().size = size;
        return object;
    }
    // Returns the body rather than the object; callers reach the object through GetGameObject. The
    // position is set before the components are added.
    Rigidbody& Ball(const std::string& name, glm::vec3 position, float radius = 0.5f) {
        SceneObject& object = engine->CreateObject(name);
        object.GetTransform().SetPosition(position);
        object.AddComponent<SphereCollider>().radius = radius;
        return object.AddComponent<Rigidbody>();
    }
    // A body in empty space, free of gravity, for force checks.
    Rigidbody& FloatingBody(glm::vec3 position) {
        // The name is built from x and z only, so two bodies that differ just in height would
        // share it.
        Rigidbody& body =
            Ball("Floating " + std::to_string(position.x) + std::to_string(position.z), position);
        body.useGravity = false;
        return body;
    }
    float Height(const Rigidbody& body) const { return body.GetTransform().Position().y; }
};

// --- Ray casts ----------------------------------------------------------------------------------

TEST_F(PhysicsTest, RaycastReturnsTheNearestHitOnTheMask) {
    // The boxes are created out of distance order, so creation order cannot pass for nearest
    // first.
    Box("Near", {0, 0, 5});
    Box("Tappable", {0, 0, 10}, glm::vec3(1.0f), SceneObject::kTappableLayer);
    Box("Far tappable", {0, 0, 15}, glm::vec3(1.0f), SceneObject::kTappableLayer);
    // This is the closest box, with its near face at 2.5. It must stay invisible to the default
    // mask and win only when the mask covers all layers.
    Box("Ignored", {0, 0, 3}, glm::vec3(1.0f), kIgnoreRaycastLayer);

    struct Case {
        uint32_t mask;
        float maxDistance;
        const char* expected;  // null: no hit
        float distance;
    };
    // Expected distances are the box centre minus half its depth, such as 10 - 0.5 = 9.5 for the
    // tappable box. The third case stops at 9.0, just short of that face, and the mask for layer 3
    // matches none of the boxes.
    const Case cases[] = {
        {kDefaultRaycastLayers, PhysicsWorld::kMaxRayDistance, "Near", 4.5f},
        {LayerMask(SceneObject::kTappableLayer), PhysicsWorld::kMaxRayDistance, "Tappable", 9.5f},
        {LayerMask(SceneObject::kTappableLayer), 9.0f, nullptr, 0.0f},
        {LayerMask(3), PhysicsWorld::kMaxRayDistance, nullptr, 0.0f},
        {kAllLayers, PhysicsWorld::kMaxRayDistance, "Ignored", 2.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected ? c.expected : "no hit");
        // The direction has length 2 on purpose. The distance must still come back in world units;
        // measured in multiples of the direction, the hit at 4.5 would read 2.25.
        auto hit = world.Raycast({0, 0, 0}, {0, 0, 2}, c.maxDistance, c.mask);
        if (!c.expected) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        // An assertion that stops the test, because the lines after it dereference the hit.
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object->name, c.expected);
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
        // The normal points back along the ray, out of the face that was struck.
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
        EXPECT_NE(hit->collider, nullptr);
    }

    // The same cast as a ray, as a camera would make through a screen point.
    auto hit = world.Raycast(Ray{{0, 0, 0}, {0, 0, 1}}, PhysicsWorld::kMaxRayDistance,
                             LayerMask(SceneObject::kTappableLayer));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name, "Tappable");
}

// The first three boxes stand in front of the wall, each out of play for a different reason. They
// are brought back from the farthest to the nearest, so each one becomes the new first hit; in the
// opposite order a nearer box would hide the others. No frame runs in between, so a cast has to
// see each change at once.
TEST_F(PhysicsTest, RaycastSkipsTriggersInactiveObjectsAndDisabledColliders) {
    SceneObject& trigger = Box("Trigger", {0, 0, 2});
    trigger.GetComponent<BoxCollider>()->isTrigger = true;
    SceneObject& inactive = Box("Inactive", {0, 0, 4});
    inactive.SetActive(false);
    SceneObject& disabled = Box("Disabled", {0, 0, 6});
    disabled.GetComponent<BoxCollider>()->SetEnabled(false);
    Box("Wall", {0, 0, 8});

    auto hit = world.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name, "Wall");

    disabled.GetComponent<BoxCollider>()->SetEnabled(true);
    hit = world.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name, "Disabled");

    inactive.SetActive(true);
    hit = world.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name, "Inactive");

    trigger.GetComponent<BoxCollider>()->isTrigger = false;
    hit = world.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name, "Trigger");

    // A zero vector cannot be normalised, so the cast must report a miss instead of working with
    // an undefined direction.
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 0}).has_value()) << "no direction, no ray";
}

TEST_F(PhysicsTest, RaysMeetEachShapeAtItsSurface) {
    struct Case {
        const char* name;
        std::function<void(SceneObject&)> add;
        glm::vec3 origin;
        glm::vec3 direction;
        float distance;
    };
    // The distances follow from the shapes. A default capsule reaches 1 along its axis and 0.5
    // sideways, hence 10 - 1 = 9 and 10 - 0.5 = 9.5. The turned box has an edge at z = -sqrt(2)
    // facing the ray; at x = 0.5 the 45 degree face lies 0.5 further back, so the hit is at 10 -
    // (sqrt(2) - 0.5), about 9.09.
    const Case cases[] = {
        {"sphere",
         [](SceneObject& o) { o.AddComponent<SphereCollider>().radius = 2.0f; },
         {0, 0, -10},
         {0, 0, 1},
         8.0f},
        {"capsule along y, from above",
         [](SceneObject& o) { o.AddComponent<CapsuleCollider>(); },
         {0, 10, 0},
         {0, -1, 0},
         9.0f},
        {"capsule along y, from the side",
         [](SceneObject& o) { o.AddComponent<CapsuleCollider>(); },
         {-10, 0, 0},
         {1, 0, 0},
         9.5f},
        {"capsule along x",
         [](SceneObject& o) { o.AddComponent<CapsuleCollider>().direction = 0; },
         {-10, 0, 0},
         {1, 0, 0},
         9.0f},
        {"box off centre",
         [](SceneObject& o) {
             auto& box = o.AddComponent<BoxCollider>();
             box.size = {2, 2, 2};
             // The centre moves the shape inside the object, not the object itself: the near face
             // is at 3 - 1 = 2, which is 12 away from the origin of the ray at z = -10.
             box.center = {0, 0, 3};
         },
         {0, 0, -10},
         {0, 0, 1},
         12.0f},
        {"turned box",
         [](SceneObject& o) {
             // The rotation belongs to the transform, so the collider has to take its orientation
             // from there.
             o.GetTransform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0, 1, 0)));
             o.AddComponent<BoxCollider>().size = {2, 2, 2};
         },
         {0.5f, 0, -10},
         {0, 0, 1},
         10.5f - std::sqrt(2.0f)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& object = engine->CreateObject(c.name);
        c.add(object);
        auto hit = world.Raycast(c.origin, c.direction);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->object, &object);
        EXPECT_NEAR(hit->distance, c.distance, 2e-3f);
        // The first letter of the name selects the turned box, whose face meets the ray at 45
        // degrees, giving -0.707; the other shapes are hit head on. A new case whose name starts
        // with 't' would be held to the slanted value as well.
        EXPECT_NEAR(glm::dot(hit->normal, c.direction), c.name[0] == 't' ? -std::sqrt(0.5f) : -1.0f,
                    2e-3f);
        // The shapes overlap around the origin, so the old one has to be gone before the next
        // cast. The frame after the call lets the removal take effect.
        engine->Destroy(object);
        Frames(1);
    }
}

TEST_F(PhysicsTest, ColliderWithoutBodyFollowsItsTransform) {
    SceneObject& door = Box("Door", {0, 0, 5}, {2, 2, 0.2f});
    ASSERT_TRUE(world.Raycast({0, 0, 0}, {0, 0, 1}).has_value());

    // No frame runs between the move and the casts, so the query itself must see the new
    // transform: a miss at the old place and a hit at the new one.
    door.GetTransform().SetPosition({3, 0, 5});
    EXPECT_FALSE(world.Raycast({0, 0, 0}, {0, 0, 1}).has_value());
    auto hit = world.Raycast({3, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 4.9f, 1e-3f);

    // Scale and shape changes reach the collider too.
    door.GetTransform().SetLocalScale({1, 1, 10});
    // Depth 0.2 scaled by 10 is 2, so the near face moves to 5 - 1 = 4.
    hit = world.Raycast({3, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 4.0f, 1e-3f);
    door.GetComponent<BoxCollider>()->size = {2, 2, 0.4f};
    // The new size is still multiplied by the scale: 0.4 x 10 = 4 deep, which puts the near face
    // at 5 - 2 = 3.
    hit = world.Raycast({3, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 3.0f, 1e-3f);
}

TEST_F(PhysicsTest, RaycastHitsBodiesAndReportsThem) {
    Rigidbody& ball = Ball("Ball", {0, 0, 5});
    ball.useGravity = false;
    // The cast comes before any frame or step, so a body must be visible to queries as soon as it
    // has been created.
    auto hit = world.Raycast({0, 0, 0}, {0, 0, 1});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->rigidbody, &ball);
    EXPECT_EQ(hit->collider, ball.GetComponent<SphereCollider>());
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

TEST_F(PhysicsTest, ChildCollidersArePartOfTheBodyAbove) {
    Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject& cart = engine->CreateObject("Cart");
    cart.GetTransform().SetPosition({0, 2, 0});
    cart.AddComponent<BoxCollider>().size = {1, 0.5f, 1};
    Rigidbody& body = cart.AddComponent<Rigidbody>();
    // The handle gets a collider but no Rigidbody, and it joins after the body of its parent
    // exists. Its collider must attach to that body instead of becoming static.
    SceneObject& handle = engine->CreateObject("Handle", &cart.GetTransform());
    handle.layer = SceneObject::kTappableLayer;
    handle.GetTransform().SetLocalPosition({1.5f, 0, 0});
    handle.AddComponent<SphereCollider>().radius = 0.25f;

    // The handle sits at the cart's position plus its local offset, (1.5, 2, 0). Its top is at
    // 2.25, so a ray from y = 10 travels 7.75.
    auto hit =
        world.Raycast({1.5f, 10, 0}, {0, -1, 0}, 100.0f, LayerMask(SceneObject::kTappableLayer));
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object, &handle);
    EXPECT_EQ(hit->rigidbody, &body);
    EXPECT_NEAR(hit->distance, 7.75f, 1e-3f);
    EXPECT_FALSE(
        world.Raycast({0, 10, 0}, {0, -1, 0}, 100.0f, LayerMask(SceneObject::kTappableLayer)))
        << "the cart's own box is on another layer";
    EXPECT_EQ(world.SimulatedObjectCount(), 2)
        << "floor and one body: the handle is no static of its own";

    // Ninety frames are three seconds, enough to fall and settle. The box has a half height of
    // 0.25 and the handle a radius of 0.25, so both can rest on the floor together.
    Frames(90);
    glm::vec3 handleAt = handle.GetTransform().Position();
    EXPECT_LT(cart.GetTransform().Position().y, 1.0f) << "fell as one piece";
    EXPECT_GT(handleAt.y, 0.0f) << "the handle rests on the floor or above it";
    EXPECT_LT(glm::length(body.Velocity()), 0.5f) << "settled, not pushed by its own handle";
}

// --- Falling and contacts -----------------------------------------------------------------------

enum class FloorKind { Box, Mesh };

// Runs the same falling test once for each kind of floor, so box and mesh colliders are held to
// the same contact behaviour.
class FallTest : public PhysicsTest, public ::testing::WithParamInterface<FloorKind> {
protected:
    SceneObject& MakeFloor() {
        // A box of height 1 centred at -0.5 has its top at y = 0, level with the mesh floor below,
        // so the expected heights hold for both.
        if (GetParam() == FloorKind::Box) return Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        SceneObject& floor = engine->CreateObject("Floor");
        // Two triangles share the diagonal from corner 0 to corner 2. By the right-hand rule both
        // face up: for the first, (20, 0, 20) x (20, 0, 0) = (0, 400, 0). Keep the index order
        // when changing the corners.
        floor.AddComponent<MeshCollider>().SetTriangles(
            {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}}, {0, 2, 1, 0, 3, 2});
        return floor;
    }
};

TEST_P(FallTest, BodyFallsLandsAndEntersContactOncePerNewPair) {
    SceneObject& floor = MakeFloor();
    auto& floorContacts = floor.AddComponent<ContactCounter>();
    Rigidbody& ball = Ball("Ball", {0, 3, 0});
    auto& ballContacts = ball.GetGameObject().AddComponent<ContactCounter>();
    int pairs = 0;
    // The listener fires once for a pair, while the two objects in it each get their own message.
    // That is why one landing gives one pair and one message on either side.
    world.AddContactListener([&pairs](const ContactPair& pair) {
        EXPECT_FALSE(pair.trigger);
        ++pairs;
    });

    // 0.4 s is 20 fixed steps: free fall, by the step's own integration.
    Frames(12);
    EXPECT_EQ(world.StepCount(), 20);
    // Velocity is updated before position, so step k moves the ball by k x g x dt². Over 20 steps
    // the factors add up to 20 x 21 / 2 = 210, a fall of about 0.824, where the continuous formula
    // would give 0.785.
    float expected = 3.0f - 9.81f * 0.02f * 0.02f * (20.0f * 21.0f / 2.0f);
    EXPECT_NEAR(Height(ball), expected, 1e-3f);
    EXPECT_EQ(ballContacts.messages, 0);

    // Most of these three seconds are spent resting on the floor. The counts must still be 1
    // afterwards, so a lasting contact may not report a new enter with each step.
    Frames(90);
    EXPECT_NEAR(Height(ball), 0.5f, 0.02f) << "resting on the floor";
    EXPECT_EQ(ballContacts.messages, 1);
    EXPECT_EQ(floorContacts.messages, 1);
    EXPECT_EQ(pairs, 1);
    EXPECT_THAT(ballContacts.others, ::testing::ElementsAre("Floor"));
    EXPECT_THAT(floorContacts.others, ::testing::ElementsAre("Ball"));
    // Stops the test before the first normal is read from an empty list.
    ASSERT_EQ(ballContacts.normals.size(), 1u);
    // Each side gets the normal pointing towards itself, so the two have opposite signs.
    EXPECT_NEAR(ballContacts.normals[0].y, 1.0f, 1e-3f) << "from the floor towards the ball";
    EXPECT_NEAR(floorContacts.normals[0].y, -1.0f, 1e-3f);

    // Lifted clear and dropped again: a new pair, one new enter.
    ball.GetTransform().SetPosition({0, 2, 0});
    // Moving the body does not stand in for stopping it; clearing the velocity makes the second
    // drop start from rest.
    ball.SetVelocity({0, 0, 0});
    Frames(90);
    EXPECT_EQ(ballContacts.messages, 2);
    EXPECT_EQ(floorContacts.messages, 2);
    EXPECT_EQ(pairs, 2);
}

INSTANTIATE_TEST_SUITE_P(Floors, FallTest, ::testing::Values(FloorKind::Box, FloorKind::Mesh),
                         [](const auto& info) {
                             // GoogleTest puts this text into the test name, in place of the plain
                             // index it would use otherwise. It accepts only letters, digits and
                             // underscores here.
                             return info.param == FloorKind::Box ? std::string("Box")
                                                                 : std::string("Mesh");
                         });

TEST_F(PhysicsTest, TriggerReportsTriggerEnterAndLetsBodiesThrough) {
    SceneObject& zone = Box("Zone", {0, 1, 0}, {4, 1, 4});
    zone.GetComponent<BoxCollider>()->isTrigger = true;
    auto& zoneContacts = zone.AddComponent<ContactCounter>();
    Rigidbody& ball = Ball("Ball", {0, 3, 0});

    // One second is 50 steps, a fall of about 5, which takes the ball from 3 to about -2. The zone
    // spans y = 0.5 to 1.5, so the ball overlaps it for several steps, yet only one enter is
    // expected.
    Frames(30);
    EXPECT_LT(Height(ball), 0.0f) << "fell through the trigger";
    EXPECT_EQ(zoneContacts.triggerMessages, 1);
    EXPECT_EQ(zoneContacts.messages, 0);
}

// --- Kinematic bodies, forces, sleep ------------------------------------------------------------

TEST_F(PhysicsTest, KinematicBodyIgnoresForcesUntilMadeDynamic) {
    Rigidbody& crate = Ball("Crate", {0, 5, 0});
    crate.isKinematic = true;
    Frames(5);
    // Pushes given to a kinematic body must be dropped, not saved up. The exact comparison below
    // also shows that gravity leaves it alone.
    crate.AddForce({0, 0, 500});
    crate.AddForce({0, 0, 5}, ForceMode::VelocityChange);
    Frames(15);
    EXPECT_EQ(crate.GetTransform().Position(), glm::vec3(0, 5, 0));

    // Its transform moves it.
    crate.GetTransform().SetPosition({2, 5, 0});
    Frames(1);
    // Cast upwards from below the new place, so the hit proves that the collider moved along with
    // the transform.
    auto hit = world.Raycast({2, 0, 0}, {0, 1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->rigidbody, &crate);

    crate.isKinematic = false;
    // A frame runs between clearing the flag and pushing, so the world has taken up the change
    // before the force arrives.
    Frames(1);
    crate.AddForce({0, 0, 5}, ForceMode::VelocityChange);
    // Fifteen frames are half a second, so a speed of 5 carries the crate about 2.5 along z, while
    // gravity takes it down by about 1.4 from 5. Both limits below leave some room.
    Frames(15);
    glm::vec3 at = crate.GetTransform().Position();
    EXPECT_LT(at.y, 4.0f) << "falls once dynamic";
    EXPECT_GT(at.z, 2.0f) << "pushed once dynamic";
}

TEST_F(PhysicsTest, ForceModesChangeVelocityByMassAndStep) {
    struct Case {
        ForceMode mode;
        float expectedSpeed;  // along x, after one step, for mass 2 and 4 units
    };
    // With 4 units on mass 2 and a step of 0.02, the speeds are 0.04, 0.08, 2 and 4. Force and
    // Impulse divide by the mass, Force and Acceleration multiply by the step.
    const Case cases[] = {
        {ForceMode::Force, 4.0f / 2.0f * PhysicsWorld::kFixedStep},
        {ForceMode::Acceleration, 4.0f * PhysicsWorld::kFixedStep},
        {ForceMode::Impulse, 4.0f / 2.0f},
        {ForceMode::VelocityChange, 4.0f},
    };
    float z = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Bodies from earlier cases stay in the world, so each new one is placed 10 further along
        // z to keep them from touching.
        Rigidbody& body = FloatingBody({0, 0, z += 10.0f});
        body.mass = 2.0f;
        // Step is called directly because a frame does not hold a whole number of steps: 30 frames
        // make 50. Here exactly one step must follow the force.
        world.Step();
        body.AddForce({4, 0, 0}, c.mode);
        world.Step();
        EXPECT_NEAR(body.Velocity().x, c.expectedSpeed, 1e-4f);
        // No force is added before this step. An unchanged speed shows that the earlier one was
        // cleared after use.
        world.Step();
        EXPECT_NEAR(body.Velocity().x, c.expectedSpeed, 1e-4f) << "a force lasts one step";
    }
}

TEST_F(PhysicsTest, TorqueAndDragTurnAndSlowBodies) {
    Rigidbody& wheel = FloatingBody({0, 0, 0});
    // Turned off so that damping cannot take anything from the spin before it is compared with 3.
    wheel.angularDrag = 0.0f;
    world.Step();
    wheel.AddTorque({0, 3, 0}, ForceMode::VelocityChange);
    world.Step();
    EXPECT_NEAR(wheel.AngularVelocity().y, 3.0f, 1e-4f);

    Rigidbody& sled = FloatingBody({10, 0, 0});
    sled.drag = 5.0f;
    sled.SetVelocity({1, 0, 0});
    world.Step();
    // Drag removes its share of the speed once per step: 1 - 5 x 0.02 = 0.9.
    EXPECT_NEAR(sled.Velocity().x, 1.0f - 5.0f * PhysicsWorld::kFixedStep, 1e-4f);
}

TEST_F(PhysicsTest, ExplosionPushesBodiesAwayFromItsCentreAndUpward) {
    const glm::vec3 centre(0, 0, 0);
    // Four bodies around the centre at the same distance of 2 check the direction on both axes and
    // both signs. The impulse is compared directly with a speed, which relies on a default mass of
    // 1.
    std::vector<Rigidbody*> near = {&FloatingBody({2, 0, 0}), &FloatingBody({-2, 0, 0}),
                                    &FloatingBody({0, 0, 2}), &FloatingBody({0, 0, -2})};
    Rigidbody& far = FloatingBody({4, 0, 0});
    Rigidbody& outside = FloatingBody({6, 0, 0});
    world.Step();
    // The arguments are strength 10, the centre, radius 5, an upward shift of 1 and the mode. No
    // step follows before the velocities are read, so an impulse must show at once.
    for (Rigidbody* body : near)
        body->AddExplosionForce(10.0f, centre, 5.0f, 1.0f, ForceMode::Impulse);
    far.AddExplosionForce(10.0f, centre, 5.0f, 1.0f, ForceMode::Impulse);
    outside.AddExplosionForce(10.0f, centre, 5.0f, 1.0f, ForceMode::Impulse);

    for (Rigidbody* body : near) {
        glm::vec3 away = body->GetTransform().Position() - centre;
        glm::vec3 v = body->Velocity();
        EXPECT_GT(glm::dot(glm::vec3(v.x, 0, v.z), away), 0.0f) << "away from the centre";
        EXPECT_GT(v.y, 0.0f) << "and upwards";
        // The strength depends on the true distance to the centre: 10 x (1 - 2/5) = 6. The upward
        // shift tilts the push but must not change its size.
        EXPECT_NEAR(glm::length(v), 10.0f * (1.0f - 2.0f / 5.0f), 1e-3f) << "falls off linearly";
    }
    EXPECT_NEAR(glm::length(far.Velocity()), 10.0f * (1.0f - 4.0f / 5.0f), 1e-3f);
    EXPECT_EQ(outside.Velocity(), glm::vec3(0.0f)) << "beyond the radius";

    Frames(10);
    EXPECT_GT(near[0]->GetTransform().Position().x, 2.5f);
    EXPECT_GT(near[0]->GetTransform().Position().y, 0.5f);
}

TEST_F(PhysicsTest, SleepingBodyStaysUntilWoken) {
    Rigidbody& rock = Ball("Rock", {0, 5, 0});
    // The rock is already falling when it is put to sleep, so Sleep has to clear its velocity as
    // well as hold its position.
    Frames(1);
    rock.Sleep();
    EXPECT_TRUE(rock.IsSleeping());
    const float height = Height(rock);
    Frames(10);
    EXPECT_EQ(Height(rock), height);
    EXPECT_EQ(rock.Velocity(), glm::vec3(0.0f));
    // Adding a force is what wakes the body. The impulse points up, at about 1 unit of speed, but
    // over the next second gravity wins and the rock ends lower than it slept.
    rock.AddForce({0, 1, 0}, ForceMode::Impulse);
    EXPECT_FALSE(rock.IsSleeping());
    Frames(30);
    EXPECT_LT(Height(rock), height);
}

// --- Time -------------------------------------------------------------------------------------

TEST_F(PhysicsTest, StepsFollowScaledTimeAndNothingMovesAtScaleZero) {
    Rigidbody& ball = Ball("Ball", {0, 10, 0});
    Frames(30);
    EXPECT_EQ(world.StepCount(), 50) << "one second is fifty fixed steps";
    float height = Height(ball);
    glm::vec3 velocity = ball.Velocity();

    // Frames go on at scale zero, but no scaled time builds up and so no step runs. Height and
    // velocity must match exactly, and the velocity has to be kept for when time resumes.
    engine->time.SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(world.StepCount(), 50);
    EXPECT_EQ(Height(ball), height);
    EXPECT_EQ(ball.Velocity(), velocity);

    engine->time.SetTimeScale(0.5f);
    // Thirty frames at half speed are half a second of scaled time, which is 25 more steps: 50 +
    // 25 = 75.
    Frames(30);
    EXPECT_EQ(world.StepCount(), 75);
    EXPECT_LT(Height(ball), height);
}

// --- Lifetime -----------------------------------------------------------------------------------

TEST_F(PhysicsTest, SceneReplaceLeavesNoBodiesOrCollidersBehind) {
    // Counts are taken first and later ones compared with them, so the test does not depend on the
    // world starting empty.
    const int bodies = world.BodyCount();
    const int colliders = world.ColliderCount();
    const int simulated = world.SimulatedObjectCount();
    engine->scenes.Register(0, "Mine", [this](Engine&) {
        Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
        // Spheres of radius 0.5 stacked 1 apart just touch, so the scene is replaced while
        // contacts between bodies are likely to exist.
        for (int i = 0; i < 8; ++i) Ball("Debris " + std::to_string(i), {0, 1.0f + i, 0});
        SceneObject& parked = engine->CreateObject("Parked");
        parked.AddComponent<BoxCollider>();
        parked.AddComponent<Rigidbody>();
        // Switched off after its parts were added, so they have to be withdrawn again. If they
        // still counted, the totals below would be 9 bodies and 10 colliders instead of 8 and 9.
        parked.SetActive(false);
    });
    engine->scenes.Register(1, "Empty", [](Engine&) {});

    // The second round loads the same scene again, so anything left over from the first would show
    // up in its counts.
    for (int round = 0; round < 2; ++round) {
        engine->scenes.LoadNow(0);
        Frames(20);
        EXPECT_EQ(world.BodyCount(), bodies + 8);
        EXPECT_EQ(world.ColliderCount(), colliders + 9);
        EXPECT_EQ(world.SimulatedObjectCount(), simulated + 9);

        engine->scenes.LoadScene(1);
        // The scene change is given two frames to finish, including the removal of the old
        // objects, before the counts are read.
        Frames(2);
        EXPECT_EQ(world.BodyCount(), bodies);
        EXPECT_EQ(world.ColliderCount(), colliders);
        EXPECT_EQ(world.SimulatedObjectCount(), simulated);
    }
}

TEST_F(PhysicsTest, DestroyedAndDisabledPartsLeaveTheWorld) {
    Rigidbody& ball = Ball("Ball", {0, 3, 0});
    Frames(1);
    EXPECT_EQ(world.SimulatedObjectCount(), 1);
    // Only the Rigidbody is disabled. Its collider stays behind as a static one, so the body count
    // falls to 0 while one simulated object remains, and gravity no longer moves it.
    ball.SetEnabled(false);
    Frames(1);
    EXPECT_EQ(world.BodyCount(), 0);
    EXPECT_EQ(world.SimulatedObjectCount(), 1) << "the sphere stays as a static collider";
    float height = Height(ball);
    Frames(10);
    EXPECT_EQ(Height(ball), height);

    engine->Destroy(ball.GetGameObject());
    Frames(1);
    EXPECT_EQ(world.ColliderCount(), 0);
    EXPECT_EQ(world.SimulatedObjectCount(), 0);
}

}  // namespace
}  // namespace gk::test
