/*
 * Holds each node's local pose and derives the world pose from it on demand. Setters store local
 * values and mark the subtree dirty; reading a world value goes through LocalToWorld, which first
 * brings the ancestors up to date. World setters convert into the parent's space and then use the
 * local setters, so the local values remain the single source of truth.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Rotation.h"

namespace gk {

// Relies on a rule: below a dirty node everything is dirty. It holds because computing a node's
// world matrix cleans its ancestors first, so no clean node is left under a dirty one.
void Transform::MarkDirty() {
    if (dirty) return;  // everything below is dirty already
    dirty = true;
    for (Transform* child : children) child->MarkDirty();
}

void Transform::SetLocalPosition(glm::vec3 value) {
    localPosition = value;
    MarkDirty();
}

void Transform::SetLocalRotation(glm::quat value) {
    // Normalized so that repeated turns don't let rounding drift the quaternion away from unit
    // length.
    localRotation = glm::normalize(value);
    MarkDirty();
}

void Transform::SetLocalScale(glm::vec3 value) {
    localScale = value;
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return gk::EulerAngles(localRotation);
}
void Transform::SetLocalEulerAngles(glm::vec3 degrees) {
    SetLocalRotation(Euler(degrees));
}

const glm::mat4& Transform::LocalToWorld() const {
    if (dirty) {
        // Applied right to left: scale, rotation, translation. With scale 2, no rotation and
        // position (5,0,0), the local point (1,0,0) lands at (7,0,0).
        glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition) *
                          glm::mat4_cast(localRotation) * glm::scale(glm::mat4(1.0f), localScale);
        if (parent) {
            world = parent->LocalToWorld() * local;
            // Rotation is cached apart from the matrix, where scale is mixed into the axes.
            worldRotation = glm::normalize(parent->Rotation() * localRotation);
        } else {
            world = local;
            worldRotation = localRotation;
        }
        dirty = false;
    }
    return world;
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorld()[3]);
}

void Transform::SetPosition(glm::vec3 value) {
    SetLocalPosition(parent ? parent->InverseTransformPoint(value) : value);
}

// Calls LocalToWorld only for its side effect of refreshing worldRotation.
glm::quat Transform::Rotation() const {
    (void)LocalToWorld();
    return worldRotation;
}

void Transform::SetRotation(glm::quat value) {
    SetLocalRotation(parent ? glm::inverse(parent->Rotation()) * value : value);
}

glm::vec3 Transform::EulerAngles() const {
    return gk::EulerAngles(Rotation());
}
void Transform::SetEulerAngles(glm::vec3 degrees) {
    SetRotation(Euler(degrees));
}

// Multiplies the scales up the chain per axis and ignores rotations between them, so it is
// approximate when a rotated child sits under an unevenly scaled parent.
glm::vec3 Transform::LossyScale() const {
    return parent ? parent->LossyScale() * localScale : localScale;
}

glm::vec3 Transform::TransformPoint(glm::vec3 local) const {
    return glm::vec3(LocalToWorld() * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(glm::vec3 worldPoint) const {
    return glm::vec3(WorldToLocal() * glm::vec4(worldPoint, 1.0f));
}

void Transform::Translate(glm::vec3 offset, Space relativeTo) {
    // Only rotation is applied to a Self offset, so its length stays in world units whatever the
    // scale.
    if (relativeTo == Space::Self) offset = Rotation() * offset;
    SetPosition(Position() + offset);
}

void Transform::Rotate(glm::vec3 eulerDegrees, Space relativeTo) {
    const glm::quat turn = Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; on the left, as below, about
        // the world's.
        SetLocalRotation(localRotation * turn);
    } else {
        SetRotation(turn * Rotation());
    }
}

void Transform::LookAt(glm::vec3 worldTarget, glm::vec3 worldUp) {
    const glm::vec3 direction = worldTarget - Position();
    // Closer than 1e-6 units there is no usable direction, so the rotation is kept.
    if (glm::dot(direction, direction) < 1e-12f) return;
    SetRotation(LookRotation(direction, worldUp));
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        Log::Error("Transform child index out of range on \"" + GetGameObject().name + "\"");
        return nullptr;
    }
    return children[static_cast<size_t>(index)];
}

// Takes the first child matching each part and never backtracks: with two children "a", "a/b"
// fails if only the second has a "b". An empty path returns this transform, and a trailing slash
// is ignored.
Transform* Transform::Find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : at->children) {
            if (child->GetGameObject().name == part) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(at);
}

Transform* Transform::Root() {
    Transform* at = this;
    while (at->parent) at = at->parent;
    return at;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* at = this; at; at = at->parent) {
        if (at == &ancestor) return true;
    }
    return false;
}

int Transform::GetSiblingIndex() const {
    if (!parent) return 0;
    auto it = std::find(parent->children.begin(), parent->children.end(), this);
    return static_cast<int>(it - parent->children.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent) return;
    auto& siblings = parent->children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // Clamped after the removal, so the index counts among the remaining siblings: moving A to 2
    // in [A,B,C] leaves [B,C], then gives [B,C,A].
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

void Transform::Detach() {
    if (!parent) return;
    auto& siblings = parent->children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    parent = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent) return;
    // IsChildOf counts a transform as its own child, so this also refuses parenting to itself. A
    // cycle would make the walks up the parents endless.
    if (newParent && newParent->IsChildOf(*this)) {
        Log::Error("Cannot make \"" + GetGameObject().name + "\" a child of its own descendant \"" +
                   newParent->GetGameObject().name + "\"");
        return;
    }
    // The world pose must be read before Detach, while the old parent still defines it.
    const glm::vec3 worldPosition = Position();
    const glm::quat rotation = Rotation();
    const glm::vec3 scale = LossyScale();
    Detach();
    parent = newParent;
    if (parent) parent->children.push_back(this);
    // Cleared so that MarkDirty can't return early and does reach the descendants.
    dirty = false;
    MarkDirty();
    if (worldPositionStays) {
        if (parent) {
            localPosition = parent->InverseTransformPoint(worldPosition);
            localRotation = glm::normalize(glm::inverse(parent->Rotation()) * rotation);
            // World scale is divided by the parent's: 6 under a parent of 2 becomes 3. An axis
            // where the parent's scale is 0 gets 0 instead of a division by zero.
            const glm::vec3 parentScale = parent->LossyScale();
            localScale = glm::vec3(parentScale.x != 0 ? scale.x / parentScale.x : 0.0f,
                                   parentScale.y != 0 ? scale.y / parentScale.y : 0.0f,
                                   parentScale.z != 0 ? scale.z / parentScale.z : 0.0f);
        } else {
            localPosition = worldPosition;
            localRotation = rotation;
            localScale = scale;
        }
        MarkDirty();
    }
    // Comes last, so callbacks it triggers see the final parent and pose; the new parent may
    // change whether this subtree is active.
    GetGameObject().RefreshHierarchy();
}

}  // namespace gk
