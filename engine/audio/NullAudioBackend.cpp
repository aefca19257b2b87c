/*
 * Simulates voices without making sound: the control calls only change a stored state, and Advance
 * alone moves positions and ends voices. The outcome therefore depends just on the calls and the
 * seconds passed in. An unknown voice id is ignored, or reads as stopped at 0.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace gk {

VoiceId NullAudioBackend::CreateVoice() {
    // Ids count up from 1, which leaves 0 free to mean no voice, as AudioSource tests for it.
    const VoiceId id = nextVoice++;
    voices.emplace(id, Voice{});
    return id;
}

void NullAudioBackend::DestroyVoice(VoiceId voice) {
    voices.erase(voice);
}

NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) {
    auto found = voices.find(voice);
    return found == voices.end() ? nullptr : &found->second;
}

void NullAudioBackend::SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
    if (Voice* v = Find(voice)) {
        v->clip = std::move(clip);
        v->state = VoiceState::Stopped;
        v->time = 0.0;
    }
}

void NullAudioBackend::Apply(VoiceId voice, const VoiceSettings& settings) {
    if (Voice* v = Find(voice)) v->settings = settings;
}

void NullAudioBackend::Play(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || !v->clip || v->clip->Samples() == 0) return;
    // The time is left alone, so a paused voice goes on where it was and a stopped one starts from
    // what SetTime stored.
    v->state = VoiceState::Playing;
}

void NullAudioBackend::Pause(VoiceId voice) {
    if (Voice* v = Find(voice); v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void NullAudioBackend::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        v->state = VoiceState::Stopped;
        v->time = 0.0;
    }
}

VoiceState NullAudioBackend::State(VoiceId voice) {
    const Voice* v = Find(voice);
    return v ? v->state : VoiceState::Stopped;
}

double NullAudioBackend::GetTime(VoiceId voice) {
    const Voice* v = Find(voice);
    return v ? v->time : 0.0;
}

void NullAudioBackend::SetTime(VoiceId voice, double seconds) {
    Voice* v = Find(voice);
    if (!v || !v->clip) return;
    // The inner max keeps the upper bound from falling below 0, as std::clamp needs ordered
    // bounds.
    v->time = std::clamp(seconds, 0.0, std::max(0.0, v->clip->Length()));
}

void NullAudioBackend::Advance(double seconds) {
    for (auto& [id, v] : voices) {
        if (v.state != VoiceState::Playing || !v.clip) continue;
        const double length = v.clip->Length();
        // A negative pitch counts as 0: the voice stands still but remains playing.
        v.time += seconds * std::max(0.0f, v.settings.pitch);
        if (v.time < length) continue;
        if (v.settings.loop && length > 0.0) {
            // One step can span several loops: a 1 second clip at 0.9 that moves on by 2.3 reaches
            // 3.2 and wraps to 0.2.
            v.time = std::fmod(v.time, length);
        } else {
            v.state = VoiceState::Stopped;
            // Back to 0, so that a later Play starts from the beginning.
            v.time = 0.0;
        }
    }
}

const VoiceSettings* NullAudioBackend::Settings(VoiceId voice) const {
    auto found = voices.find(voice);
    return found == voices.end() ? nullptr : &found->second.settings;
}

std::vector<VoiceSettings> NullAudioBackend::PlayingVoices() const {
    std::vector<VoiceSettings> playing;
    // The map is unordered, so callers can't rely on the order of the result.
    for (const auto& [id, v] : voices) {
        if (v.state == VoiceState::Playing) playing.push_back(v.settings);
    }
    return playing;
}

}  // namespace gk
