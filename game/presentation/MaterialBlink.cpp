/*
 * Start turns the property name into a number, and Update turns it back into a name to write the
 * curve's value to each renderer's material. The numbers are positions in one shared list that
 * only grows, so a number keeps its meaning.
 */
#include "game/presentation/MaterialBlink.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace gk {
namespace {

std::vector<std::string>& PropertyNames() {
    static std::vector<std::string> names;
    return names;
}

}  // namespace

int MaterialBlink::PropertyToID(std::string_view name) {
    auto& names = PropertyNames();
    auto found = std::find(names.begin(), names.end(), name);
    if (found != names.end()) return static_cast<int>(found - names.begin());
    names.emplace_back(name);
    return static_cast<int>(names.size()) - 1;
}

const std::string& MaterialBlink::PropertyName(int id) {
    static const std::string none;
    const auto& names = PropertyNames();
    // An id outside the list, such as the initial -1, gives the empty name, which Update takes as
    // nothing to write.
    if (id < 0 || id >= static_cast<int>(names.size())) return none;
    return names[static_cast<size_t>(id)];
}

void MaterialBlink::Start() {
    propertyID = PropertyToID(shaderProperty);
}

void MaterialBlink::Update() {
    const std::string& property = PropertyName(propertyID);
    const float value = curve.Evaluate(timer);
    if (!property.empty()) {
        for (const auto& renderer : renderers) {
            if (renderer) renderer->GetMaterial().SetFloat(property, value);
        }
    }
    // The remainder keeps the overshoot: at speed 2, a timer of 0.95 and a 0.2 second frame give
    // 1.05, which wraps to 0.05.
    timer = std::fmod(timer + GetEngine().time.DeltaTime() / speed, 1.0f);
}

}  // namespace gk
