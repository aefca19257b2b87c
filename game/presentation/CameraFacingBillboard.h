#pragma once
// Turns its object to face a camera: forward against the camera's view, up as the camera's.
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"

namespace gk {

class CameraFacingBillboard : public Component {
public:
    Handle<Camera> m_Camera;

    void Update() override;
};

}  // namespace gk
