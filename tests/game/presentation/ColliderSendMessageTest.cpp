// The collider that reports its first contact upwards, with real physics in a headless scene.
// (Apart from the other motion tests: the physics and the camera each have a Ray of their own.)
#include <memory>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/PhysicsWorld.h"
#include "game/presentation/ColliderSendMessage.h"
#include "tests/engine/core/EngineFixture.h"

namespace gk::test {
namespace {

// Counts the named message on its object.
class HitCounter : public Component {
public:
    bool ReceiveMessage(std::string_view message) override {
        if (message != "OnBlockHit") return false;
        ++hits;
        return true;
    }
    int hits = 0;
};

class ColliderSendMessageTest : public ::testing::Test {
protected:
    std::unique_ptr<Engine> engine = MakeEngine(0.25);
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine->RunFrame();
    }
    PhysicsWorld world{*engine};
};

TEST_F(ColliderSendMessageTest,
       TheFirstContactSendsTheMessageUpwardsOnceAndSwitchesTheColliderOff) {
    struct Case {
        bool deactivateOnHit;
    };
    for (const Case& c : std::vector<Case>{{false}, {true}}) {
        SCOPED_TRACE(c.deactivateOnHit);
        SceneObject& parent = engine->CreateObject("rock");
        auto& parentCounter = parent.AddComponent<HitCounter>();
        SceneObject& block = engine->CreateObject("block", &parent.GetTransform());
        block.GetTransform().SetPosition({c.deactivateOnHit ? 10.0f : 0.0f, 0.0f, 0.0f});
        auto& blockCollider = block.AddComponent<BoxCollider>();
        auto& ownCounter = block.AddComponent<HitCounter>();
        auto& sender = block.AddComponent<ColliderSendMessage>();
        sender.callMethodName = "OnBlockHit";
        sender.deactivateOnHit = c.deactivateOnHit;

        SceneObject& ball = engine->CreateObject("ball");
        ball.GetTransform().SetPosition(block.GetTransform().Position() + glm::vec3(0, 0.9f, 0));
        ball.AddComponent<SphereCollider>().radius = 0.5f;
        auto& body = ball.AddComponent<Rigidbody>();
        body.useGravity = false;
        Frames(2);
        EXPECT_EQ(ownCounter.hits, 1);
        EXPECT_EQ(parentCounter.hits, 1);
        EXPECT_FALSE(sender.isActive);
        EXPECT_EQ(blockCollider.IsEnabled(), !c.deactivateOnHit);
        // Apart, then touching again: a new contact, and no second message.
        ball.GetTransform().SetPosition(block.GetTransform().Position() + glm::vec3(0, 5, 0));
        Frames(2);
        ball.GetTransform().SetPosition(block.GetTransform().Position() + glm::vec3(0, 0.9f, 0));
        Frames(2);
        EXPECT_EQ(ownCounter.hits, 1);
        EXPECT_EQ(parentCounter.hits, 1);
        engine->Destroy(ball);
        Frames(1);
    }
}

}  // namespace
}  // namespace gk::test
