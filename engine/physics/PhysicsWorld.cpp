/*
 * Steps a Bullet world at a fixed rate and keeps it matched to the scene's colliders and
 * rigidbodies. Registering a component only records it or prepares its Bullet body; shapes are
 * built and objects join the world in a sync, which runs before every step and every ray cast and
 * compares current fields with the values used at the last build. A step then applies drag,
 * advances Bullet, copies poses back to the transforms and reports new contacts. Colliders are
 * synced before bodies, because attaching or detaching one marks its body for the rebuild that
 * follows in the same pass.
 */
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"

namespace gk {

using bullet::ToBt;
using bullet::ToGlm;

namespace {

// Manifold points closer than this (metres, negative is overlap) count as touching.
constexpr btScalar kTouchDistance = 0.01f;

// A layer outside 0 to 31 is on no mask, which also keeps the shift within the width of the mask.
// Layer 3 with mask 8 passes, since 8 >> 3 is 1.
bool OnMask(const SceneObject& object, uint32_t layerMask) {
    return object.layer >= 0 && object.layer < 32 && ((layerMask >> object.layer) & 1u) != 0;
}

}  // namespace

// The order of the members matters: the world holds pointers to the four above it, so it must be
// built last and destroyed first.
struct PhysicsWorld::Bullet {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};
};

PhysicsWorld::PhysicsWorld(Engine& owner) : engine(owner), bullet(std::make_unique<Bullet>()) {
    bullet->world.setGravity(ToBt(gravity));
    engine.AddSystem(*this);
    // Colliders and bodies already live join now.
    for (const auto& object : engine.scene.Objects()) {
        for (const auto& component : object->Components()) {
            // Disabled components are passed over. The order of the rest does not matter, because
            // bodies are looked up in the first sync.
            if (!component->IsActiveAndEnabled()) continue;
            if (auto* collider = dynamic_cast<Collider*>(component.get())) Register(*collider);
            if (auto* body = dynamic_cast<Rigidbody*>(component.get())) Register(*body);
        }
    }
}

// Everything leaves while the Bullet world still exists, as leaving means being removed from it.
// The loops run over copies because Unregister erases from the lists themselves.
PhysicsWorld::~PhysicsWorld() {
    for (Collider* collider : std::vector<Collider*>(colliders)) Unregister(*collider);
    for (Rigidbody* body : std::vector<Rigidbody*>(bodies)) Unregister(*body);
    engine.RemoveSystem(*this);
}

// The stored value is also what RebuildBody gives to a body that joins later. Bodies with
// useGravity off have their own gravity held at zero.
void PhysicsWorld::SetGravity(glm::vec3 value) {
    gravity = value;
    bullet->world.setGravity(ToBt(value));
    for (Rigidbody* body : bodies) {
        if (body->body && !body->useGravity) body->body->setGravity(btVector3(0, 0, 0));
    }
}

// A body counts once however many colliders it has, and a newly registered component counts only
// after the next sync.
int PhysicsWorld::SimulatedObjectCount() const {
    return bullet->world.getNumCollisionObjects();
}

// Returns the id that RemoveContactListener takes. Ids count upwards, so a removed listener's id
// is not handed out again.
int PhysicsWorld::AddContactListener(ContactCallback callback) {
    listeners.emplace_back(nextListener, std::move(callback));
    return nextListener++;
}

void PhysicsWorld::RemoveContactListener(int id) {
    std::erase_if(listeners, [id](const auto& entry) { return entry.first == id; });
}

// --- Membership ---------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& collider) {
    if (collider.world) return;
    // No need to set membershipChanged here: a collider without a shape looks up its body in
    // SyncCollider anyway.
    collider.world = this;
    colliders.push_back(&collider);
}

void PhysicsWorld::Unregister(Collider& collider) {
    if (collider.world != this) return;
    // Detach comes first, while the shape is still alive, because a compound or a standalone
    // object may point to it. The storage goes after the shape, which may point into it.
    Detach(collider);
    collider.shape.reset();
    collider.shapeStorage.reset();
    std::erase(colliders, &collider);
    collider.world = nullptr;
}

void PhysicsWorld::Register(Rigidbody& body) {
    if (body.world) return;
    body.world = this;
    bodies.push_back(&body);
    // Colliders already registered may belong to this body now, so the next sync looks up the body
    // of every one.
    membershipChanged = true;
    // Stands in as the shape whenever the body has no colliders, so that Bullet has a shape to
    // hold and an inertia to turn it by.
    body.placeholder = std::make_unique<btSphereShape>(0.05f);
    body.compound = std::make_unique<btCompoundShape>();
    float mass = std::max(body.mass, kMinimumMass);
    btVector3 inertia(0, 0, 0);
    body.placeholder->calculateLocalInertia(mass, inertia);
    // No motion state is given: SyncBody writes poses straight into the body and WriteBack reads
    // them from it.
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, body.placeholder.get(), inertia);
    body.body = std::make_unique<btRigidBody>(info);
    body.body->setUserPointer(&body);
    // The index tells OwnerOf, Accepts and the ray callback which type the user pointer must be
    // cast to.
    body.body->setUserIndex(bullet::kBody);
    // Bullet's own damping stays off because ApplyDrag does that work.
    body.body->setDamping(0, 0);
    body.body->setLinearVelocity(ToBt(body.velocity));
    body.body->setAngularVelocity(ToBt(body.angularVelocity));
    body.shapeDirty = true;
    // Not being in the world forces a rebuild at the next sync, and not being posed makes its
    // first pose count as a teleport.
    body.inWorld = false;
    body.posed = false;
    body.builtMass = -1.0f;
}

void PhysicsWorld::Unregister(Rigidbody& body) {
    if (body.world != this) return;
    // Runs over a copy, because Detach erases from the attached list.
    for (Collider* collider : std::vector<Collider*>(body.attached)) Detach(*collider);
    if (body.body) {
        // The velocities are kept in the component, and Register puts them back if the body joins
        // again.
        body.velocity = ToGlm(body.body->getLinearVelocity());
        body.angularVelocity = ToGlm(body.body->getAngularVelocity());
        RemoveFromWorld(body);
        Forget(body.body.get());
    }
    // The Bullet body is freed before the shapes it may point to.
    body.body.reset();
    body.compound.reset();
    body.placeholder.reset();
    std::erase(bodies, &body);
    body.world = nullptr;
    // The colliders just released must look for another body above them, or become static if there
    // is none.
    membershipChanged = true;
}

// Undoes Attach in either form, and does nothing for a collider that is neither part of a body nor
// standalone. The collider keeps its shape, so SyncCollider can attach the same one elsewhere.
void PhysicsWorld::Detach(Collider& collider) {
    if (Rigidbody* body = collider.body) {
        std::erase(body->attached, &collider);
        // Out of the world until its next rebuild, so Bullet never holds the shape once freed.
        RemoveFromWorld(*body);
        if (body->compound && collider.shape) {
            body->compound->removeChildShape(collider.shape.get());
        }
        // The body may have been using this collider's shape directly, so it falls back to the
        // placeholder until RebuildBody picks a shape again.
        body->body->setCollisionShape(body->placeholder.get());
        body->shapeDirty = true;
        collider.body = nullptr;
    }
    if (collider.standalone) {
        // The object is about to be freed, so its touching pairs go too. A static collider that is
        // rebuilt while touched therefore reports an enter again.
        Forget(collider.standalone.get());
        bullet->world.removeCollisionObject(collider.standalone.get());
        collider.standalone.reset();
    }
}

// With a body, this only records the membership; SyncBody builds the shape into the body later in
// the same sync. Without one, the collider gets a static object of its own, which needs the shape
// to exist already.
void PhysicsWorld::Attach(Collider& collider, Rigidbody* body) {
    if (body) {
        body->attached.push_back(&collider);
        body->shapeDirty = true;
        collider.body = body;
        return;
    }
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(collider.shape.get());
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider.isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    object->setCollisionFlags(flags);
    object->setUserPointer(&collider);
    object->setUserIndex(bullet::kCollider);
    collider.standalone = std::move(object);
    // Makes SyncCollider set the scale and pose right after this, even if the transform has not
    // changed.
    collider.posed = false;
    // Static objects sit in the static group and leave that group out of their mask, so two of
    // them never form a pair.
    bullet->world.addCollisionObject(
        collider.standalone.get(), btBroadphaseProxy::StaticFilter,
        btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
}

// --- Keeping Bullet in step ---------------------------------------------------------------------

void PhysicsWorld::Sync() {
    bool resolve = membershipChanged;
    membershipChanged = false;
    for (size_t i = 0; i < colliders.size(); ++i) SyncCollider(*colliders[i], resolve);
    for (size_t i = 0; i < bodies.size(); ++i) SyncBody(*bodies[i]);
}

// Works in three stages: find the body the collider should belong to, rebuild or attach it again
// where something differs, then pose it if it stands alone.
void PhysicsWorld::SyncCollider(Collider& collider, bool resolve) {
    // Which body the collider belongs to changes only when bodies come or go, or when it
    // becomes or stops being a trigger; looking it up is the dear part of a sync.
    Rigidbody* want = collider.body;
    if (resolve || !collider.shape || collider.isTrigger != collider.builtTrigger) {
        want = nullptr;
        if (!collider.isTrigger && !collider.StaticOnly()) want = BodyAbove(collider);
    }
    Collider::ShapeParams params = collider.Params();
    bool rebuild = !collider.shape || params != collider.builtParams ||
                   collider.center != collider.builtCenter ||
                   collider.isTrigger != collider.builtTrigger;
    // The last condition catches a collider whose body has left: it has neither a body nor an
    // object of its own, though none of its fields changed.
    if (rebuild || want != collider.body || (!want && !collider.standalone)) {
        // The old shape must be out of Bullet before the assignment below frees it.
        Detach(collider);
        if (rebuild) {
            collider.shape = collider.MakeShape(collider.shapeStorage);
            collider.builtParams = params;
            collider.builtCenter = collider.center;
            collider.builtTrigger = collider.isTrigger;
        }
        Attach(collider, want);
    }
    // A collider that is part of a body has no pose of its own here; SyncBody checks whether it
    // moved within the body.
    if (!collider.standalone) return;

    const Transform& transform = collider.GetTransform();
    const glm::mat4& world = transform.LocalToWorld();
    if (collider.posed && world == collider.posedMatrix) return;
    glm::vec3 position = transform.Position();
    glm::quat rotation = transform.Rotation();
    // A negative scale counts by its size only, so the shape is not mirrored.
    glm::vec3 scale = glm::abs(transform.LossyScale());
    if (!collider.posed || scale != collider.posedScale)
        collider.shape->setLocalScaling(ToBt(scale));
    // The centre is scaled first and then turned. With centre (1, 0, 0), scale 2 and a quarter
    // turn about z, the shape sits at (0, 2, 0) from the object's position.
    btTransform pose(ToBt(rotation), ToBt(position + rotation * (collider.center * scale)));
    collider.standalone->setWorldTransform(pose);
    // Refreshes the broadphase box at once, so that a ray cast with no step in between finds the
    // collider in its new place.
    bullet->world.updateSingleAabb(collider.standalone.get());
    collider.posedMatrix = world;
    collider.posedScale = scale;
    collider.posed = true;
}

Rigidbody* PhysicsWorld::BodyAbove(const Collider& collider) const {
    // The collider's own body, or else the nearest one above it: a body's children that have
    // none of their own are part of it.
    for (const Transform* at = &collider.GetTransform(); at; at = at->GetParent()) {
        for (Rigidbody* body : at->GetGameObject().GetComponents<Rigidbody>()) {
            // Bodies not registered with this world are passed over, and the search goes on
            // upwards.
            if (body->world == this) return body;
        }
    }
    return nullptr;
}

glm::mat4 PhysicsWorld::RelativePose(const Rigidbody& body, const Collider& collider) {
    // Gives the exact identity, with no rounding from multiplying a matrix by its inverse.
    if (&collider.GetGameObject() == &body.GetGameObject()) return glm::mat4(1.0f);
    return body.GetTransform().WorldToLocal() * collider.GetTransform().LocalToWorld();
}

void PhysicsWorld::SyncBody(Rigidbody& body) {
    const Transform& transform = body.GetTransform();
    // A child collider moved, turned or scaled under the body: its place in the shape changes.
    for (const Collider* part : body.attached) {
        if (&part->GetGameObject() == &body.GetGameObject()) continue;
        glm::mat4 relative = RelativePose(body, *part);
        for (int column = 0; column < 4 && !body.shapeDirty; ++column) {
            // The comparison is with the pose at the last rebuild, not at the last sync, so slow
            // drift adds up until it passes the limit. A shift of 0.001 rebuilds the shape; one of
            // 0.00005 does not yet.
            glm::vec4 difference = glm::abs(relative[column] - part->attachedPose[column]);
            if (glm::max(glm::max(difference.x, difference.y),
                         glm::max(difference.z, difference.w)) > 1e-4f) {
                body.shapeDirty = true;
            }
        }
    }
    // Limited in the same way as in RebuildBody, so that it compares equal to builtMass when
    // nothing changed.
    float mass = std::max(body.mass, kMinimumMass);
    glm::vec3 scale = glm::abs(transform.LossyScale());
    if (body.shapeDirty || !body.inWorld || body.isKinematic != body.builtKinematic ||
        mass != body.builtMass || scale != body.builtScale ||
        body.useGravity != body.builtGravity || body.attached.empty() != body.builtEmpty) {
        RebuildBody(body);
    }

    glm::vec3 position = transform.Position();
    glm::quat rotation = transform.Rotation();
    // WriteBack stores the pose it wrote, so a difference here means that something other than the
    // simulation moved the transform.
    if (body.posed && position == body.writtenPosition && rotation == body.writtenRotation) return;
    btTransform pose(ToBt(rotation), ToBt(position));
    body.body->setWorldTransform(pose);
    // A kinematic body that was posed before skips this: Bullet works out its velocity from the
    // old interpolation pose to the new one, and with that velocity it pushes what it meets.
    if (!body.isKinematic || !body.posed) {
        // A teleport: no sweep from the old pose, no made-up velocity.
        body.body->setInterpolationWorldTransform(pose);
        body.body->activate(true);
    }
    bullet->world.updateSingleAabb(body.body.get());
    body.writtenPosition = position;
    body.writtenRotation = rotation;
    body.posed = true;
}

void PhysicsWorld::RemoveFromWorld(Rigidbody& body) {
    if (!body.inWorld) return;
    bullet->world.removeRigidBody(body.body.get());
    body.inWorld = false;
}

void PhysicsWorld::RebuildBody(Rigidbody& body) {
    // The body leaves the world first because adding it again at the end picks its collision group
    // from the new flags.
    RemoveFromWorld(body);
    btRigidBody& rigid = *body.body;
    glm::vec3 scale = glm::abs(body.GetTransform().LossyScale());
    float mass = std::max(body.mass, kMinimumMass);
    bool empty = body.attached.empty();

    auto compound = std::make_unique<btCompoundShape>();
    // Keeps the divisions below finite when the body is scaled to zero on an axis.
    glm::vec3 safeScale = glm::max(scale, glm::vec3(1e-6f));
    for (Collider* collider : body.attached) {
        // The child's pose in the body's unscaled space; the compound's scaling puts the
        // body's scale back on top.
        glm::mat4 relative = RelativePose(body, *collider);
        collider->attachedPose = relative;
        // With a body scale of 2 and a collider world scale of 6 this gives 3, and the compound's
        // scaling of 2 brings it back to 6.
        glm::vec3 partScale = glm::abs(collider->GetTransform().LossyScale()) / safeScale;
        glm::vec3 offset = glm::vec3(relative[3]) * scale / safeScale;
        glm::mat3 basis(relative);
        // Takes the scale out of the axes, since the quaternion must come from a pure rotation. An
        // axis of zero length is left as it is.
        for (int axis = 0; axis < 3; ++axis) {
            float length = glm::length(basis[axis]);
            if (length > 0.0f) basis[axis] /= length;
        }
        glm::quat turn = glm::normalize(glm::quat_cast(basis));
        // A collider on the body's own object gets exact values instead of the results of the
        // divisions above.
        if (&collider->GetGameObject() == &body.GetGameObject()) {
            partScale = glm::vec3(1.0f);
            offset = glm::vec3(0.0f);
            turn = glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        }
        collider->shape->setLocalScaling(ToBt(partScale));
        glm::vec3 at = offset + turn * (collider->center * partScale);
        compound->addChildShape(btTransform(ToBt(turn), ToBt(at)), collider->shape.get());
    }
    // Must follow the loop, because the compound scales the children it holds at the time of the
    // call. A child at x = 1.5 under scale 2 ends up at 3.
    compound->setLocalScaling(ToBt(scale));
    btCollisionShape* shape = empty ? body.placeholder.get() : compound.get();
    if (body.attached.size() == 1 && &body.attached[0]->GetGameObject() == &body.GetGameObject() &&
        body.attached[0]->center == glm::vec3(0.0f)) {
        // One centred collider of its own, the common case: its shape is the body's shape, which
        // spares Bullet the compound's extra pass over every pair.
        shape = body.attached[0]->shape.get();
        shape->setLocalScaling(ToBt(scale));
    }
    // The new shape is set before the old compound is freed by the next assignment, as the body
    // may still point to it.
    rigid.setCollisionShape(shape);
    body.compound = std::move(compound);

    // Both flags are cleared and then set again as needed, so a body that stops being kinematic or
    // empty does not keep them.
    int flags = rigid.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT |
                                              btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (body.isKinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        // Zero mass means that no force or impulse can move the body; only its transform does.
        rigid.setMassProps(0, btVector3(0, 0, 0));
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
        // Keeps the body from falling asleep.
        rigid.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        btVector3 inertia(0, 0, 0);
        // Uses the shape chosen above with its scale already set, so the inertia fits the real
        // size.
        shape->calculateLocalInertia(mass, inertia);
        rigid.setMassProps(mass, inertia);
        // Leaving the kinematic state needs the forced call, because Bullet's ordinary activation
        // does not replace DISABLE_DEACTIVATION.
        if (rigid.getActivationState() == DISABLE_DEACTIVATION || body.builtKinematic) {
            rigid.forceActivationState(ACTIVE_TAG);
        }
        rigid.activate(true);
    }
    if (empty) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Writes back the flags read before setMassProps, which drops the static flag Bullet adds for
    // zero mass; a kinematic body stays kinematic only.
    rigid.setCollisionFlags(flags);
    rigid.updateInertiaTensor();

    int bodyFlags = rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!body.useGravity) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    rigid.setFlags(bodyFlags);
    // The flag only stops the world from handing out its gravity, so a value set earlier has to be
    // cleared by hand.
    if (!body.useGravity) rigid.setGravity(btVector3(0, 0, 0));

    if (empty) {
        // Falls and turns like any body but touches nothing.
        bullet->world.addRigidBody(&rigid, btBroadphaseProxy::DefaultFilter, 0);
    } else {
        bullet->world.addRigidBody(&rigid);
    }
    if (body.useGravity && !body.isKinematic) rigid.setGravity(ToBt(gravity));
    body.inWorld = true;
    // From here on are the values SyncBody compares with; one left out of date would cause a
    // rebuild at every sync.
    body.shapeDirty = false;
    body.builtKinematic = body.isKinematic;
    body.builtMass = mass;
    body.builtScale = scale;
    body.builtGravity = body.useGravity;
    body.builtEmpty = empty;
}

// --- Stepping -----------------------------------------------------------------------------------

void PhysicsWorld::OnPhysicsStep() {
    // A frame may run several steps or none; the remainder waits for the next frame.
    accumulator += static_cast<double>(engine.time.DeltaTime());
    // A step is due once a whole fixed step of scaled time has gathered (with a little slack
    // for rounding, so 0.04 s is two steps and not one).
    while (accumulator + 1e-6 >= kFixedStep) {
        // The slack can let a step run slightly early, so the remainder is kept from going below
        // zero.
        accumulator = std::max(0.0, accumulator - kFixedStep);
        Step();
    }
}

// Poses are written back before contacts are delivered, so listeners see the transforms as they
// are after the step. Anything they change reaches Bullet at the next sync.
void PhysicsWorld::Step() {
    Sync();
    ApplyDrag(kFixedStep);
    // With zero substeps Bullet advances once by exactly the time given and does no accumulating
    // of its own; OnPhysicsStep has already done that.
    bullet->world.stepSimulation(kFixedStep, 0, kFixedStep);
    ++steps;
    WriteBack();
    CollectContacts();

    std::vector<ContactPair> events;
    events.swap(newContacts);
    auto deliver = [](const Handle<SceneObject>& self, const Handle<SceneObject>& other,
                      const ContactPair& pair, glm::vec3 normal) {
        // Looked up again for each delivery, since an earlier listener may have destroyed or
        // deactivated the object.
        SceneObject* object = self.Get();
        if (!object || !object->ActiveInHierarchy()) return;
        Collision collision{other, pair.point, normal, pair.trigger};
        const auto& components = object->Components();
        // The size is read anew on each pass because a handler may add components. An exception
        // from one handler is logged, and the rest still run.
        for (size_t i = 0; i < components.size(); ++i) {
            Component& component = *components[i];
            if (!component.IsActiveAndEnabled()) continue;
            auto* listener = dynamic_cast<CollisionListener*>(&component);
            if (!listener) continue;
            try {
                if (pair.trigger) {
                    listener->OnTriggerEnter(collision);
                } else {
                    listener->OnCollisionEnter(collision);
                }
            } catch (const std::exception& error) {
                Log::Error("Exception in " + TypeName(component) + " on a contact of \"" +
                           object->name + "\": " + error.what());
            }
        }
        object->SendMessage(pair.trigger ? "OnTriggerEnter" : "OnCollisionEnter");
    };
    for (const ContactPair& pair : events) {
        deliver(pair.a, pair.b, pair, pair.normal);
        // Each side gets the normal that points towards itself: a box landing on a floor gets (0,
        // 1, 0) and the floor gets (0, -1, 0).
        deliver(pair.b, pair.a, pair, -pair.normal);
        // Works on a copy so that a callback may add or remove listeners. One added here is first
        // called for the next pair, and one removed still hears of this pair.
        auto current = listeners;
        for (const auto& [id, callback] : current) {
            try {
                callback(pair);
            } catch (const std::exception& error) {
                Log::Error(std::string("Exception in a contact listener: ") + error.what());
            }
        }
    }
}

void PhysicsWorld::ApplyDrag(float dt) {
    for (Rigidbody* body : bodies) {
        if (!body->inWorld || body->isKinematic || !body->body->isActive()) continue;
        // With drag 0.5 and a step of 0.02 the factor is 0.99. Drag of 60 would give -0.2, and the
        // limit at zero makes the body stop instead of reversing.
        float linear = std::max(0.0f, 1.0f - body->drag * dt);
        float angular = std::max(0.0f, 1.0f - body->angularDrag * dt);
        if (linear != 1.0f) body->body->setLinearVelocity(body->body->getLinearVelocity() * linear);
        if (angular != 1.0f) {
            body->body->setAngularVelocity(body->body->getAngularVelocity() * angular);
        }
    }
}

void PhysicsWorld::WriteBack() {
    for (Rigidbody* body : bodies) {
        // Kinematic bodies are led by their transforms, so nothing is copied back for them, and
        // sleeping bodies have not moved.
        if (!body->inWorld || body->isKinematic || !body->body->isActive()) continue;
        const btTransform& pose = body->body->getWorldTransform();
        Transform& transform = body->GetTransform();
        transform.SetPosition(ToGlm(pose.getOrigin()));
        transform.SetRotation(ToGlm(pose.getRotation()));
        // Read back from the transform, not from Bullet's pose: setting a world pose under a
        // parent can round it, and SyncBody's exact comparison would take that for a teleport.
        body->writtenPosition = transform.Position();
        body->writtenRotation = transform.Rotation();
    }
}

void PhysicsWorld::CollectContacts() {
    std::set<std::pair<const btCollisionObject*, const btCollisionObject*>> now;
    btCollisionDispatcher& dispatcher = bullet->dispatcher;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(i);
        if (manifold->getNumContacts() == 0) continue;
        const btCollisionObject* a = manifold->getBody0();
        const btCollisionObject* b = manifold->getBody1();
        // Ordered by address, so the pair has one key whichever body Bullet lists first.
        auto key = a < b ? std::make_pair(a, b) : std::make_pair(b, a);
        // A pair that touched stays together while Bullet keeps any point for it, so a body
        // jittering at rest does not enter again; a new pair must really touch.
        if (touching.count(key)) {
            now.insert(key);
            continue;
        }
        const btManifoldPoint* touch = nullptr;
        for (int j = 0; j < manifold->getNumContacts(); ++j) {
            if (manifold->getContactPoint(j).getDistance() < kTouchDistance) {
                touch = &manifold->getContactPoint(j);
                break;
            }
        }
        // The insert fails when another manifold of the same pair was already counted in this
        // step, so the pair is reported once.
        if (!touch || !now.insert(key).second) continue;
        SceneObject* first = OwnerOf(a);
        SceneObject* second = OwnerOf(b);
        if (!first || !second) continue;
        ContactPair pair;
        pair.a = first;
        pair.b = second;
        pair.point = ToGlm(touch->getPositionWorldOnB());
        // Bullet's normal points from the second body towards the first, which is pair.a.
        pair.normal = ToGlm(touch->m_normalWorldOnB);
        pair.trigger = a->hasContactResponse() == false || b->hasContactResponse() == false;
        newContacts.push_back(pair);
    }
    // Pairs without contact points in this step drop out here, so their next touch counts as a new
    // enter.
    touching.swap(now);
}

// Pairs are keyed by address, and a later Bullet object could get the address of a freed one; an
// old entry would then hide its first contact.
void PhysicsWorld::Forget(const btCollisionObject* object) {
    std::erase_if(touching, [object](const auto& key) {
        return key.first == object || key.second == object;
    });
}

SceneObject* PhysicsWorld::OwnerOf(const btCollisionObject* object) {
    switch (object->getUserIndex()) {
        case bullet::kCollider:
            return &static_cast<Collider*>(object->getUserPointer())->GetGameObject();
        case bullet::kBody:
            return &static_cast<Rigidbody*>(object->getUserPointer())->GetGameObject();
        default:
            return nullptr;
    }
}

// --- Ray casts ----------------------------------------------------------------------------------

bool PhysicsWorld::Accepts(const btCollisionObject* object, uint32_t layerMask) const {
    switch (object->getUserIndex()) {
        case bullet::kCollider: {
            auto* collider = static_cast<const Collider*>(object->getUserPointer());
            return !collider->isTrigger && collider->IsActiveAndEnabled() &&
                   OnMask(collider->GetGameObject(), layerMask);
        }
        // One collider on the mask is enough to test the body; the ray callback then checks the
        // layer of the part actually hit. A body with no colliders is never hit.
        case bullet::kBody: {
            auto* body = static_cast<const Rigidbody*>(object->getUserPointer());
            if (!body->IsActiveAndEnabled()) return false;
            for (const Collider* part : body->attached) {
                if (OnMask(part->GetGameObject(), layerMask)) return true;
            }
            return false;
        }
        default:
            return false;
    }
}

namespace {

struct FilteredRay : btCollisionWorld::ClosestRayResultCallback {
    FilteredRay(const btVector3& from, const btVector3& to, uint32_t layerMask,
                std::function<bool(const btCollisionObject*)> accepts)
        : ClosestRayResultCallback(from, to), layerMask(layerMask), accepts(std::move(accepts)) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        Collider* part = nullptr;
        const btCollisionObject* object = result.m_collisionObject;
        if (object->getUserIndex() == bullet::kBody) {
            // A body's shape is made of its colliders, each with its own object and layer.
            const auto& attached =
                static_cast<const Rigidbody*>(object->getUserPointer())->Colliders();
            // For a compound, Bullet puts the child's index in the triangle index. RebuildBody
            // adds children in the order of the attached list, so the index finds the collider.
            int index = result.m_localShapeInfo ? result.m_localShapeInfo->m_triangleIndex : -1;
            // A lone collider may be the body's shape itself, in which case there is no child
            // index to read.
            if (attached.size() == 1) index = 0;
            if (index >= 0 && index < static_cast<int>(attached.size())) {
                part = attached[static_cast<size_t>(index)];
                // Returning the current fraction ignores this hit without shortening the ray, so
                // something behind it can still be found.
                if (!OnMask(part->GetGameObject(), layerMask)) return m_closestHitFraction;
            }
        }
        // Bullet passes on only hits nearer than the last accepted one, so the part left here at
        // the end belongs to the closest hit.
        hitPart = part;
        return ClosestRayResultCallback::addSingleResult(result, normalInWorldSpace);
    }

    uint32_t layerMask;
    std::function<bool(const btCollisionObject*)> accepts;
    Collider* hitPart = nullptr;
};

}  // namespace

std::optional<RaycastHit> PhysicsWorld::Raycast(glm::vec3 origin, glm::vec3 direction,
                                                float maxDistance, uint32_t layerMask) {
    float length = glm::length(direction);
    // Written as negated comparisons so that NaN is turned away too, along with a zero direction
    // and a distance of zero or less.
    if (!(length > 1e-8f) || !(maxDistance > 0.0f)) return std::nullopt;
    // Also turns an infinite distance into a finite end point.
    maxDistance = std::min(maxDistance, kMaxRayDistance);
    // Transforms and fields changed since the last step count at once.
    Sync();
    glm::vec3 unit = direction / length;
    btVector3 from = ToBt(origin);
    btVector3 to = ToBt(origin + unit * maxDistance);
    FilteredRay ray(from, to, layerMask, [this, layerMask](const btCollisionObject* object) {
        return Accepts(object, layerMask);
    });
    bullet->world.rayTest(from, to, ray);
    if (!ray.hasHit() || !ray.m_collisionObject) return std::nullopt;

    RaycastHit hit;
    const btCollisionObject* object = ray.m_collisionObject;
    if (object->getUserIndex() == bullet::kCollider) {
        hit.collider = static_cast<Collider*>(object->getUserPointer());
    } else {
        hit.rigidbody = static_cast<Rigidbody*>(object->getUserPointer());
        hit.collider = ray.hitPart;
    }
    // For a body this is the object of the collider that was hit, which may be a child; the body's
    // own object is used only when the part is not known.
    hit.object = hit.collider ? &hit.collider->GetGameObject() : OwnerOf(object);
    hit.point = ToGlm(ray.m_hitPointWorld);
    glm::vec3 normal = ToGlm(ray.m_hitNormalWorld);
    float normalLength = glm::length(normal);
    hit.normal = normalLength > 0.0f ? normal / normalLength : glm::vec3(0.0f);
    // The fraction is of the limited distance, so 0.25 of a ray of 100 gives 25, whatever the
    // length of direction.
    hit.distance = static_cast<float>(ray.m_closestHitFraction) * maxDistance;
    return hit;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance,
                                                uint32_t layerMask) {
    return Raycast(ray.origin, ray.direction, maxDistance, layerMask);
}

}  // namespace gk
