#pragma once
// A rigid body: moves its object by forces, gravity and contacts. The colliders on the same
// object and on children without a body of their own make up its shape. A kinematic body is moved
// by its transform only (it pushes others, forces do nothing to it); a dynamic body writes its pose
// into the transform after every step, and a transform set from outside moves the body there (a
// teleport).
//
// mass, drag, angularDrag, useGravity and isKinematic are read at every step. Drag slows the
// body by drag x velocity per second (1 - drag x dt per step, never below zero).

#include <memory>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;

namespace gk {

class Collider;
class PhysicsWorld;

enum class ForceMode {
    Force,           // mass x distance / time², applied over the next step
    Impulse,         // mass x distance / time, at once
    Acceleration,    // distance / time², applied over the next step whatever the mass
    VelocityChange,  // distance / time, at once whatever the mass
};

class Rigidbody : public Component {
public:
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;

    Rigidbody();
    ~Rigidbody() override;
    void OnEnable() override;
    void OnDisable() override;

    // World space, metres per second and radians per second.
    [[nodiscard]] glm::vec3 Velocity() const;
    void SetVelocity(glm::vec3 value);
    [[nodiscard]] glm::vec3 AngularVelocity() const;
    void SetAngularVelocity(glm::vec3 value);

    // Forces do nothing to a kinematic body or one that is not live.
    void AddForce(glm::vec3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(glm::vec3 torque, ForceMode mode = ForceMode::Force);
    // Pushes the body away from position, with the force falling off linearly from full at the
    // centre to nothing at radius (a radius of 0 or less reaches everywhere at full force). The
    // direction is taken as if the explosion were upwardsModifier below its position, which
    // throws bodies upwards.
    void AddExplosionForce(float explosionForce, glm::vec3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0.0f, ForceMode mode = ForceMode::Force);

    // A sleeping body is not simulated until something wakes it (a force, a contact, WakeUp).
    void Sleep();
    void WakeUp();
    [[nodiscard]] bool IsSleeping() const;

    // The colliders making up the body's shape: its own and those of children without a body.
    [[nodiscard]] const std::vector<Collider*>& Colliders() const { return attached; }

private:
    friend class PhysicsWorld;
    friend class Collider;

    PhysicsWorld* world = nullptr;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btCollisionShape> placeholder;  // the shape of a body with no colliders
    std::vector<Collider*> attached;
    bool shapeDirty = true;
    bool inWorld = false;
    bool builtKinematic = false;
    bool builtGravity = true;
    bool builtEmpty = true;
    float builtMass = -1.0f;
    glm::vec3 builtScale{1.0f};
    glm::vec3 writtenPosition{0.0f};
    glm::quat writtenRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool posed = false;
    glm::vec3 velocity{0.0f};         // kept while there is no body
    glm::vec3 angularVelocity{0.0f};  // kept while there is no body
};

}  // namespace gk
