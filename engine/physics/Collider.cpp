/*
 * Ties colliders to the physics world and turns their settings into Bullet shapes and bounding
 * boxes. Enabling registers a collider with the PhysicsWorld system if there is one; disabling or
 * destroying it unregisters it while world is set. ShapeBounds works in the collider's own space
 * without center, which WorldBounds adds before applying the transform. Each MakeShape builds a
 * new shape that the caller owns, and the mesh version also hands back the triangle data its shape
 * depends on.
 */
#include "engine/physics/Collider.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"

namespace gk {

Collider::Collider() = default;

Collider::~Collider() {
    if (world) world->Unregister(*this);
}

void Collider::OnEnable() {
    if (PhysicsWorld* found = GetEngine().GetSystem<PhysicsWorld>()) found->Register(*this);
}

void Collider::OnDisable() {
    if (world) world->Unregister(*this);
}

Bounds Collider::WorldBounds() const {
    Bounds local = ShapeBounds();
    // The offset is added in local space, so the object's scale and rotation act on it too: a
    // center of (0, 1, 0) under a scale of 2 shifts the box by 2.
    local.min += center;
    local.max += center;
    return local.Transformed(GetTransform().LocalToWorld());
}

Bounds CapsuleCollider::ShapeBounds() const {
    glm::vec3 half(radius);
    // Any direction other than 0 or 2 means the y axis, matching the default case in MakeShape.
    const int axis = direction == 0 || direction == 2 ? direction : 1;
    half[axis] = std::max(radius, height * 0.5f);
    return {-half, half};
}

Bounds MeshCollider::ShapeBounds() const {
    if (vertices.empty()) return {};
    // Starting from a real vertex rather than zero keeps the origin out of the box when the mesh
    // lies away from it.
    Bounds box{vertices.front(), vertices.front()};
    for (const glm::vec3& v : vertices) {
        box.min = glm::min(box.min, v);
        box.max = glm::max(box.max, v);
    }
    return box;
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(std::shared_ptr<void>&) const {
    // Bullet takes half extents. Negative sizes count as positive, and flat boxes keep a tiny
    // thickness.
    glm::vec3 half = glm::max(glm::abs(size) * 0.5f, glm::vec3(1e-4f));
    auto shape = std::make_unique<btBoxShape>(bullet::ToBt(half));
    // Bullet's default margin would round off small boxes; keep it inside the box.
    shape->setMargin(std::min(0.04f, std::min({half.x, half.y, half.z}) * 0.5f));
    return shape;
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(std::shared_ptr<void>&) const {
    return std::make_unique<btSphereShape>(std::max(radius, 1e-4f));
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(std::shared_ptr<void>&) const {
    float r = std::max(radius, 1e-4f);
    // Here height includes both caps, while Bullet wants only the part between their centres:
    // height 2 with radius 0.5 leaves 1. A height below the diameter gives 0, a sphere.
    float cylinder = std::max(height - 2.0f * r, 0.0f);
    switch (direction) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(r, cylinder);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(r, cylinder);
        default:
            return std::make_unique<btCapsuleShape>(r, cylinder);
    }
}

void MeshCollider::SetTriangles(std::vector<glm::vec3> newVertices,
                                std::vector<uint32_t> newIndices) {
    vertices = std::move(newVertices);
    indices = std::move(newIndices);
    // Rises on every call, even for identical data, so comparing numbers reveals a replacement.
    ++version;
}

std::unique_ptr<btCollisionShape> MeshCollider::MakeShape(std::shared_ptr<void>& storage) const {
    auto mesh = std::make_shared<btTriangleMesh>();
    // Leftover indices that don't complete a triangle are ignored: 7 indices give 2 triangles.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() ||
            indices[i + 2] >= vertices.size()) {
            continue;
        }
        mesh->addTriangle(bullet::ToBt(vertices[indices[i]]),
                          bullet::ToBt(vertices[indices[i + 1]]),
                          bullet::ToBt(vertices[indices[i + 2]]));
    }
    // The Bullet shape only points at the mesh and doesn't own it, so storage must outlive the
    // shape.
    storage = mesh;
    if (mesh->getNumTriangles() == 0) {
        // Nothing to collide with: an empty compound takes no part in contacts or rays.
        return std::make_unique<btCompoundShape>();
    }
    return std::make_unique<btBvhTriangleMeshShape>(mesh.get(), true);
}

}  // namespace gk
