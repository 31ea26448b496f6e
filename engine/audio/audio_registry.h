#pragma once
// Hooks of engine/audio into the rest of the engine, called once at start-up.
namespace eng {

// AudioSource and AudioListener in the component registry.
void registerAudioComponents();
// ".wav" files of bundles become AudioClip assets.
void registerAudioAssetLoaders();

}  // namespace eng
