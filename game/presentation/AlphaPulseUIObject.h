#pragma once
// Pulses the transparency of the UI element it sits on between two values. Every pulse follows
// the game clock, so all of them run in phase.
#include "engine/core/Handle.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"

namespace gk {

class AlphaPulseUIObject : public Component {
public:
    float alphaMin = 0.2f;
    float alphaMax = 1.0f;
    float pulseDuration = 1.0f;  // seconds for one rise
    Handle<Text> myText;
    Handle<UiImage> myImage;
    Handle<RawImage> myRawImage;
    Handle<CanvasGroup> myCanvasGroup;
    float t = 0.0f;

    void Start() override;
    void Update() override;
};

}  // namespace gk
