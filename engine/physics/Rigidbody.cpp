/*
 * Carries a game component's calls to its Bullet body, in world space. Enabling registers the
 * component with the engine's PhysicsWorld, a friend class that shares its private state.
 * Velocities are also stored in plain members, which answer while there is no Bullet body; forces
 * given in that time are dropped. Pushes and velocity changes skip a kinematic body and otherwise
 * wake it, since Bullet does not move a sleeping one.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

namespace gk {

using bullet::ToBt;
using bullet::ToGlm;

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
    // The world lists its bodies by plain pointer, so one destroyed while still registered would
    // leave a dangling entry.
    if (world) world->Unregister(*this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* found = GetEngine().GetSystem<PhysicsWorld>()) found->Register(*this);
}

void Rigidbody::OnDisable() {
    if (world) world->Unregister(*this);
}

glm::vec3 Rigidbody::Velocity() const {
    return body ? ToGlm(body->getLinearVelocity()) : velocity;
}

void Rigidbody::SetVelocity(glm::vec3 value) {
    // Stored before the check, so a value set while there is no Bullet body is kept.
    velocity = value;
    if (!body || isKinematic) return;
    body->setLinearVelocity(ToBt(value));
    body->activate(true);
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return body ? ToGlm(body->getAngularVelocity()) : angularVelocity;
}

void Rigidbody::SetAngularVelocity(glm::vec3 value) {
    angularVelocity = value;
    if (!body || isKinematic) return;
    body->setAngularVelocity(ToBt(value));
    body->activate(true);
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (!body || isKinematic) return;
    // The floor keeps the factor positive for a mass of zero or less. With mass 2, an acceleration
    // of 3 goes in as a force of 6.
    float m = std::max(mass, PhysicsWorld::kMinimumMass);
    switch (mode) {
        case ForceMode::Force:
            body->applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            body->applyCentralForce(ToBt(force * m));
            break;
        case ForceMode::Impulse:
            body->applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            // Added straight to the velocity, so mass plays no part.
            body->setLinearVelocity(body->getLinearVelocity() + ToBt(force));
            break;
    }
    body->activate(true);
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    if (!body || isKinematic) return;
    btVector3 t = ToBt(torque);
    switch (mode) {
        case ForceMode::Force:
            body->applyTorque(t);
            break;
        case ForceMode::Impulse:
            body->applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration: {
            // Torque that gives this angular acceleration: the inertia tensor times it.
            btMatrix3x3 inertia = body->getInvInertiaTensorWorld().inverse();
            body->applyTorque(inertia * t);
            break;
        }
        case ForceMode::VelocityChange:
            body->setAngularVelocity(body->getAngularVelocity() + t);
            break;
    }
    body->activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, glm::vec3 explosionPosition,
                                  float explosionRadius, float upwardsModifier, ForceMode mode) {
    if (!body || isKinematic) return;
    glm::vec3 at = ToGlm(body->getCenterOfMassPosition());
    float distance = glm::length(at - explosionPosition);
    float falloff = 1.0f;
    if (explosionRadius > 0.0f) {
        if (distance >= explosionRadius) return;
        // At distance 4 with radius 10 the factor is 0.6.
        falloff = 1.0f - distance / explosionRadius;
    }
    // The lowered origin bends the direction only; the falloff above uses the true distance.
    glm::vec3 from = explosionPosition - glm::vec3(0.0f, upwardsModifier, 0.0f);
    glm::vec3 direction = at - from;
    float length = glm::length(direction);
    // A body right at the origin has no direction, so it goes straight up instead of dividing by
    // zero.
    direction = length > 1e-6f ? direction / length : glm::vec3(0.0f, 1.0f, 0.0f);
    AddForce(direction * (explosionForce * falloff), mode);
}

void Rigidbody::Sleep() {
    if (!body) return;
    // Cleared first, or the body would carry on at its old speed when woken.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    if (!isKinematic) body->forceActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (!body || isKinematic) return;
    body->forceActivationState(ACTIVE_TAG);
    // Time already spent at rest would otherwise count towards falling asleep again.
    body->setDeactivationTime(0);
}

bool Rigidbody::IsSleeping() const {
    return body && !isKinematic && !body->isActive();
}

}  // namespace gk
