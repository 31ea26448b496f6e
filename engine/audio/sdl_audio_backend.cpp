#include "engine/audio/sdl_audio_backend.h"

#include <SDL.h>

#include <string>

#include "engine/core/log.h"

namespace eng {

SdlAudioBackend::SdlAudioBackend(AudioMixer& mixer) : mixer_(mixer) {}

SdlAudioBackend::~SdlAudioBackend() {
    close();
}

void SdlAudioBackend::callback(void* user, std::uint8_t* stream, int length) {
    auto* self = static_cast<SdlAudioBackend*>(user);
    const auto frames = static_cast<std::size_t>(length) / (2 * sizeof(float));
    self->mixer_.mix(reinterpret_cast<float*>(stream), frames);
}

bool SdlAudioBackend::open(int sampleRate, int bufferFrames) {
    if (device_ != 0) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(std::string("Audio: SDL audio unavailable: ") + SDL_GetError());
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = sampleRate > 0 ? sampleRate : 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = static_cast<Uint16>(bufferFrames > 0 && bufferFrames <= 8192 ? bufferFrames : 1024);
    want.callback = &SdlAudioBackend::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Format and channels are converted by SDL if need be; a different rate is taken as it is.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        // A machine without a sound device (a virtual display, a server) plays on in silence.
        Log::info(std::string("Audio: no sound device, the game plays without sound (") + SDL_GetError() + ")");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    mixer_.setSampleRate(have.freq);
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudioBackend::close() {
    if (device_ == 0) return;
    SDL_CloseAudioDevice(device_);  // waits for a running callback
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

}  // namespace eng
