/*
 * Passes volume and pause straight to the shared AudioMixer and keeps no state of its own.
 */
#include "engine/audio/audio_listener.h"

#include "engine/audio/audio_mixer.h"
#include "engine/core/registry.h"

namespace eng {

float AudioListener::volume() {
    return AudioMixer::shared().listenerVolume();
}
// The mixer clamps the value, so after setting 2 volume() returns 1.
void AudioListener::setVolume(float volume) {
    AudioMixer::shared().setListenerVolume(volume);
}
bool AudioListener::pause() {
    return AudioMixer::shared().pausedAll();
}
void AudioListener::setPause(bool paused) {
    AudioMixer::shared().setPausedAll(paused);
}

void AudioListener::registerType() {
    ComponentRegistry::add<AudioListener>("AudioListener");
}

}  // namespace eng
