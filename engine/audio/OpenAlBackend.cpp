/*
 * Plays voices through OpenAL, either on the default sound device or on a loopback device that
 * mixes only when asked. Each voice owns one OpenAL source, while the samples of a clip are
 * uploaded once and shared by the voices that play it. OpenAL calls act on the current context, so
 * it has to be made current before sources or buffers are touched. A stopped source can't keep a
 * start position, so the voice's cue holds it until Play. Distance is not left to OpenAL, since
 * the gain arrives with it worked in.
 */
#include "engine/audio/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
// The loopback types used below come from alext.h, so the presence of that header decides whether
// the loopback code is built.
#define GLOAMKEEP_AL_LOOPBACK 1
#else
// The browser's OpenAL over Web Audio takes float samples (AL_EXT_float32) but has no loopback
// device.
#define AL_FORMAT_MONO_FLOAT32 0x10010
#define AL_FORMAT_STEREO_FLOAT32 0x10011
#endif

#include <algorithm>

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"

namespace gk {

// Owns the device and its context. Either may still be null, so an opening that fails halfway
// cleans up just by returning.
struct OpenAlBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
#ifdef GLOAMKEEP_AL_LOOPBACK
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
#endif

    ~Device() {
        if (context) {
            // A context must not be current when it is destroyed.
            if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        // The device goes last: alcCloseDevice fails while a context still exists on it.
        if (device) alcCloseDevice(device);
    }
};

namespace {

ALenum FormatOf(const AudioClip& clip) {
    if (clip.Format() == SampleFormat::Int16) {
        // Here and below, a channel count other than 2 is taken for mono.
        return clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    }
    return clip.Channels() == 2 ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32;
}

// Engine space is left-handed with +z forward; OpenAL's is right-handed with -z forward.
glm::vec3 ToAl(glm::vec3 v) {
    // Turning z round converts positions and directions alike: (1, 2, 3) becomes (1, 2, -3), and
    // the engine's forward (0, 0, 1) becomes (0, 0, -1).
    return {v.x, v.y, -v.z};
}

}  // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(std::string& error) {
    auto device = std::make_unique<Device>();
    // A null name asks for the system's default device. From here on each early return lets Device
    // close what was opened; error is written only on failure.
    device->device = alcOpenDevice(nullptr);
    if (!device->device) {
        error = "no sound device could be opened";
        return nullptr;
    }
    device->context = alcCreateContext(device->device, nullptr);
    if (!device->context) {
        error = "the sound device refused a context";
        return nullptr;
    }
    auto backend = std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(device), false));
    if (const ALCchar* name = alcGetString(backend->device->device, ALC_DEVICE_SPECIFIER)) {
        backend->deviceName = name;
    }
    return backend;
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::OpenLoopback(int frequency, std::string& error) {
#ifndef GLOAMKEEP_AL_LOOPBACK
    (void)frequency;
    error = "ALC_SOFT_loopback is not supported";
    return nullptr;
#else
    // The extension is looked up on the null device because its functions are needed to open a
    // device in the first place.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "ALC_SOFT_loopback is not supported";
        return nullptr;
    }
    auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto device = std::make_unique<Device>();
    device->renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopback || !device->renderSamples) {
        error = "the loopback functions are missing";
        return nullptr;
    }
    device->device = openLoopback(nullptr);
    if (!device->device) {
        error = "the loopback device could not be opened";
        return nullptr;
    }
    // Key and value pairs, ended by 0. They fix the layout RenderSamples writes: interleaved
    // stereo floats, so 100 frames need room for 200 floats. HRTF is turned off so that no head
    // filtering colours the mix.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,
                                 frequency,
                                 ALC_HRTF_SOFT,
                                 ALC_FALSE,
                                 0};
    device->context = alcCreateContext(device->device, attributes);
    if (!device->context) {
        error = "the loopback device refused stereo float output";
        return nullptr;
    }
    auto backend = std::unique_ptr<OpenAlBackend>(new OpenAlBackend(std::move(device), true));
    backend->deviceName = "loopback";
    return backend;
#endif
}

OpenAlBackend::OpenAlBackend(std::unique_ptr<Device> device, bool loopback)
    : device(std::move(device)), loopback(loopback) {
    MakeCurrent();
    // AudioSource has already put the roll-off into the gain; OpenAL's default distance model
    // would weaken the sound a second time.
    alDistanceModel(AL_NONE);
}

OpenAlBackend::~OpenAlBackend() {
    MakeCurrent();
    // Sources go before buffers, since OpenAL refuses to delete a buffer that is still attached to
    // a source. The context outlives both, as the device member is destroyed after this body.
    for (auto& [id, voice] : voices) alDeleteSources(1, &voice.source);
    for (auto& [id, buffer] : buffers) alDeleteBuffers(1, &buffer.buffer);
}

void OpenAlBackend::MakeCurrent() {
    // The current context is shared by the whole process, so another backend may have replaced it
    // since the last call.
    if (alcGetCurrentContext() != device->context) alcMakeContextCurrent(device->context);
}

void OpenAlBackend::RenderSamples(float* out, int frames) {
    if (!loopback || frames <= 0) return;
#ifdef GLOAMKEEP_AL_LOOPBACK
    // A loopback device moves on only by the frames rendered here, so its voices' positions follow
    // the frames asked for and not the clock.
    device->renderSamples(device->device, out, frames);
#else
    (void)out;
#endif
}

OpenAlBackend::Voice* OpenAlBackend::Find(VoiceId voice) {
    auto found = voices.find(voice);
    return found == voices.end() ? nullptr : &found->second;
}

VoiceId OpenAlBackend::CreateVoice() {
    MakeCurrent();
    ALuint source = 0;
    // Clears an error left by an earlier call, so the check below speaks only for alGenSources.
    alGetError();
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("Audio: OpenAL has no more sources; a sound is dropped");
        // 0 means no voice: AudioSource then gives up on starting the sound.
        return 0;
    }
    const VoiceId id = nextVoice++;
    voices.emplace(id, Voice{source, nullptr, 0.0});
    return id;
}

void OpenAlBackend::DestroyVoice(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    MakeCurrent();
    alSourceStop(v->source);
    alDeleteSources(1, &v->source);
    voices.erase(voice);
}

// Returns the clip's buffer, uploading the samples on first use. The context must already be
// current, which SetClip sees to. The cache entry does not keep the clip alive; Advance drops it
// once the clip is gone.
unsigned OpenAlBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (auto found = buffers.find(clip->Id()); found != buffers.end()) return found->second.buffer;
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const ALsizei frequency = clip->Frequency();
    if (clip->Format() == SampleFormat::Int16) {
        alBufferData(buffer, FormatOf(*clip), clip->Int16Data().data(),
                     static_cast<ALsizei>(clip->Int16Data().size() * sizeof(int16_t)), frequency);
    } else {
        alBufferData(buffer, FormatOf(*clip), clip->FloatData().data(),
                     static_cast<ALsizei>(clip->FloatData().size() * sizeof(float)), frequency);
    }
    buffers.emplace(clip->Id(), Buffer{buffer, clip});
    return buffer;
}

void OpenAlBackend::SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
    Voice* v = Find(voice);
    if (!v) return;
    MakeCurrent();
    // OpenAL does not let the buffer of a playing or paused source be changed, so the stop comes
    // first. Detaching at once also leaves the source empty when the new clip is null or has no
    // samples.
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, 0);
    v->cue = 0.0;
    v->clip = std::move(clip);
    if (v->clip && v->clip->Samples() > 0) {
        alSourcei(v->source, AL_BUFFER, static_cast<ALint>(BufferFor(v->clip)));
    }
}

void OpenAlBackend::Apply(VoiceId voice, const VoiceSettings& settings) {
    Voice* v = Find(voice);
    if (!v) return;
    MakeCurrent();
    // OpenAL rejects a negative gain.
    alSourcef(v->source, AL_GAIN, std::max(0.0f, settings.gain));
    // OpenAL takes no pitch of 0; the slowest it plays is close enough to standing still.
    alSourcef(v->source, AL_PITCH, std::max(0.0001f, settings.pitch));
    alSourcei(v->source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
    // A voice that is not spatial sits at the origin relative to the listener, so it stays with
    // the listener wherever that moves.
    alSourcei(v->source, AL_SOURCE_RELATIVE, settings.spatial ? AL_FALSE : AL_TRUE);
    const glm::vec3 position = settings.spatial ? ToAl(settings.position) : glm::vec3(0.0f);
    alSource3f(v->source, AL_POSITION, position.x, position.y, position.z);
}

void OpenAlBackend::Play(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || !v->clip || v->clip->Samples() == 0) return;
    MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    if (state == AL_PAUSED || state == AL_PLAYING) {
        alSourcePlay(v->source);  // resumes a paused one where it stood
        return;
    }
    // A start from rest: after the rewind, the offset set here is where alSourcePlay begins. The
    // cue is then spent, so a later start begins at 0 unless SetTime is called again.
    alSourceRewind(v->source);
    alSourcef(v->source, AL_SEC_OFFSET, static_cast<ALfloat>(v->cue));
    v->cue = 0.0;
    alSourcePlay(v->source);
}

void OpenAlBackend::Pause(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        MakeCurrent();
        ALint state = AL_STOPPED;
        alGetSourcei(v->source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING) alSourcePause(v->source);
    }
}

void OpenAlBackend::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        MakeCurrent();
        alSourceStop(v->source);
        v->cue = 0.0;
    }
}

VoiceState OpenAlBackend::State(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return VoiceState::Stopped;
    MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(v->source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) return VoiceState::Playing;
    if (state == AL_PAUSED) return VoiceState::Paused;
    // This includes AL_INITIAL, the state of a source that has not been played or was rewound.
    return VoiceState::Stopped;
}

double OpenAlBackend::GetTime(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return 0.0;
    // OpenAL reports offset 0 for a stopped source, so a position waiting for Play can only be
    // read from the cue.
    if (State(voice) == VoiceState::Stopped) return v->cue;
    ALint offset = 0;  // in frames: exact, where the float seconds would round
    alGetSourcei(v->source, AL_SAMPLE_OFFSET, &offset);
    // 66150 frames at 44100 Hz are 1.5 seconds.
    return v->clip ? static_cast<double>(offset) / v->clip->Frequency() : 0.0;
}

void OpenAlBackend::SetTime(VoiceId voice, double seconds) {
    Voice* v = Find(voice);
    if (!v || !v->clip) return;
    // An offset at or past the end is an error in OpenAL, so the last frame is the limit: with
    // 88200 frames at 44100 Hz, asking for 2.0 s gives frame 88199. Adding 0.5 rounds to the
    // nearest frame, where the cast alone would cut off.
    const int64_t last = std::max<int64_t>(0, v->clip->Samples() - 1);
    const auto frame =
        std::clamp<int64_t>(static_cast<int64_t>(seconds * v->clip->Frequency() + 0.5), 0, last);
    // AudioSource sets the time before it calls Play, so a normal start takes this path and Play
    // picks up the cue.
    if (State(voice) == VoiceState::Stopped) {
        v->cue = static_cast<double>(frame) / v->clip->Frequency();
        return;
    }
    // The State call above has already made the context current.
    alSourcei(v->source, AL_SAMPLE_OFFSET, static_cast<ALint>(frame));
}

void OpenAlBackend::SetListener(glm::vec3 position, glm::vec3 forward, glm::vec3 up) {
    MakeCurrent();
    const glm::vec3 p = ToAl(position), f = ToAl(forward), u = ToAl(up);
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    // OpenAL expects six floats here, the forward vector followed by the up vector.
    const ALfloat orientation[6] = {f.x, f.y, f.z, u.x, u.y, u.z};
    alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlBackend::Advance(double) {
    // The device keeps its own clock; this is the moment to let go of buffers of dead clips
    // (a clip that is attached to a voice is still held by it, so these are unused).
    for (auto it = buffers.begin(); it != buffers.end();) {
        if (it->second.clip.expired()) {
            MakeCurrent();
            alDeleteBuffers(1, &it->second.buffer);
            it = buffers.erase(it);
        } else {
            ++it;
        }
    }
}

// Gives a backend on every path, never null; AudioSystem calls through the pointer without
// checking it. With headless set, OpenAL is not touched at all.
std::unique_ptr<AudioBackend> MakeAudioBackend(bool headless) {
    if (headless) return std::make_unique<NullAudioBackend>();
    std::string error;
    if (auto backend = OpenAlBackend::Open(error)) return backend;
    Log::Warning("Audio: " + error + "; the game plays on silently");
    return std::make_unique<NullAudioBackend>();
}

}  // namespace gk
