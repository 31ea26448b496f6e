#pragma once
// engine/audio: clips, the mixer, scene sources and the listener, and the back ends.
//
//   wav.h                 decodeWav: RIFF WAVE, 8/16-bit PCM, mono or stereo, any rate
//   audio_clip.h          AudioClip: an asset of float samples
//   audio_mixer.h         AudioMixer, VoiceId, VoiceSettings: voices with volume, pitch, loop, pause, time
//   audio_source.h        AudioSource: component playing a clip on the shared mixer
//   audio_listener.h      AudioListener: component; global listener volume and pause
//   null_audio_backend.h  NullAudioBackend: no device; mixes game time away and records what played
//   sdl_audio_backend.h   SdlAudioBackend: an SDL audio device pulling from the mixer
//   audio_registry.h      registerAudioComponents, registerAudioAssetLoaders
//
// The headless runner calls NullAudioBackend::advance(Time::deltaTime) once per frame; the window
// runner opens an SdlAudioBackend on AudioMixer::shared().
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_registry.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/audio/wav.h"
