#pragma once
// A copy of the screen on request, for the after-images of the cave-in: a capture scheduled now
// is taken after this frame's render (the scene and the interface as drawn) and kept in a ring of
// the last captureLimit captures, the oldest overwritten first. It sits on the main camera.

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"

namespace gk {

class Texture;

class CaptureScreen : public Component {
public:
    // The captures, as the renderer knows them (a raw image shows one by its id).
    std::vector<TextureId> capturedScreenList;
    bool shouldCapture = false;
    int captureLimit = 1;
    // The slot the next capture overwrites once the ring is full.
    int counter = 0;

    void SheduleCapture() { shouldCapture = true; }
    void SetCaptureLimit(int limit) { captureLimit = limit; }

    // A due capture is handed to the renderer, which takes it after the render.
    void LateUpdate() override;
    void OnDestroy() override;

    // The capture step: a new capture joins the ring (a capture taken out of it is let go).
    void Keep(TextureId capture);

private:
    void Release(TextureId capture) const;
};

}  // namespace gk
