#pragma once
// The adapter between a wind-zone object and the engine's wind zone on it: five parameters
// read and written by name through one reused argument slot.

#include <any>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/WindZone.h"

namespace gk {

class ScriptableWindzoneInterface : public Component {
public:
    Handle<WindZone> m_WindzoneComponent;
    const std::type_info* m_WindzoneType = nullptr;
    std::vector<std::any> m_WindZoneArgs = std::vector<std::any>(1);

    // Links to the wind zone on this object; logs and disables itself when there is none.
    void Init();

    [[nodiscard]] float Radius() const { return Read("radius"); }
    void SetRadius(float value) { Write("radius", value); }
    [[nodiscard]] float WindMain() const { return Read("windMain"); }
    void SetWindMain(float value) { Write("windMain", value); }
    [[nodiscard]] float WindTurbulence() const { return Read("windTurbulence"); }
    void SetWindTurbulence(float value) { Write("windTurbulence", value); }
    [[nodiscard]] float WindPulseMagnitude() const { return Read("windPulseMagnitude"); }
    void SetWindPulseMagnitude(float value) { Write("windPulseMagnitude", value); }
    [[nodiscard]] float WindPulseFrequency() const { return Read("windPulseFrequency"); }
    void SetWindPulseFrequency(float value) { Write("windPulseFrequency", value); }

    // Calls the zone's setter of that member with the float in args[0]; nothing when unlinked,
    // for a member the zone does not have or an argument that is not a float.
    void SetWindZoneValue(std::string_view MemberName, const std::vector<std::any>& args);
    // The zone's value of that member as a float; empty when unlinked or for an unknown member.
    [[nodiscard]] std::any GetWindZoneValue(std::string_view MemberName) const;

private:
    [[nodiscard]] float Read(std::string_view member) const;
    void Write(std::string_view member, float value);
};

}  // namespace gk
