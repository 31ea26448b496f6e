#pragma once
// A component that plays one clip at a time on the shared mixer.
//
// Rules:
// - playOnAwake: playing starts when the source becomes enabled in an active hierarchy.
// - Disabling or destroying the source stops it.
// - Volume, pitch and loop changes reach a playing voice at once; mute plays at volume 0.
// - isPlaying() is false once a clip that does not loop has ended, and while paused.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/component.h"

namespace eng {

class AudioSource : public Component {
public:
    AudioSource() = default;
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip() const { return clip_; }
    void setClip(std::shared_ptr<AudioClip> clip);  // stops what plays
    float volume() const { return volume_; }
    void setVolume(float volume);
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool value) { playOnAwake_ = value; }

    void play();  // from the start, replacing what plays
    void stop();
    void pause();
    void unPause();
    bool isPlaying() const;
    float time() const;
    void setTime(float seconds);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void registerType();

private:
    float effectiveVolume() const { return mute_ ? 0.0f : volume_; }

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    VoiceId voice_ = 0;
};

}  // namespace eng
