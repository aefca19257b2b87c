#pragma once
// Position, rotation and scale in a parent-child hierarchy. Left-handed: +x right, +y up,
// +z forward. World values are cached and recomputed when a local value above them changes.

#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"

namespace gk {

enum class Space { World, Self };

class Transform final : public Component {
public:
    [[nodiscard]] glm::vec3 LocalPosition() const { return localPosition; }
    void SetLocalPosition(glm::vec3 value);
    [[nodiscard]] glm::quat LocalRotation() const { return localRotation; }
    void SetLocalRotation(glm::quat value);
    [[nodiscard]] glm::vec3 LocalScale() const { return localScale; }
    void SetLocalScale(glm::vec3 value);
    // Degrees, applied Z, then X, then Y; read back in [0, 360).
    [[nodiscard]] glm::vec3 LocalEulerAngles() const;
    void SetLocalEulerAngles(glm::vec3 degrees);

    [[nodiscard]] glm::vec3 Position() const;
    void SetPosition(glm::vec3 value);
    [[nodiscard]] glm::quat Rotation() const;
    void SetRotation(glm::quat value);
    [[nodiscard]] glm::vec3 EulerAngles() const;
    void SetEulerAngles(glm::vec3 degrees);
    [[nodiscard]] glm::vec3 LossyScale() const;

    [[nodiscard]] glm::vec3 Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
    [[nodiscard]] glm::vec3 Right() const { return Rotation() * glm::vec3(1, 0, 0); }
    [[nodiscard]] glm::vec3 Up() const { return Rotation() * glm::vec3(0, 1, 0); }

    [[nodiscard]] const glm::mat4& LocalToWorld() const;
    [[nodiscard]] glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
    [[nodiscard]] glm::vec3 TransformPoint(glm::vec3 local) const;
    [[nodiscard]] glm::vec3 InverseTransformPoint(glm::vec3 world) const;
    [[nodiscard]] glm::vec3 TransformDirection(glm::vec3 local) const { return Rotation() * local; }
    [[nodiscard]] glm::vec3 InverseTransformDirection(glm::vec3 world) const {
        return glm::inverse(Rotation()) * world;
    }

    void Translate(glm::vec3 offset, Space relativeTo = Space::Self);
    void Rotate(glm::vec3 eulerDegrees, Space relativeTo = Space::Self);
    void LookAt(glm::vec3 worldTarget, glm::vec3 worldUp = {0, 1, 0});

    [[nodiscard]] Transform* GetParent() const { return parent; }
    // Re-parenting keeps the world pose unless told otherwise; null makes it a root.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    [[nodiscard]] const std::vector<Transform*>& Children() const { return children; }
    [[nodiscard]] int ChildCount() const { return static_cast<int>(children.size()); }
    [[nodiscard]] Transform* GetChild(int index) const;
    // A child by name, or a path of names separated by '/'; null when none.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    [[nodiscard]] Transform* Root();
    [[nodiscard]] bool IsChildOf(const Transform& ancestor) const;
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

private:
    friend class SceneObject;
    friend class Engine;
    void MarkDirty();
    void Detach();

    glm::vec3 localPosition{0.0f};
    glm::quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale{1.0f};
    Transform* parent = nullptr;
    std::vector<Transform*> children;
    mutable glm::mat4 world{1.0f};
    mutable glm::quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool dirty = true;
};

}  // namespace gk
