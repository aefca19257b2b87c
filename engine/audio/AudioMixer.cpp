/*
 * Turns named decibel settings into one linear factor for the sources. SetFloat stores the
 * decibels together with the gain worked out from them, so Gain only has to multiply along the
 * chain of outputs, with no pow for each source and frame.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace gk {

AudioMixer::AudioMixer(std::vector<std::string> exposed, std::shared_ptr<const AudioMixer> feeds)
    : output(std::move(feeds)) {
    for (std::string& name : exposed) parameters.push_back({std::move(name)});
}

float AudioMixer::DecibelsToGain(float decibels) {
    if (!(decibels > kSilentDecibels)) return 0.0f;  // also NaN
    // -20 dB gives 0.1 and -40 dB gives 0.01. There is no upper cap: +20 dB amplifies by 10.
    return std::pow(10.0f, decibels / 20.0f);
}

float AudioMixer::LevelToDecibels(float level) {
    if (!(level > 0.0f)) return kSilentDecibels;  // also NaN
    // Level 0.1 gives -20 dB. Levels above 1 count as 1, so a slider never amplifies.
    return std::max(kSilentDecibels, 20.0f * std::log10(std::min(level, 1.0f)));
}

const AudioMixer::Parameter* AudioMixer::Find(std::string_view name) const {
    for (const Parameter& parameter : parameters) {
        if (parameter.name == name) return &parameter;
    }
    return nullptr;
}

bool AudioMixer::Exposes(std::string_view name) const {
    return Find(name) != nullptr;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
    // Find is shared with the const readers. SetFloat itself is non-const, so the cast only takes
    // off the const that Find added.
    auto* parameter = const_cast<Parameter*>(Find(name));
    if (!parameter) {
        Log::Warning("AudioMixer: no exposed parameter '" + std::string(name) + "'");
        return false;
    }
    parameter->decibels = value;
    parameter->gain = DecibelsToGain(value);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
    const Parameter* parameter = Find(name);
    if (!parameter) return false;
    value = parameter->decibels;
    return true;
}

float AudioMixer::Gain() const {
    float gain = 1.0f;
    for (const AudioMixer* group = this; group; group = group->output.get()) {
        for (const Parameter& parameter : group->parameters) gain *= parameter.gain;
    }
    return gain;
}

}  // namespace gk
