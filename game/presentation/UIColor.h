#pragma once
// Blends the colour of an image, a text and a mesh's colour property from one colour to another
// along a curve. The mesh's whole colour is replaced.
#include <string>
#include "engine/core/Handle.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiImage.h"
#include "game/presentation/UIEffect.h"

namespace gk {

class UIColor : public UIEffect {
public:
    Handle<UiImage> _image;
    Handle<Text> _text;
    Handle<MeshRenderer> _meshRenderer;
    std::string _meshRendererColorPropertyName = "_MainColor";
    AnimationCurve _lerpCurve;
    Color _from = Color::clear;
    Color _to = Color::clear;

    UIColor() { _resetOnStart = true; }
    void Play(float delay, bool forward, Action onStartAction = {}, Action onEndAction = {},
              bool keepAction = false) override {
        UIEffect::Play(delay, forward, std::move(onStartAction), std::move(onEndAction),
                       keepAction);
    }
    void ResetToStart() override { SetFactor(_lerpCurve.Evaluate(0.0f)); }
    void ResetToEnd() override { SetFactor(_lerpCurve.Evaluate(1.0f)); }
    void PlayForward() override { Play(0.0f, true); }
    void PlayBackwards() override { Play(0.0f, false); }
    void Start() override;

protected:
    void Apply(float t) override { SetFactor(_lerpCurve.Evaluate(_forward ? t : 1.0f - t)); }

private:
    // The colour at blend factor k (clamped to [0, 1]) on every target.
    void SetFactor(float k);
};

}  // namespace gk
