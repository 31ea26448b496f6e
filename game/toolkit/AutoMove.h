#pragma once
// Moves its object between two points set in the editor: once (after a delay), looping, or back and
// forth, shaped by a curve (input and output 0..1).
#include <memory>

#include "engine/anim/animation_curve.h"
#include "engine/core/core.h"
#include "game/toolkit/clTimerBetweenValue.h"

class AutoMove : public eng::Component {
public:
    enum SpaceType : int32_t { Local = 0, World = 1 };
    enum MoveType : int32_t { Once = 0, Loop = 1, PingPong = 2 };

    SpaceType spaceType = Local;
    MoveType moveType = Once;
    bool autoStart = false;
    eng::Vec3 beginPos;
    eng::Vec3 endPos;
    float duration = 1.0f;
    float delay = 0.0f;
    float curDelay = 0.0f;
    // A curve without keys moves linearly.
    eng::AnimationCurve curve;
    clTimerBetweenValue btv;
    bool IsRunning = false;

    void Start() override;
    void Update() override;

    void Init();
    // Restarts the run at that fraction of the time, with the delay again.
    void Play(float rate = 0.0f);
    void Reset() { Play(0.0f); }
    void Pause() { IsRunning = false; }
    void Resume() { IsRunning = true; }

    std::shared_ptr<eng::AnimationCurveAsset> curveAsset() const { return curveAsset_; }
    void setCurveAsset(std::shared_ptr<eng::AnimationCurveAsset> asset);

    static void registerType();

private:
    // Advances by dt and places the object on the shaped run.
    void Step(float dt);

    std::shared_ptr<eng::AnimationCurveAsset> curveAsset_;
};
