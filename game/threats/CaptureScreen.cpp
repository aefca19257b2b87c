/*
 * A raised flag becomes one renderer capture in LateUpdate, whose callback passes the finished
 * texture's id to Keep. Keep owns the ids in the list from then on, releasing one when it is
 * overwritten and the rest in OnDestroy.
 */
#include "game/threats/CaptureScreen.h"

#include <algorithm>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

namespace gk {

void CaptureScreen::LateUpdate() {
    if (!shouldCapture) return;
    // Cleared first, so several requests in one frame give one capture, and a request made without
    // a renderer is dropped.
    shouldCapture = false;
    Renderer* renderer = GetEngine().GetSystem<Renderer>();
    if (!renderer) return;
    auto texture = std::make_shared<Texture>();
    texture->wrapMode = WrapMode::Clamp;
    const TextureId id = renderer->RegisterTexture(texture);
    // The callback holds a handle, not a bare this, because the component may be destroyed before
    // the capture is taken.
    renderer->CaptureScreenToTexture(
        texture, [self = Handle<CaptureScreen>(this), renderer, id](Texture&) {
            if (self) {
                self->Keep(id);
            } else {
                renderer->ReleaseTexture(id);  // gone before its capture was taken
            }
        });
}

void CaptureScreen::Keep(TextureId capture) {
    const int count = static_cast<int>(capturedScreenList.size());
    // With a limit of 2, the first two captures are appended, the third replaces slot 0 and the
    // fourth slot 1, after which counter wraps to 0. A limit of zero or less still keeps one
    // capture.
    if (count + 1 > captureLimit && count > 0) {
        const size_t slot = static_cast<size_t>(std::min(counter, count - 1));
        Release(capturedScreenList[slot]);
        capturedScreenList[slot] = capture;
        counter += 1;
        if (counter > captureLimit - 1) counter = 0;
    } else {
        capturedScreenList.push_back(capture);
    }
}

void CaptureScreen::OnDestroy() {
    for (TextureId capture : capturedScreenList) Release(capture);
    capturedScreenList.clear();
}

void CaptureScreen::Release(TextureId capture) const {
    if (Renderer* renderer = GetEngine().GetSystem<Renderer>()) renderer->ReleaseTexture(capture);
}

}  // namespace gk
