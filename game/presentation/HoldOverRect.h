#pragma once
// Holds a 3D object before the camera over a rectangle of the interface: each frame the object
// (a child of the camera) is placed at a depth so that its left edge sits on the rectangle's
// left edge, centred on it, and scaled so that its width fills the rectangle's. So a gauge made
// of meshes keeps its place in the layout on any screen shape, as the interface does.
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/ui/RectTransform.h"

namespace gk {

class Camera;

class HoldOverRect : public Component {
public:
    Handle<Camera> viewCamera;
    Handle<RectTransform> rect;
    float depth = 1.0f;  // how far before the camera, along its view
    float width = 1.0f;  // the object's own width at scale 1, from its origin to the right

    void LateUpdate() override;
};

}  // namespace gk
