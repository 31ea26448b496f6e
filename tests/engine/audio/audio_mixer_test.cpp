/*
 * Drives AudioMixer by hand: play starts a voice and returns its id, mix pulls a chosen number of
 * stereo frames, and the id is then used to query or change the voice. Most tests run at 8 frames
 * per second, so each output frame can be worked out on paper. A voice moves on only when frames
 * are mixed, so the order of mix calls and setting changes decides the expected numbers. The last
 * test lets NullAudioBackend do the mixing at 48000, in steps of game time.
 */
#include "engine/audio/audio_mixer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/null_audio_backend.h"

namespace {

using eng::AudioClip;
using eng::AudioMixer;

// The default rate equals that of the 8 Hz mixers, so at pitch 1 one sample gives one output
// frame.
std::shared_ptr<AudioClip> mono(std::vector<float> samples, int rate = 8, const char* name = "clip") {
    return AudioClip::fromSamples(std::move(samples), 1, rate, name);
}

// Left channel of `frames` mixed frames.
std::vector<float> left(AudioMixer& mixer, std::size_t frames) {
    // Frames are interleaved, left then right, so two floats are needed for each.
    std::vector<float> out(2 * frames);
    mixer.mix(out.data(), frames);
    std::vector<float> l;
    for (std::size_t i = 0; i < frames; ++i) {
        EXPECT_EQ(out[2 * i], out[2 * i + 1]);  // mono on both sides
        l.push_back(out[2 * i]);
    }
    return l;
}

TEST(AudioMixer, PlaysAClipOnceAtItsVolume) {
    AudioMixer mixer(8);
    const auto id = mixer.play(mono({0.5f, -0.5f, 0.25f, 1.0f}), {0.5f, 1.0f, false});
    EXPECT_TRUE(mixer.isPlaying(id));
    EXPECT_EQ(left(mixer, 2), (std::vector<float>{0.25f, -0.25f}));
    // Two frames at 8 per second are 0.25 s.
    EXPECT_DOUBLE_EQ(mixer.time(id), 0.25);
    // The two samples left are halved to 0.125 and 0.5, and the rest of the block is filled with
    // silence.
    EXPECT_EQ(left(mixer, 4), (std::vector<float>{0.125f, 0.5f, 0.0f, 0.0f}));
    EXPECT_FALSE(mixer.isPlaying(id));
    EXPECT_EQ(mixer.voiceCount(), 0u);
    // The id of an ended voice may still be asked about and reports time 0.
    EXPECT_EQ(mixer.time(id), 0.0);
    // Id 0 means that nothing was started, here for a null clip and for an empty sample list.
    EXPECT_EQ(mixer.play(nullptr), 0u);
    EXPECT_EQ(mixer.play(mono({})), 0u);
}

TEST(AudioMixer, LoopPauseAndStop) {
    AudioMixer mixer(8);
    const auto id = mixer.play(mono({0.1f, 0.2f, 0.3f}), {1.0f, 1.0f, true});
    // Five frames of a three-sample loop stop after the second sample of the second pass, so 0.3
    // is next.
    EXPECT_EQ(left(mixer, 5), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.1f, 0.2f}));
    mixer.pause(id);
    EXPECT_FALSE(mixer.isPlaying(id));
    EXPECT_TRUE(mixer.isPaused(id));
    // A paused voice gives silence without moving on, which is why 0.3 is still the next sample
    // after resume.
    EXPECT_EQ(left(mixer, 2), (std::vector<float>{0, 0}));
    mixer.resume(id);
    EXPECT_EQ(left(mixer, 1), (std::vector<float>{0.3f}));
    // The 0.3 just heard closed a pass, so one whole pass follows before the voice ends.
    mixer.setLoop(id, false);
    EXPECT_EQ(left(mixer, 4), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.0f}));
    EXPECT_FALSE(mixer.isPlaying(id));

    const auto again = mixer.play(mono({0.1f, 0.2f}), {1.0f, 1.0f, true});
    mixer.stop(again);
    EXPECT_EQ(mixer.voiceCount(), 0u);
}

TEST(AudioMixer, PitchAndRateResample) {
    AudioMixer mixer(8);
    // Twice the speed: every other sample, and the clip ends twice as soon.
    mixer.play(mono({0.0f, 0.1f, 0.2f, 0.3f}), {1.0f, 2.0f, false});
    // The positions read are 0, 2 and 4, and 4 is past the end.
    EXPECT_EQ(left(mixer, 3), (std::vector<float>{0.0f, 0.2f, 0.0f}));
    // A clip at half the output rate is interpolated between its samples.
    mixer.play(mono({0.0f, 0.4f}, 4), {1.0f, 1.0f, false});
    // The clip advances 4 / 8 = 0.5 samples a frame, through 0, 0.5, 1, 1.5 and 2: halfway gives
    // 0.2, 1.5 holds the last sample, and 2 is the end.
    const auto l = left(mixer, 5);
    EXPECT_FLOAT_EQ(l[0], 0.0f);
    EXPECT_FLOAT_EQ(l[1], 0.2f);
    EXPECT_FLOAT_EQ(l[2], 0.4f);
    EXPECT_FLOAT_EQ(l[3], 0.4f);  // the last sample is held, not faded to silence
    EXPECT_FLOAT_EQ(l[4], 0.0f);
}

TEST(AudioMixer, StereoListenerVolumeAndClamping) {
    AudioMixer mixer(8);
    // Two samples in two channels make a single frame, so this voice is over before the next clip
    // starts.
    mixer.play(AudioClip::fromSamples({0.5f, -0.5f}, 2, 8, "st"), {});
    std::vector<float> out(2);
    mixer.mix(out.data(), 1);
    EXPECT_EQ(out, (std::vector<float>{0.5f, -0.5f}));

    mixer.setListenerVolume(0.5f);
    mixer.play(mono({0.8f, 0.8f}), {});
    EXPECT_FLOAT_EQ(left(mixer, 1)[0], 0.4f);
    mixer.setListenerVolume(1.0f);
    mixer.play(mono({0.9f}), {});
    mixer.play(mono({0.9f}), {});
    EXPECT_FLOAT_EQ(left(mixer, 1)[0], 1.0f);  // 0.8 + 0.9 + 0.9, clamped

    mixer.setPausedAll(true);
    // A voice started during the global pause waits, and its only sample is still there after the
    // pause is lifted.
    mixer.play(mono({0.5f}), {});
    EXPECT_EQ(left(mixer, 1)[0], 0.0f);
    mixer.setPausedAll(false);
    EXPECT_EQ(left(mixer, 1)[0], 0.5f);
}

TEST(AudioMixer, BadValuesNeverReachTheOutput) {
    AudioMixer mixer(8);
    const auto id = mixer.play(AudioClip::fromSamples({NAN, INFINITY, 0.5f}, 1, 8, "bad"), {NAN, NAN, false});
    std::vector<float> out(6);
    mixer.mix(out.data(), 3);
    for (float v : out)
        EXPECT_TRUE(std::isfinite(v));
    mixer.setPitch(id, INFINITY);
    mixer.setTime(id, NAN);
    // Three samples do not divide into stereo frames, and three channels are refused as such.
    EXPECT_FALSE(AudioClip::fromSamples({0.1f, 0.2f, 0.3f}, 2, 8, "odd"));
    EXPECT_FALSE(AudioClip::fromSamples({0.1f}, 3, 8, "three"));
}

TEST(NullAudioBackend, RecordsPlaysAndEndsVoicesWithGameTime) {
    AudioMixer mixer(48000);
    eng::NullAudioBackend backend(mixer);
    // At 48000 Hz these 4800 samples last 0.1 s, which is six steps of 800 frames.
    const auto clip = AudioClip::fromSamples(std::vector<float>(4800, 0.25f), 1, 48000, "audio_color");
    const auto id = mixer.play(clip, {0.5f, 1.0f, false});
    ASSERT_EQ(backend.played().size(), 1u);
    EXPECT_EQ(backend.played()[0].clip, "audio_color");
    EXPECT_EQ(backend.played()[0].volume, 0.5f);

    for (int frame = 0; frame < 5; ++frame)
        backend.advance(1.0 / 60);  // 4000 frames
    EXPECT_TRUE(mixer.isPlaying(id));
    // The peak is the sample times the voice volume, 0.25 * 0.5.
    EXPECT_FLOAT_EQ(backend.lastPeak(), 0.125f);
    EXPECT_EQ(backend.lastBlock().size(), 2u * 800);
    // The sixth step reaches frame 4800, and the voice is gone when that same call returns.
    backend.advance(1.0 / 60);
    EXPECT_FALSE(mixer.isPlaying(id));
}

}  // namespace
