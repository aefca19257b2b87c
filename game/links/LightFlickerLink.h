#pragma once
// A flickering torch light as a gust sees it: its full intensity, which the gust lowers for its
// length and puts back.

#include "engine/core/Component.h"

namespace gk {

class LightFlickerLink : public Component {
public:
    float originalIntensity = 1.0f;
};

}  // namespace gk
