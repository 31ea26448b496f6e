#include "engine/audio/audio_registry.h"

#include "engine/assets/asset_loaders.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"

namespace eng {

void registerAudioComponents() {
    AudioSource::registerType();
    AudioListener::registerType();
}

void registerAudioAssetLoaders() {
    AssetLoaders::add(".wav", [](const std::vector<uint8_t>& bytes, const std::string& name, const SiblingReader&) {
        std::vector<LoadedAsset> out;
        // A bad file yields no asset; the clip's reader has logged why.
        if (auto clip = AudioClip::fromWav(bytes, name)) out.push_back({name, clip});
        return out;
    });
}

}  // namespace eng
