/*
 * Reaches the wind zone's parameters by name. Init must link the zone first; until then reads give
 * 0 and writes do nothing. Read and Write wrap floats in std::any and go through GetWindZoneValue
 * and SetWindZoneValue.
 */
#include "game/machinery/ScriptableWindzoneInterface.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace gk {

void ScriptableWindzoneInterface::Init() {
    WindZone* zone = GetComponent<WindZone>();
    if (!zone) {
        Log::Error("Could not find a wind zone to link to: " + GetGameObject().name + " (" +
                   TypeName(*this) + ")");
        SetEnabled(false);
        return;
    }
    m_WindzoneComponent = zone;
    m_WindzoneType = &typeid(*zone);
}

void ScriptableWindzoneInterface::SetWindZoneValue(std::string_view MemberName,
                                                   const std::vector<std::any>& args) {
    if (!m_WindzoneComponent || args.empty()) return;
    // The pointer form of any_cast gives null unless the argument holds exactly a float, so an int
    // or a double is ignored rather than converted or thrown on.
    if (const float* value = std::any_cast<float>(&args.front()))
        m_WindzoneComponent->SetValue(MemberName, *value);
}

std::any ScriptableWindzoneInterface::GetWindZoneValue(std::string_view MemberName) const {
    if (!m_WindzoneComponent) return {};
    if (auto value = m_WindzoneComponent->GetValue(MemberName)) return *value;
    return {};
}

float ScriptableWindzoneInterface::Read(std::string_view member) const {
    // Kept in a local because the pointer taken next points into it.
    const std::any value = GetWindZoneValue(member);
    const float* number = std::any_cast<float>(&value);
    return number ? *number : 0.0f;
}

void ScriptableWindzoneInterface::Write(std::string_view member, float value) {
    m_WindZoneArgs[0] = value;
    SetWindZoneValue(member, m_WindZoneArgs);
}

}  // namespace gk
