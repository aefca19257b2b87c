#include "engine/audio/AudioMixer.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace gk {

float AudioMixer::DecibelsToGain(float decibels) {
    if (!(decibels > kSilentDecibels)) return 0.0f;  // also NaN
    return std::pow(10.0f, decibels / 20.0f);
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    if (name != "volume") {
        Log::Warning("AudioMixer: no exposed parameter '" + std::string(name) + "'");
        return false;
    }
    volumeDecibels = value;
    gain = DecibelsToGain(value);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    if (name != "volume") return false;
    value = volumeDecibels;
    return true;
}

}  // namespace gk
