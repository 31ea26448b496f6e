#pragma once
// The window runner's back end: an SDL audio device whose callback pulls frames from the mixer (the
// mixer locks itself). Float stereo; the device's sample rate is passed on to the mixer.
#include <cstdint>

#include "engine/audio/audio_mixer.h"

namespace eng {

class SdlAudioBackend {
public:
    // The mixer must outlive the back end.
    explicit SdlAudioBackend(AudioMixer& mixer);
    ~SdlAudioBackend();
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;

    // False with a log line when no device can be opened; the game then runs silent.
    bool open(int sampleRate = 48000, int bufferFrames = 1024);
    void close();
    bool isOpen() const { return device_ != 0; }

private:
    static void callback(void* user, std::uint8_t* stream, int length);

    AudioMixer& mixer_;
    std::uint32_t device_ = 0;
};

}  // namespace eng
