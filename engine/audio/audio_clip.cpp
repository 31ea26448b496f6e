/*
 * Builds AudioClip assets from WAV bytes or from ready float samples. Both factories check their
 * input before making the object, so failure gives a log line and null, never a half-built clip.
 */
#include "engine/audio/audio_clip.h"

#include <cmath>

#include "engine/core/log.h"

namespace eng {

AudioClip::AudioClip(PcmData pcm) : pcm_(std::move(pcm)) {}

std::shared_ptr<AudioClip> AudioClip::fromWav(std::span<const std::uint8_t> bytes, const std::string& name) {
    auto pcm = decodeWav(bytes);
    if (!pcm) {
        Log::warning("AudioClip: cannot read " + name);
        return nullptr;
    }
    auto clip = makeObject<AudioClip>(std::move(*pcm));
    clip->setName(name);
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::vector<float> interleaved, int channels, int sampleRate,
                                                  const std::string& name) {
    // The channel test comes first, so the remainder never divides by zero. Five samples in stereo
    // leave 1 over and are refused.
    if ((channels != 1 && channels != 2) || sampleRate < 1 || interleaved.size() % static_cast<std::size_t>(channels)) {
        Log::warning("AudioClip: refused samples for " + name);
        return nullptr;
    }
    // A single NaN would otherwise spread through the mixer's sums.
    for (float& v : interleaved)
        if (!std::isfinite(v)) v = 0;
    PcmData pcm;
    pcm.channels = channels;
    pcm.sampleRate = sampleRate;
    pcm.samples = std::move(interleaved);
    auto clip = makeObject<AudioClip>(std::move(pcm));
    clip->setName(name);
    return clip;
}

}  // namespace eng
