#pragma once
// Blinks a float property of the renderers' own materials along a curve, one cycle every
// `speed` seconds. The property's identifier is held once for the whole class: every blinker
// drives the property of the one that started last.
#include <string>
#include <string_view>
#include <vector>
#include "engine/core/Handle.h"
#include "engine/math/AnimationCurve.h"
#include "engine/render/MeshRenderer.h"

namespace gk {

class MaterialBlink : public Component {
public:
    std::vector<Handle<MeshRenderer>> renderers;
    std::string shaderProperty;
    AnimationCurve curve;
    float speed = 2.0f;
    float timer = 0.0f;
    static inline int propertyID = -1;

    // The identifier of a shader property name: the same name always gives the same number.
    [[nodiscard]] static int PropertyToID(std::string_view name);
    [[nodiscard]] static const std::string& PropertyName(int id);

    void Start() override;
    void Update() override;
};

}  // namespace gk
