#pragma once
// Keeps a UI element over a 3D object: the object's screen point through the main camera,
// measured from the canvas's centre.
#include "engine/core/Handle.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"

namespace gk {

class UIFollow : public Component {
public:
    Handle<RectTransform> canvasRectT;
    Handle<Transform> objectToFollow;
    Handle<RectTransform> myRectT;

    void Awake() override;
    void Update() override;
};

}  // namespace gk
