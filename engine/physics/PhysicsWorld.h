#pragma once
// The physics of one engine, on Bullet. It steps at a fixed 0.02 s of scaled game time inside
// the frame's physics step (so nothing moves at time scale 0), keeps bodies and colliders in step
// with their transforms, answers ray casts and reports new contacts.
//
// Contacts: once per new pair of touching objects, "OnCollisionEnter" (or "OnTriggerEnter" when
// either side is a trigger) goes by message to the components of both objects, components that
// implement CollisionListener get the details, and so do the world's contact listeners. A pair
// is new again after it has been apart for a step.
//
// Make one PhysicsWorld per engine, after the engine and destroyed before it. Colliders and
// bodies join the world when they are enabled and leave it when disabled or destroyed.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/math/Ray.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

class btCollisionObject;

namespace gk {

// Every layer but the one ray casts skip by default.
constexpr int kIgnoreRaycastLayer = 2;
constexpr uint32_t kAllLayers = 0xffffffffu;
constexpr uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);

[[nodiscard]] constexpr uint32_t LayerMask(int layer) {
    return 1u << layer;
}

struct RaycastHit {
    SceneObject* object = nullptr;
    Collider* collider = nullptr;    // null when the hit is a body's shape made of several
    Rigidbody* rigidbody = nullptr;  // the body hit, if any
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
};

// One new contact, as seen from one side.
struct Collision {
    Handle<SceneObject> other;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // pointing from the other object towards this one
    bool trigger = false;
};

// A new touching pair, for the world's listeners.
struct ContactPair {
    Handle<SceneObject> a;
    Handle<SceneObject> b;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // pointing from b towards a
    bool trigger = false;
};

// A component that wants the details of its object's new contacts.
class CollisionListener {
public:
    virtual ~CollisionListener() = default;
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void OnTriggerEnter(const Collision& collision) { (void)collision; }
};

class PhysicsWorld : public EngineSystem {
public:
    static constexpr float kFixedStep = 0.02f;
    static constexpr float kMaxRayDistance = 10000.0f;
    static constexpr float kMinimumMass = 1e-4f;

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    void OnPhysicsStep() override;
    // Runs one fixed step now, whatever the clock says.
    void Step();

    [[nodiscard]] glm::vec3 Gravity() const { return gravity; }
    void SetGravity(glm::vec3 value);

    // The nearest hit among active, enabled, non-trigger colliders on layers in layerMask.
    std::optional<RaycastHit> Raycast(glm::vec3 origin, glm::vec3 direction,
                                      float maxDistance = kMaxRayDistance,
                                      uint32_t layerMask = kDefaultRaycastLayers);
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kMaxRayDistance,
                                      uint32_t layerMask = kDefaultRaycastLayers);

    using ContactCallback = std::function<void(const ContactPair&)>;
    int AddContactListener(ContactCallback callback);
    void RemoveContactListener(int id);

    // Live counts, for leak checks: bodies and colliders in the world, and Bullet's own objects.
    [[nodiscard]] int BodyCount() const { return static_cast<int>(bodies.size()); }
    [[nodiscard]] int ColliderCount() const { return static_cast<int>(colliders.size()); }
    [[nodiscard]] int SimulatedObjectCount() const;
    [[nodiscard]] int StepCount() const { return steps; }

private:
    friend class Collider;
    friend class Rigidbody;
    struct Bullet;

    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    // Brings Bullet up to date with the components: shapes, attachments, flags, poses.
    void Sync();
    void SyncCollider(Collider& collider, bool resolve);
    void SyncBody(Rigidbody& body);
    [[nodiscard]] Rigidbody* BodyAbove(const Collider& collider) const;
    // Where a collider sits in its body's space (scale included).
    [[nodiscard]] static glm::mat4 RelativePose(const Rigidbody& body, const Collider& collider);
    void Detach(Collider& collider);
    void Attach(Collider& collider, Rigidbody* body);
    void RebuildBody(Rigidbody& body);
    void RemoveFromWorld(Rigidbody& body);
    void ApplyDrag(float dt);
    void WriteBack();
    void CollectContacts();
    void Forget(const btCollisionObject* object);
    [[nodiscard]] bool Accepts(const btCollisionObject* object, uint32_t layerMask) const;
    [[nodiscard]] static SceneObject* OwnerOf(const btCollisionObject* object);

    Engine& engine;
    std::unique_ptr<Bullet> bullet;
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::set<std::pair<const btCollisionObject*, const btCollisionObject*>> touching;
    std::vector<ContactPair> newContacts;
    std::vector<std::pair<int, ContactCallback>> listeners;
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    double accumulator = 0.0;
    int nextListener = 1;
    bool membershipChanged = false;  // bodies came or went since the last sync
    int steps = 0;
};

}  // namespace gk
