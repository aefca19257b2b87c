/*
 * Recomputes the text's spacing every late frame, so a changed font size is picked up without a
 * call.
 */
#include "game/presentation/LetterSpacing.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"

namespace gk {

void LetterSpacing::spacing(float value) {
    m_spacing = value;
    Refresh();
}

void LetterSpacing::Refresh() {
    // A value set while disabled is only stored; OnEnable applies it.
    if (!IsActiveAndEnabled()) return;
    if (auto* text = GetComponent<Text>()) {
        // A spacing of 5 at font size 40 gives 2.
        text->letterSpacing = m_spacing * static_cast<float>(text->fontSize) / 100.0f;
    }
}

void LetterSpacing::OnDisable() {
    if (auto* text = GetComponent<Text>()) text->letterSpacing = 0.0f;
}

}  // namespace gk
