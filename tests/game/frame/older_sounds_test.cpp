// The earlier sound managers: sounds through the earlier bundle loader, and sounds and music from the
// built-in resources folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bundles_fixture.h"
#include "engine/assets/resources.h"
#include "engine/audio/audio.h"
#include "engine/core/core.h"
#include "game/frame/ABAudioManager.h"
#include "game/frame/ABManager.h"
#include "sounds_fixture.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

// One frame at 60 per second. The frame counts below follow from it: 8 frames are about 0.13 s and
// 30 are 0.5 s.
constexpr float kDt = 1.0f / 60.0f;

class OlderSoundsTest : public ::testing::Test {
protected:
    void SetUp() override {
        eng::registerAudioAssetLoaders();
        // Made anew for each test, so the list of played sounds starts empty.
        backend = std::make_unique<eng::NullAudioBackend>(eng::AudioMixer::shared());
    }
    // The backend advances first, so the manager's Update sees playback that has already moved on
    // by this frame. A template, because both managers are driven by it.
    template <class Manager>
    void Frame(Manager* audio, int n = 1) {
        for (int i = 0; i < n; ++i) {
            backend->advance(kDt);
            audio->Update(kDt);
            eng::World::current().frame(kDt);
        }
    }
    // Clip names in the order they were started, since the last clearPlayed.
    std::vector<std::string> Played() const {
        std::vector<std::string> out;
        for (const auto& r : backend->played())
            out.push_back(r.clip);
        return out;
    }

    std::unique_ptr<eng::NullAudioBackend> backend;
};

TEST_F(OlderSoundsTest, BundleSoundsAreKeptByNameAndMusicIsNeverSwitched) {
    bundles_test::BundleFolder folder;
    folder.Bundle("single/audio/sound/audio_pic", {{"audio_pic.wav", sounds_test::Wav(0.1)}});
    ASSERT_TRUE(Single<ABManager>::m_Instance()->Init({}));
    ABAudioManager* audio = Single<ABAudioManager>::m_Instance();
    ASSERT_TRUE(audio->Init({}));
    // Init builds the object tree that holds the music source.
    ASSERT_NE(eng::GameObject::Find("AudioManager/MusicRoot/Music"), nullptr);

    // Naming a sound twice in one request gives a single entry.
    audio->LoadSoundClip(std::vector<std::string>{"audio_pic", "audio_pic"});
    ASSERT_EQ(audio->mAudios.size(), 1u);
    ASSERT_NE(audio->mAudios["audio_pic"], nullptr);
    auto& bundles = Single<ABManager>::m_Instance()->mABDictionary;
    EXPECT_EQ(bundles.count("audio_pic"), 1u) << "the bundle is kept under the sound's name";

    // The volume played is the general value times the sound's own: 0.5 x 0.5 = 0.25. A sound at
    // volume 0 and a name that was not loaded start nothing, so one sound is listed.
    audio->SetSoundValue(0.5f);
    audio->AddSound("audio_pic", 0.5f);
    audio->AddSound("audio_pic", 0.0f);
    audio->AddSound("audio_never_loaded", 1.0f);
    ASSERT_EQ(Played(), std::vector<std::string>{"audio_pic"});
    EXPECT_FLOAT_EQ(backend->played()[0].volume, 0.25f);
    // Eight frames pass the clip's 0.1 s, so it has ended by the last Update.
    Frame(audio, 8);
    EXPECT_TRUE(audio->mSounds.empty()) << "a finished sound is dropped";

    audio->AddLoopSound("audio_pic", "loop", 1.5f);
    // Loops are kept under the caller's key, not the sound's name. The count is asserted first
    // because operator[] would otherwise insert a null source and the next line would dereference
    // it.
    ASSERT_EQ(audio->mLoopSounds.count("loop"), 1u);
    EXPECT_TRUE(audio->mLoopSounds["loop"]->loop());
    // StopAudio silences the loop but leaves its entry in the map; CleanClip below is what removes
    // it.
    audio->StopAudio();
    EXPECT_FALSE(audio->mLoopSounds["loop"]->isPlaying());

    // Music loads and switches nothing, whatever is asked.
    audio->LoadMusicClip("theme");
    audio->ChangeMusic("theme");
    audio->LerpChangeMusic("theme", 0.5f);
    EXPECT_FALSE(audio->isPlayingMusic);
    EXPECT_EQ(audio->CurMusicName, "");
    EXPECT_FALSE(audio->mMusic->isPlaying());

    audio->CleanClip();
    EXPECT_TRUE(audio->mAudios.empty());
    EXPECT_TRUE(audio->mLoopSounds.empty());
    EXPECT_EQ(bundles.count("audio_pic"), 0u) << "the sound's bundle is released";
}

TEST_F(OlderSoundsTest, ResourceSoundsPlayAndTheSameTrackRestarts) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Audio/Sound");
    std::filesystem::create_directories(dir.path() / "Audio/Music");
    // Binary mode keeps the sample bytes from newline translation. The temporary stream closes at
    // the end of the statement, so the file is complete before it is loaded.
    std::ofstream(dir.path() / "Audio/Sound/click.wav", std::ios::binary) << sounds_test::Wav(0.1);
    // Two seconds long, so the track is still playing after the 30 frames below.
    std::ofstream(dir.path() / "Audio/Music/theme.wav", std::ios::binary) << sounds_test::Wav(2.0);
    eng::Resources::reset();
    eng::Resources::setRoot(dir.path().string());

    AudioManager* audio = Single<AudioManager>::m_Instance();
    ASSERT_TRUE(audio->Init({}));
    audio->LoadSoundClip("click");
    audio->LoadMusicClip(std::vector<std::string>{"theme"});
    // Sounds and music share one map, although they come from different folders.
    ASSERT_NE(audio->mAudios["click"], nullptr);
    ASSERT_NE(audio->mAudios["theme"], nullptr);

    audio->SetSoundValue(0.5f);
    audio->AddSound("click");
    ASSERT_EQ(Played(), std::vector<std::string>{"click"});
    // Without a volume argument the sound plays at the general value itself.
    EXPECT_FLOAT_EQ(backend->played()[0].volume, 0.5f);

    // The capture must exist before the call whose message it checks. An unknown track is reported
    // and changes nothing.
    testing_support::LogCapture log;
    audio->ChangeMusic("nothing");
    EXPECT_TRUE(log.contains("nothing音乐不存在"));
    EXPECT_FALSE(audio->isPlayingMusic);

    audio->ChangeMusic("theme");
    EXPECT_TRUE(audio->isPlayingMusic);
    Frame(audio, 30);
    ASSERT_TRUE(audio->mMusic->isPlaying());
    // Empties the list, so what follows shows just the restart.
    backend->clearPlayed();
    audio->ChangeMusic("theme");
    EXPECT_EQ(Played(), std::vector<std::string>{"theme"}) << "the playing track starts again";
    EXPECT_TRUE(audio->mMusic->isPlaying());

    // Dropping the clips also stops the music and takes its clip away, so the source keeps no
    // reference to it.
    audio->CleanClip();
    EXPECT_TRUE(audio->mAudios.empty());
    EXPECT_FALSE(audio->mMusic->isPlaying());
    EXPECT_EQ(audio->mMusic->clip(), nullptr);
    // Done while the temporary folder still exists, so the resources do not outlive their root.
    eng::Resources::reset();
}

}  // namespace
