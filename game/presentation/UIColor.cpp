/*
 * Blends _from and _to by one factor and writes the result to each target that is set.
 */
#include "game/presentation/UIColor.h"

namespace gk {

void UIColor::Start() {
    if (_playOnStart) Play(0.0f, true);
}

void UIColor::SetFactor(float k) {
    const Color color = Lerp(_from, _to, k);
    if (_image) _image->color = color;
    if (_text) _text->color = color;
    if (_meshRenderer) _meshRenderer->GetMaterial().SetColor(_meshRendererColorPropertyName, color);
}

}  // namespace gk
