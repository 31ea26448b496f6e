#pragma once
// Plays the states of an AnimatorController on its object and the objects below.
//
// Rules:
// - Each layer has a current state (at first its default state) and a normalised time: 0 at the
//   state's start, 1 at the end of one pass of its clip; it keeps growing past 1 (a non-looping clip
//   holds its end pose, a looping one repeats).
// - Each frame (Phase::Animate, installAnim) every enabled animator on an active object advances by
//   the frame's delta time x speed x the state's speed / the clip's length (a clip of length 0 jumps to
//   1), then poses the objects: layers in order, later layers over earlier ones.
// - Play(state, layer, normalizedTime) takes effect at once: the next GetCurrentAnimatorStateInfo
//   returns the new state with that time. Layer -1 means the first layer that has the state. Without a
//   normalizedTime (-infinity) a state that is already current keeps its time, another starts at 0.
//   An unknown state or layer is logged and changes nothing. The pose follows at the next advance.
// - Update(dt) advances and poses by hand, also while the animator is disabled.
// - Rebind() finds the animated objects again (after the hierarchy changed) and puts every layer back
//   to its default state at time 0.
// - An animator without a controller, or whose controller has no state, counts as no animator:
//   hasStates() says so (Animator::usableOn finds only animators that have states), its queries return
//   an invalid info with time 0, and Play does nothing.
// - The state is kept while the object is inactive or the animator is disabled.
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace eng {

class World;

struct AnimatorStateInfo {
    bool valid = false;
    std::string name;
    std::string layerName;
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds of one pass at the state's speed
    float speed = 1.0f;
    bool loop = false;
    // The state's name, or "<layer>.<state>".
    bool IsName(const std::string& n) const { return valid && (n == name || n == layerName + "." + name); }
};

class Animator : public Component {
public:
    float speed = 1.0f;

    std::shared_ptr<AnimatorController> controller() const { return controller_; }
    void setController(std::shared_ptr<AnimatorController> c);
    bool hasStates() const { return controller_ && controller_->hasStates(); }
    // The object's animator when it has states, else null.
    static Animator* usableOn(const GameObject* object);

    void Play(const std::string& stateName, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    bool HasState(int layer, const std::string& stateName) const;
    int layerCount() const { return controller_ ? static_cast<int>(controller_->layers.size()) : 0; }
    using Component::Update;
    void Update(float deltaTime);
    void Rebind();

    void OnEnable() override;
    void OnDisable() override;

    static void registerType();

private:
    struct LayerState {
        int state = 0;
        float time = 0.0f;
    };
    struct Binding {
        Ref<GameObject> target;
    };
    void reset();
    void advance(float dt);
    void pose();
    GameObject* bind(int layer, int state, size_t curve);

    std::shared_ptr<AnimatorController> controller_;
    std::vector<LayerState> layers_;
    // Per layer, state and curve.
    std::vector<std::vector<std::vector<Binding>>> bindings_;
};

// Adds the Phase::Animate hook that advances the enabled animators. Returns the hook id.
int installAnim(World& world);

}  // namespace eng
