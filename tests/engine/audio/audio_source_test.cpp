/*
 * Checks that audio components turn their settings and life cycle into voices. AudioSource and
 * AudioListener act on the process-wide AudioMixer::shared(), where the tests look for the result,
 * either through the mixer or through a NullAudioBackend attached to it. Game time passes only
 * through advance, so positions and peaks are exact. The remaining tests look up registered
 * components and loaders by name, and open the SDL backend on a mixer of its own.
 */
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/assets/asset_loaders.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_registry.h"
#include "engine/audio/null_audio_backend.h"
#include "engine/audio/sdl_audio_backend.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"

namespace {

using eng::AudioClip;
using eng::AudioMixer;
using eng::AudioSource;

// The constant level of 0.5 makes the expected peak simply 0.5 times the volumes in force.
std::shared_ptr<AudioClip> clip(const char* name, std::size_t frames, bool loudEnd = false) {
    std::vector<float> s(frames, 0.5f);
    if (loudEnd) s.back() = 1.0f;
    return AudioClip::fromSamples(std::move(s), 1, 48000, name);
}

TEST(AudioSource, OneShotPlaysAndEnds) {
    eng::NullAudioBackend backend(AudioMixer::shared());
    auto* object = eng::World::current().createObject("SoundRoot");
    auto* source = object->AddComponent<AudioSource>();
    // With this off, the single play recorded below can only come from the explicit play().
    source->setPlayOnAwake(false);
    // 480 frames at 48000 Hz last 10 ms.
    source->setClip(clip("audio_pic", 480));
    source->setVolume(0.8f);
    source->play();
    EXPECT_TRUE(source->isPlaying());
    ASSERT_EQ(backend.played().size(), 1u);
    EXPECT_EQ(backend.played()[0].clip, "audio_pic");
    EXPECT_FLOAT_EQ(backend.played()[0].volume, 0.8f);

    source->setMute(true);
    // Mute silences the voice but does not hold it: these 5 ms are counted in time() below.
    backend.advance(0.005);
    EXPECT_EQ(backend.lastPeak(), 0.0f);
    source->setMute(false);
    source->pause();
    EXPECT_FALSE(source->isPlaying());
    source->unPause();
    EXPECT_NEAR(source->time(), 0.005f, 1e-6);
    // 5 ms and 6 ms add up to 11 ms, past the end of the 10 ms clip.
    backend.advance(0.006);
    EXPECT_FALSE(source->isPlaying());
}

TEST(AudioSource, PlayOnAwakeAndDisableStops) {
    eng::NullAudioBackend backend(AudioMixer::shared());
    // A detached object is not in the world yet, so clip and loop can be set before addRoot
    // triggers the play on awake.
    auto holder = eng::GameObject::CreateDetached("Music");
    auto* source = holder->AddComponent<AudioSource>();
    source->setClip(clip("music", 48000));
    source->setLoop(true);
    EXPECT_FALSE(source->isPlaying());
    eng::GameObject* music = eng::World::current().addRoot(holder);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(AudioMixer::shared().voiceCount(), 1u);
    // Deactivating the object ends the voice instead of pausing it, so the mixer's count falls to
    // 0.
    music->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(AudioMixer::shared().voiceCount(), 0u);
}

TEST(AudioSource, DestroyStopsTheVoice) {
    auto* object = eng::World::current().createObject("SoundRoot");
    auto* source = object->AddComponent<AudioSource>();
    source->setClip(clip("audio_tool", 48000));
    source->play();
    EXPECT_EQ(AudioMixer::shared().voiceCount(), 1u);
    eng::World::current().destroy(object);
    // The count is taken after one world frame, so the voice has to be gone by the end of that
    // frame.
    eng::World::current().frame(1.0f / 60);
    EXPECT_EQ(AudioMixer::shared().voiceCount(), 0u);
}

TEST(AudioListener, VolumeAndPauseAreGlobal) {
    eng::NullAudioBackend backend(AudioMixer::shared());
    eng::AudioListener::setVolume(0.5f);
    // Played straight on the mixer, without an AudioSource, to show that the listener's settings
    // reach such voices too.
    AudioMixer::shared().play(clip("c", 4800));
    // Only 480 of the 4800 frames are used up here, so the later silence is due to the pause and
    // not to the clip's end.
    backend.advance(0.01);
    EXPECT_FLOAT_EQ(backend.lastPeak(), 0.25f);
    eng::AudioListener::setPause(true);
    backend.advance(0.01);
    EXPECT_EQ(backend.lastPeak(), 0.0f);
    EXPECT_TRUE(eng::AudioListener::pause());
}

TEST(AudioRegistry, ComponentsAndWavLoaderAreRegistered) {
    eng::registerAudioComponents();
    eng::registerAudioAssetLoaders();
    const auto* type = eng::ComponentRegistry::find("AudioSource");
    ASSERT_NE(type, nullptr);
    for (const char* field : {"clip", "volume", "pitch", "loop", "mute", "playOnAwake"})
        EXPECT_NE(type->field(field), nullptr) << field;
    EXPECT_NE(eng::ComponentRegistry::find("AudioListener"), nullptr);
    EXPECT_NE(eng::AssetLoaders::find("audio_btn.wav"), nullptr);
}

TEST(SdlAudioBackend, OpensTheDummyDevice) {
    // SDL reads this variable when its audio starts, so it must be set before open. The dummy
    // driver needs no sound hardware.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioMixer mixer;
    eng::SdlAudioBackend backend(mixer);
    // An SDL build may lack the dummy driver, which says nothing about the backend, so the test is
    // skipped.
    if (!backend.open(44100, 512)) GTEST_SKIP() << "no SDL dummy audio driver";
    EXPECT_TRUE(backend.isOpen());
    EXPECT_GT(mixer.sampleRate(), 0);
    backend.close();
    EXPECT_FALSE(backend.isOpen());
}

}  // namespace
