/*
 * Checks the audio manager by loading clips from sound and music bundles, playing them into a null
 * back end and reading back what was started, how loud it was and which sources remain. Sounds are
 * one-shots, each on its own object under SoundRoot, while music uses one looping source whose
 * volume is faded over time. Time passes only in Frame, so fades and sound lengths are counted in
 * frames of 1/60 s. Bundles must be in place before Start, and a clip must be loaded before it can
 * be played.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bundles_fixture.h"
#include "sounds_fixture.h"
#include "engine/assets/asset_bundle.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "game/frame/ABAudioManagerDepend.h"
#include "game/frame/ABManagerDepend.h"
#include "support/log_capture.h"

namespace {

// At this step 0.1 s is 6 frames and a 0.5 s fade is 30.
constexpr float kDt = 1.0f / 60.0f;

using sounds_test::Wav;

class SoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Bundle entries ending in .wav become clips through these loaders, so they are registered
        // before anything is loaded.
        eng::registerAudioAssetLoaders();
        backend = std::make_unique<eng::NullAudioBackend>(eng::AudioMixer::shared());
    }
    // Sound bundles of 0.1 s each, and two music bundles "theme" and "theme2" of 2 s.
    void MakeBundles(const std::vector<std::string>& sounds) {
        std::map<std::string, std::vector<std::string>> manifest;
        for (const std::string& name : sounds) {
            // The empty list means the bundle depends on no other.
            manifest["single/audio/sound/" + name] = {};
            folder.Bundle("single/audio/sound/" + name, {{name + ".wav", Wav(0.1)}});
        }
        for (const char* track : {"theme", "theme2"}) {
            manifest[std::string("single/audio/music/") + track] = {};
            folder.Bundle(std::string("single/audio/music/") + track, {{std::string(track) + ".wav", Wav(2.0)}});
        }
        folder.Manifest(manifest);
    }
    // Starts the bundle manager first, because the audio manager loads its clips through it. The
    // checks are EXPECT and not ASSERT, since a gtest ASSERT can only be used in a function
    // returning void.
    ABAudioManagerDepend* Start() {
        EXPECT_TRUE(Single<ABManagerDepend>::m_Instance()->Init({}));
        ABAudioManagerDepend* audio = Single<ABAudioManagerDepend>::m_Instance();
        EXPECT_TRUE(audio->Init({}));
        return audio;
    }
    // One frame as the game runs it: audio mixed, the manager's tick, then the frame (deferred destroys).
    void Frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            backend->advance(kDt);
            Single<ABAudioManagerDepend>::m_Instance()->Update(kDt);
            eng::World::current().frame(kDt);
        }
    }
    // Counts the live one-shot objects; without a SoundRoot it gives 0, so tests that need the
    // root check for it separately.
    static size_t SoundObjects() {
        eng::GameObject* root = eng::GameObject::Find("AudioManager/SoundRoot");
        return root ? root->childCount() : 0;
    }
    // Clip names in the order they were started, including sounds that have ended since;
    // clearPlayed starts the record afresh.
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (const auto& r : backend->played())
            out.push_back(r.clip);
        return out;
    }

    bundles_test::BundleFolder folder;
    std::unique_ptr<eng::NullAudioBackend> backend;
};

TEST_F(SoundsTest, InitBuildsTheAudioObjects) {
    MakeBundles({});
    ABAudioManagerDepend* audio = Start();
    EXPECT_TRUE(audio->CheckIsInit());
    ASSERT_NE(eng::GameObject::Find("AudioManager"), nullptr);
    EXPECT_NE(eng::GameObject::Find("AudioManager/SoundRoot"), nullptr);
    eng::GameObject* listener = eng::GameObject::Find("AudioManager/AudioListener");
    ASSERT_NE(listener, nullptr);
    EXPECT_NE(listener->GetComponent<eng::AudioListener>(), nullptr);
    eng::GameObject* music = eng::GameObject::Find("AudioManager/MusicRoot/Music");
    ASSERT_NE(music, nullptr);
    // The manager's music pointer must be the very component found in the scene, not a second
    // source.
    ASSERT_EQ(audio->mMusic.get(), music->GetComponent<eng::AudioSource>());
    EXPECT_TRUE(audio->mMusic->loop());
    EXPECT_FALSE(audio->mMusic->isPlaying());
    EXPECT_FLOAT_EQ(audio->mSoundValue, 1.0f);
    EXPECT_FLOAT_EQ(audio->mMusicValue, 1.0f);
}

// Clips are stored under the full bundle key but carry the short name, which is also the name
// AddSound takes.
TEST_F(SoundsTest, GameSoundsLoadByNameAndOverlappingOneShotsEndWithinAFrame) {
    ASSERT_EQ(ABAudioManagerDepend::SoundNames.size(), 15u);
    MakeBundles(ABAudioManagerDepend::SoundNames);
    ABAudioManagerDepend* audio = Start();
    audio->LoadSoundClip(ABAudioManagerDepend::SoundNames);
    ASSERT_EQ(audio->mSoundClips.size(), 15u);
    for (const std::string& name : ABAudioManagerDepend::SoundNames) {
        auto it = audio->mSoundClips.find("single/audio/sound/" + name);
        ASSERT_NE(it, audio->mSoundClips.end()) << name;
        ASSERT_NE(it->second, nullptr) << name;
        EXPECT_EQ(it->second->name(), name);
    }

    for (int i = 0; i < 3; ++i)
        audio->AddSound("audio_pic", 1.0f);
    audio->AddSound("audio_tool", 1.0f);
    // Three plays of one clip give three separate starts; a later one neither replaces nor joins
    // an earlier one.
    EXPECT_EQ(Played(), (std::vector<std::string>{"audio_pic", "audio_pic", "audio_pic", "audio_tool"}));
    for (const auto& r : backend->played()) {
        EXPECT_FLOAT_EQ(r.volume, 1.0f);
        EXPECT_FALSE(r.loop);
    }
    Frame();
    EXPECT_EQ(SoundObjects(), 4u);
    EXPECT_EQ(audio->mSounds.size(), 4u);

    // 0.1 s is six frames; a frame later the sources are gone.
    Frame(7);
    EXPECT_EQ(SoundObjects(), 0u);
    EXPECT_TRUE(audio->mSounds.empty());
}

// Uses the real content pack in place of the generated bundles, so it catches a missing, empty or
// silent sound file.
TEST_F(SoundsTest, ShippedSoundsLoadFromTheContentPackAndAreHeard) {
    // The root has to change before Start, so that the managers begin on the pack and not on the
    // fixture's folder.
    eng::AssetBundle::setRoot(DUDIRUZ_BUNDLE_DIR);
    ABAudioManagerDepend* audio = Start();
    // Capturing begins after Start, so only messages from loading the clips are checked.
    testing_support::LogCapture log;
    audio->LoadSoundClip(ABAudioManagerDepend::SoundNames);
    EXPECT_FALSE(log.contains("Failed")) << "every sound bundle of the start-up list is in the pack";
    for (const std::string& name : ABAudioManagerDepend::SoundNames) {
        const auto& clip = audio->mSoundClips["single/audio/sound/" + name];
        ASSERT_NE(clip, nullptr) << name;
        EXPECT_EQ(clip->name(), name);
        EXPECT_GT(clip->length(), 0.0) << name;
        EXPECT_LT(clip->length(), 3.0) << name << " is a short sound";

        // Without this the record would still hold the sounds of earlier rounds and the comparison
        // below would fail.
        backend->clearPlayed();
        audio->AddSound(name, 1.0f);
        ASSERT_EQ(Played(), std::vector<std::string>{name});
        float peak = 0.0f;
        // Keeps the loudest peak of the first 6 frames, or 0.1 s, since a sound may begin quietly.
        for (int i = 0; i < 6; ++i) {
            backend->advance(kDt);
            peak = std::max(peak, backend->lastPeak());
        }
        EXPECT_GT(peak, 0.01f) << name << " is heard";
        // Stops the sound and lets its object go, so the next name's peak cannot come from this
        // one's tail.
        audio->StopSound();
        Frame();
    }
    EXPECT_EQ(SoundObjects(), 0u);
}

TEST_F(SoundsTest, NoRateOrNoSuchSoundPlaysNothing) {
    MakeBundles({"audio_pic"});
    ABAudioManagerDepend* audio = Start();
    audio->LoadSoundClip("audio_pic");
    audio->AddSound("audio_pic", 0.0f);
    audio->AddSound("audio_pic", -1.0f);
    // A comparison such as rate <= 0 is false for NaN, so NaN needs its own case beside zero and
    // the negative rate.
    audio->AddSound("audio_pic", std::nanf(""));
    audio->AddSound("audio_never_loaded", 1.0f);
    Frame();
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(SoundObjects(), 0u);
}

// A failed load still leaves an entry with a null clip, so a key in mSoundClips does not mean
// there is something to play.
TEST_F(SoundsTest, MissingBundleIsKeptAsNoClipAndPlaysNothing) {
    MakeBundles({});
    ABAudioManagerDepend* audio = Start();
    testing_support::LogCapture log;
    audio->LoadSoundClip("audio_gone");
    EXPECT_TRUE(log.contains("single/audio/sound/audio_gone"));
    // The count comes first because operator[] on the next line would itself insert a null entry.
    ASSERT_EQ(audio->mSoundClips.count("single/audio/sound/audio_gone"), 1u);
    EXPECT_EQ(audio->mSoundClips["single/audio/sound/audio_gone"], nullptr);
    audio->AddSound("audio_gone", 1.0f);
    Frame(2);
    EXPECT_TRUE(Played().empty());
    EXPECT_EQ(SoundObjects(), 0u);
}

// A paused source reports that it is not playing, so isPlaying alone cannot decide when a one-shot
// is done and may be removed.
TEST_F(SoundsTest, PausedOneShotWaitsForItsResume) {
    MakeBundles({"audio_coin1"});
    ABAudioManagerDepend* audio = Start();
    audio->LoadSoundClip("audio_coin1");
    audio->AddSound("audio_coin1", 1.0f);
    // Two frames use a third of the 0.1 s, leaving about 4 frames to play after the resume.
    Frame(2);
    audio->PauseSound();
    Frame(30);  // far longer than the sound
    EXPECT_EQ(SoundObjects(), 1u) << "a paused sound is not finished";
    ASSERT_EQ(audio->mSounds.size(), 1u);
    EXPECT_FALSE(audio->mSounds[0]->isPlaying());

    audio->ResumeSound();
    EXPECT_TRUE(audio->mSounds[0]->isPlaying());
    EXPECT_EQ(backend->played().size(), 1u) << "resumed, not started again";
    // Ten frames cover the 4 that remain and the removal of the object.
    Frame(10);
    EXPECT_EQ(SoundObjects(), 0u);

    // Stopped sounds are finished.
    audio->AddSound("audio_coin1", 1.0f);
    audio->StopSound();
    Frame();
    EXPECT_EQ(SoundObjects(), 0u);
}

// A sound starts at the master value times its rate. CloseSound and OpenSound also reach sounds
// that are already playing.
TEST_F(SoundsTest, VolumesScaleByRateAndCloseAndOpenRestore) {
    MakeBundles({"audio_gou"});
    ABAudioManagerDepend* audio = Start();
    audio->LoadSoundClip("audio_gou");
    audio->SetSoundValue(0.5f);
    audio->AddSound("audio_gou", 0.5f);
    ASSERT_EQ(backend->played().size(), 1u);
    // Master 0.5 times rate 0.5 gives 0.25.
    EXPECT_FLOAT_EQ(backend->played()[0].volume, 0.25f);
    audio->CloseSound();
    EXPECT_FLOAT_EQ(audio->mSoundValue, 0.0f);
    EXPECT_FLOAT_EQ(audio->mSounds[0]->volume(), 0.0f);
    audio->OpenSound();
    // The value from before CloseSound comes back, not the default of 1.
    EXPECT_FLOAT_EQ(audio->m_SoundValue(), 0.5f);
    // The playing source takes the master value itself, 0.5, and not the 0.25 it started with.
    EXPECT_FLOAT_EQ(audio->mSounds[0]->volume(), 0.5f);
}

// Every load must be matched by a clean: two loads give a refCount of 2, the first clean leaves 1,
// and the second unloads the bundle and removes the clip entry.
TEST_F(SoundsTest, LoadingTwiceTakesASecondReferenceAndKeepsTheFirstClip) {
    MakeBundles({"audio_boom"});
    ABAudioManagerDepend* audio = Start();
    audio->LoadSoundClip("audio_boom");
    auto first = audio->mSoundClips["single/audio/sound/audio_boom"];
    audio->LoadSoundClip("audio_boom");
    EXPECT_EQ(audio->mSoundClips["single/audio/sound/audio_boom"], first);
    // A reference, so the counts further down read the manager's live table.
    auto& bundles = Single<ABManagerDepend>::m_Instance()->mABDictionary;
    ASSERT_EQ(bundles.count("single/audio/sound/audio_boom"), 1u);
    EXPECT_EQ(bundles["single/audio/sound/audio_boom"]->refCount, 2);

    // One clean gives one reference back; the clip stays until the bundle unloads.
    audio->CleanSoundClip("audio_boom");
    EXPECT_EQ(audio->mSoundClips.count("single/audio/sound/audio_boom"), 1u);
    audio->CleanSoundClip("audio_boom");
    EXPECT_EQ(audio->mSoundClips.count("single/audio/sound/audio_boom"), 0u);
    EXPECT_EQ(bundles.count("single/audio/sound/audio_boom"), 0u);
}

// Follows one track through a refused start, a fade-in, a repeated request and two ways of
// stopping. A track that is not loaded is logged and leaves isPlayingMusic false.
TEST_F(SoundsTest, MusicFadesInAndOut) {
    MakeBundles({});
    ABAudioManagerDepend* audio = Start();
    testing_support::LogCapture log;
    audio->ChangeMusic("theme");
    EXPECT_TRUE(log.contains("theme音乐不存在"));
    EXPECT_FALSE(audio->isPlayingMusic);

    audio->LoadMusicClip("theme");
    audio->LerpChangeMusic("theme", 0.5f);
    EXPECT_TRUE(audio->mMusic->isPlaying());
    EXPECT_FLOAT_EQ(audio->mMusic->volume(), 0.0f);
    Frame(15);
    // 15 frames are 0.25 s, half of the fade, so the volume is near 0.5; the tolerance allows
    // about one frame's step of 0.033.
    EXPECT_NEAR(audio->mMusic->volume(), 0.5f, 0.05f);
    Frame(20);
    // 35 frames in all pass the end of the fade, and the volume stops at exactly 1.
    EXPECT_FLOAT_EQ(audio->mMusic->volume(), 1.0f);
    const size_t started = backend->played().size();
    audio->LerpChangeMusic("theme", 0.5f);  // already playing: nothing
    EXPECT_EQ(backend->played().size(), started);

    audio->LerpStopMusic(0.5f);
    // The flag drops as soon as the fade-out begins, while the source itself plays on until the
    // volume has run down.
    EXPECT_FALSE(audio->isPlayingMusic);
    Frame(35);
    EXPECT_FALSE(audio->mMusic->isPlaying());

    // At volume 0 there is nothing to fade: it stops at once.
    audio->SetMusicValue(0.0f);
    audio->ChangeMusic("theme");
    EXPECT_TRUE(audio->mMusic->isPlaying());
    audio->LerpStopMusic(0.5f);
    EXPECT_FALSE(audio->mMusic->isPlaying());
}

TEST_F(SoundsTest, SwitchingTracksRestartsOrCancelsTheFade) {
    MakeBundles({});
    ABAudioManagerDepend* audio = Start();
    // Sets full volume with no track playing, so the fades below all aim at 1.
    audio->SetMusicValue(1.0f);
    audio->StopMusic();
    audio->LoadMusicClip(std::vector<std::string>{"theme", "theme2"});
    audio->LerpChangeMusic("theme", 0.5f);
    Frame(15);
    // About half the fade is done, so the volume is well above 0 and the restart at 0 can be seen.
    ASSERT_GT(audio->mMusic->volume(), 0.3f);
    // Another track fades in from 0 again.
    audio->LerpChangeMusic("theme2", 0.5f);
    EXPECT_EQ(audio->CurMusicName, "theme2");
    EXPECT_FLOAT_EQ(audio->mMusic->volume(), 0.0f);
    Frame(3);
    // 3 of 30 frames give about 0.1; a fade that went on from the old volume would be well above
    // the limit.
    EXPECT_LT(audio->mMusic->volume(), 0.15f);

    // A switch at once ends a fade-out in progress: the new track plays on at full volume.
    Frame(30);
    audio->LerpStopMusic(0.5f);
    // 5 of 30 frames leave the fade-out at about 0.83, still in progress when the track changes.
    Frame(5);
    audio->ChangeMusic("theme");
    EXPECT_TRUE(audio->isPlayingMusic);
    // A second is longer than the rest of the fade-out, so a fade that was not cancelled would
    // have stopped the music by now.
    Frame(60);
    EXPECT_TRUE(audio->mMusic->isPlaying());
    EXPECT_FLOAT_EQ(audio->mMusic->volume(), 1.0f);
    EXPECT_EQ(audio->mMusic->clip()->name(), "theme");
}

}  // namespace
