/*
 * Looks up the four kinds of drawable once at the start, then writes one shared alpha to whichever
 * of them the object has.
 */
#include "game/presentation/AlphaPulseUIObject.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"

namespace gk {

void AlphaPulseUIObject::Start() {
    myText = GetComponent<Text>();
    myImage = GetComponent<UiImage>();
    myRawImage = GetComponent<RawImage>();
    myCanvasGroup = GetComponent<CanvasGroup>();
}

void AlphaPulseUIObject::Update() {
    // With a pulseDuration of 2, second 3 is on the way down: PingPong gives 1 and t is 0.5.
    t = PingPong(GetEngine().time.GameTime(), pulseDuration) / pulseDuration;
    const float alpha = Lerp(alphaMin, alphaMax, t);
    if (myText) myText->color.a = alpha;
    if (myImage) myImage->color.a = alpha;
    if (myRawImage) myRawImage->color.a = alpha;
    if (myCanvasGroup) myCanvasGroup->alpha = alpha;
}

}  // namespace gk
