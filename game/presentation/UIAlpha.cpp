/*
 * Writes one alpha to each target that is set; Start can begin a forward fade through the base
 * class's Play.
 */
#include "game/presentation/UIAlpha.h"

namespace gk {

void UIAlpha::Start() {
    if (_playOnStart) Play(0.0f, true);
}

void UIAlpha::SetAlpha(float alpha) {
    if (_canvasGroup) _canvasGroup->alpha = alpha;
    if (_image) _image->color.a = alpha;
    if (_text) _text->color.a = alpha;
    if (_meshRenderer)
        _meshRenderer->GetMaterial().SetColorAlpha(_meshRendererColorPropertyName, alpha);
}

}  // namespace gk
