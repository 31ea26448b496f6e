#pragma once
// The promotion library's tween and the two small behaviours its own object templates carry.
//
// PromletTween moves its object's local scale to a target over a time, linearly, and then sends the
// completion handler named by text to every component of the object that binds it by name in
// eng::PersistentCalls ("Type.handler", with the completion's argument type). One scale tween per object:
// a new one replaces the running one, whose completion is then never sent. A tween asked for during a
// frame's updates takes its first step in the next frame; it runs on scaled frame time while its object
// is active, and goes with its object.
#include <string>
#include <variant>

#include "engine/core/core.h"
#include "game/toolkit/clTimerBetweenValue.h"

namespace promletsdk {

// The argument handed to a completion handler: none, a flag or a scale.
using TweenParam = std::variant<std::monostate, bool, eng::Vec3>;

class PromletTween : public eng::Component {
public:
    // Starts (or restarts) the scale tween of `target`, null without a target.
    static PromletTween* ScaleTo(eng::GameObject* target, eng::Vec3 scale, float time, std::string oncomplete = {},
                                 TweenParam oncompleteparams = {});

    bool IsRunning() const { return running_; }

    void Update() override;

private:
    void Send(const std::string& handler, const TweenParam& param);

    clTimerBetweenValue timer_;
    eng::Vec3 target_;
    std::string oncomplete_;
    TweenParam params_;
    bool running_ = false;
    int askedInFrame_ = -1;
};

// A pop-in: a short squash to 0.9 of the scale and back, after which the object's button takes clicks.
class PopupAnimation : public eng::Component {
public:
    static constexpr float kStepTime = 0.1f;

    void oncompleteScaleMax(eng::Vec3 scale);
    void oncompleteScaleMin(eng::Vec3 scale);
    // Enables the object's button.
    void oncomplete();
};

// An item of a list that animates in: the last item to finish enables the buttons of all its siblings.
class ScrollItemAnimation : public eng::Component {
public:
    void oncomplete(bool isLastItem);
};

// Component types and their handlers bound by name.
void RegisterAnimationTypes();

}  // namespace promletsdk
