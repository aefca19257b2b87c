#pragma once
// Fits a panel's anchors to the usable area of the screen from the first frame on, and again
// whenever the screen size changes.
#include "engine/core/Handle.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"

namespace gk {

class SetCanvasBounds : public Component {
public:
    Handle<RectTransform> panel;
    Rect lastSafeArea{0.0f, 0.0f, 0.0f, 0.0f};

    void Update() override;
};

}  // namespace gk
