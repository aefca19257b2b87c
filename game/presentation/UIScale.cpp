#include "game/presentation/UIScale.h"

#include "engine/math/Mathf.h"

namespace gk {

void UIScale::Start() {
    if (_playOnStart) Play(0.0f, true);
}

void UIScale::Apply(float t) {
    SetScale(_forward ? Lerp(_from, _to, t) : Lerp(_to, _from, t));
}

void UIScale::SetScale(glm::vec3 scale) {
    // A rect transform is scaled through its object's transform.
    if (_rectTransform) _rectTransform->GetTransform().SetLocalScale(scale);
    if (_transform) _transform->SetLocalScale(scale);
}

}  // namespace gk
