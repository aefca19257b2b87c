#pragma once
// Fades a canvas group, an image, a text and a mesh's colour property along a curve.
#include <string>
#include "engine/core/Handle.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/presentation/UIEffect.h"

namespace gk {

class UIAlpha : public UIEffect {
public:
    Handle<CanvasGroup> _canvasGroup;
    Handle<UiImage> _image;
    Handle<Text> _text;
    Handle<MeshRenderer> _meshRenderer;
    std::string _meshRendererColorPropertyName = "_MainColor";
    AnimationCurve _lerpCurve;

    UIAlpha() { _resetOnStart = true; }
    void Play(float delay, bool forward, Action onStartAction = {}, Action onEndAction = {},
              bool keepAction = false) override {
        UIEffect::Play(delay, forward, std::move(onStartAction), std::move(onEndAction),
                       keepAction);
    }
    void ResetToStart() override { SetAlpha(_lerpCurve.Evaluate(0.0f)); }
    void ResetToEnd() override { SetAlpha(_lerpCurve.Evaluate(1.0f)); }
    void Start() override;

protected:
    void Apply(float t) override { SetAlpha(_lerpCurve.Evaluate(_forward ? t : 1.0f - t)); }

private:
    // Every target's alpha; colours keep their red, green and blue.
    void SetAlpha(float alpha);
};

}  // namespace gk
