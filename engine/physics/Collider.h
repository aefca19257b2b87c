#pragma once
// Colliders: the shapes physics sees. A collider on an object with a rigidbody, or below one
// (with no nearer body), is part of that body; one without a body is static and follows its
// transform. A trigger takes no part in the
// contacts' response and ray casts pass through it; its overlaps are reported as trigger enters.
// Shape fields may be changed at any time; the next physics step (or ray cast) rebuilds the shape.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"

class btCollisionShape;
class btCollisionObject;

namespace gk {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};  // offset of the shape from the object's origin, in local space

    Collider();
    ~Collider() override;
    void OnEnable() override;
    void OnDisable() override;

    // The live body this collider is part of; null for a static collider or a trigger.
    [[nodiscard]] Rigidbody* AttachedRigidbody() const { return body; }
    // The box around the shape in the world, as the object's transform places it.
    [[nodiscard]] Bounds WorldBounds() const;

protected:
    // The box around the shape in local space, before center is added.
    [[nodiscard]] virtual Bounds ShapeBounds() const = 0;
    using ShapeParams = std::array<float, 4>;
    // The numbers the shape is made from; a change of any of them rebuilds the shape.
    [[nodiscard]] virtual ShapeParams Params() const = 0;
    // A new shape from the current fields. storage keeps whatever the shape points into alive.
    [[nodiscard]] virtual std::unique_ptr<btCollisionShape> MakeShape(
        std::shared_ptr<void>& storage) const = 0;
    // Concave shapes cannot be part of a moving body; they always stay static.
    [[nodiscard]] virtual bool StaticOnly() const { return false; }

private:
    friend class PhysicsWorld;
    friend class Rigidbody;

    PhysicsWorld* world = nullptr;
    Rigidbody* body = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::shared_ptr<void> shapeStorage;
    std::unique_ptr<btCollisionObject> standalone;
    ShapeParams builtParams{};
    glm::vec3 builtCenter{0.0f};
    bool builtTrigger = false;
    glm::mat4 attachedPose{1.0f};  // where it sat in its body's space at the last rebuild
    glm::mat4 posedMatrix{1.0f};   // the transform the standalone object was last posed from
    glm::vec3 posedScale{1.0f};
    bool posed = false;
};

// A box of the given size (full extents, local space) around center.
class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};

protected:
    [[nodiscard]] ShapeParams Params() const override { return {size.x, size.y, size.z, 0.0f}; }
    [[nodiscard]] Bounds ShapeBounds() const override {
        return {-glm::abs(size) * 0.5f, glm::abs(size) * 0.5f};
    }
    [[nodiscard]] std::unique_ptr<btCollisionShape> MakeShape(
        std::shared_ptr<void>& storage) const override;
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;

protected:
    [[nodiscard]] ShapeParams Params() const override { return {radius, 0.0f, 0.0f, 0.0f}; }
    [[nodiscard]] Bounds ShapeBounds() const override {
        return {glm::vec3(-radius), glm::vec3(radius)};
    }
    [[nodiscard]] std::unique_ptr<btCollisionShape> MakeShape(
        std::shared_ptr<void>& storage) const override;
};

// A capsule: height is the full length, end caps included; direction 0, 1 or 2 is the x, y or
// z axis it runs along.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

protected:
    [[nodiscard]] ShapeParams Params() const override {
        return {radius, height, static_cast<float>(direction), 0.0f};
    }
    [[nodiscard]] Bounds ShapeBounds() const override;
    [[nodiscard]] std::unique_ptr<btCollisionShape> MakeShape(
        std::shared_ptr<void>& storage) const override;
};

// Static level geometry from triangles (three indices into vertices per triangle, local space).
class MeshCollider : public Collider {
public:
    // Replaces the triangles; the shape is rebuilt at the next step.
    void SetTriangles(std::vector<glm::vec3> vertices, std::vector<uint32_t> indices);
    [[nodiscard]] const std::vector<glm::vec3>& Vertices() const { return vertices; }
    [[nodiscard]] const std::vector<uint32_t>& Indices() const { return indices; }

protected:
    [[nodiscard]] ShapeParams Params() const override {
        return {static_cast<float>(version), static_cast<float>(indices.size()), 0.0f, 0.0f};
    }
    [[nodiscard]] std::unique_ptr<btCollisionShape> MakeShape(
        std::shared_ptr<void>& storage) const override;
    [[nodiscard]] bool StaticOnly() const override { return true; }
    [[nodiscard]] Bounds ShapeBounds() const override;

private:
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> indices;
    uint32_t version = 0;
};

}  // namespace gk
