#pragma once
// Widens or narrows the gaps between the letters of the text on its object. The spacing is in
// hundredths of the text's font size, so it keeps its look at any size; the text's layout moves
// each glyph along its line and keeps the alignment.
#include "engine/core/Component.h"

namespace gk {

class LetterSpacing : public Component {
public:
    float m_spacing = 0.0f;

    [[nodiscard]] float spacing() const { return m_spacing; }
    void spacing(float value);

    void OnEnable() override { Refresh(); }
    void OnDisable() override;
    void LateUpdate() override { Refresh(); }

private:
    void Refresh();
};

}  // namespace gk
