/*
 * Runs scale tweens on promotion objects and chains their follow-up steps through handlers looked
 * up by name. Update advances a tween and, at its end, Send offers the stored handler name and
 * argument to the object's components; PopupAnimation uses this to start its next tween from
 * within a handler. The handler names and argument types bound in RegisterAnimationTypes must
 * match the strings and values given to ScaleTo, because the compiler cannot check that link.
 */
#include "game/promotion/PromletAnimation.h"

#include <type_traits>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/ui/button.h"
#include "engine/ui/persistent_calls.h"

namespace promletsdk {

namespace {

void EnableButton(eng::GameObject* o) {
    if (auto* button = o ? o->GetComponent<eng::Button>() : nullptr) button->setEnabled(true);
}

}  // namespace

PromletTween* PromletTween::ScaleTo(eng::GameObject* target, eng::Vec3 scale, float time, std::string oncomplete,
                                    TweenParam oncompleteparams) {
    if (!target) return nullptr;
    auto* tween = target->GetComponent<PromletTween>();
    if (!tween) tween = target->AddComponent<PromletTween>();
    // Starts from the scale the object has now, so replacing a half-finished tween continues
    // without a jump.
    tween->timer_ = clTimerBetweenValue(time, target->transform()->localScale(), scale);
    tween->target_ = scale;
    tween->oncomplete_ = std::move(oncomplete);
    tween->params_ = std::move(oncompleteparams);
    tween->running_ = true;
    tween->askedInFrame_ = eng::Time::frameCount;
    return tween;
}

void PromletTween::Update() {
    // A tween asked for by an earlier update of this frame has not lived through this frame's time.
    if (!running_ || askedInFrame_ == eng::Time::frameCount) return;
    eng::Vec3 v = timer_.vRun(eng::Time::deltaTime);
    if (!timer_.isFinished()) {
        transform()->setLocalScale(v);
        return;
    }
    // Sets the exact target instead of the last interpolated value, so rounding cannot build up
    // over chained tweens.
    transform()->setLocalScale(target_);
    running_ = false;
    // The handler may start the next tween on this very component.
    std::string handler = std::move(oncomplete_);
    TweenParam param = std::move(params_);
    // A moved-from string has unspecified content; clearing it keeps a finished tween from holding
    // an old handler name.
    oncomplete_.clear();
    if (!handler.empty()) Send(handler, param);
}

void PromletTween::Send(const std::string& handler, const TweenParam& param) {
    auto components = gameObject()->components();  // handlers may add or remove components
    bool handled = false;
    for (const auto& c : components) {
        // An earlier handler in this loop may have destroyed a component that the copied list
        // still names.
        if (!c || c->destroyed()) continue;
        handled |= std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                // No argument selects the bindings without a parameter; a flag or a scale selects
                // those of that type.
                if constexpr (std::is_same_v<V, std::monostate>)
                    return eng::PersistentCalls::invokeOn<>(*c, handler);
                else
                    return eng::PersistentCalls::invokeOn<V>(*c, handler, v);
            },
            param);
    }
    if (!handled) eng::Log::warning("promlet tween: nothing on " + path() + " handles " + handler);
}

// With scale 1 the object shrinks to 0.9 in 0.1 s, and the full scale travels along as the
// argument so that oncompleteScaleMin can return to 1 without multiplying back.
void PopupAnimation::oncompleteScaleMax(eng::Vec3 scale) {
    PromletTween::ScaleTo(gameObject(), scale * 0.9f, kStepTime, "oncompleteScaleMin", scale);
}

void PopupAnimation::oncompleteScaleMin(eng::Vec3 scale) {
    PromletTween::ScaleTo(gameObject(), scale, kStepTime, "oncomplete");
}

void PopupAnimation::oncomplete() {
    EnableButton(gameObject());
}

void ScrollItemAnimation::oncomplete(bool isLastItem) {
    if (!isLastItem) return;
    eng::Transform* parent = transform()->parent();
    if (!parent) return;
    for (size_t i = 0; i < parent->childCount(); ++i)
        EnableButton(parent->GetChild(i)->gameObject());
}

void RegisterAnimationTypes() {
    using eng::Component;
    using eng::PersistentCalls;
    eng::ComponentRegistry::add<PromletTween>("PromletTween");
    eng::ComponentRegistry::add<PopupAnimation>("PopupAnimation");
    eng::ComponentRegistry::add<ScrollItemAnimation>("ScrollItemAnimation");
    PersistentCalls::add<eng::Vec3>("PopupAnimation", "oncompleteScaleMax", [](Component& c, eng::Vec3 s) {
        static_cast<PopupAnimation&>(c).oncompleteScaleMax(s);
    });
    PersistentCalls::add<eng::Vec3>("PopupAnimation", "oncompleteScaleMin", [](Component& c, eng::Vec3 s) {
        static_cast<PopupAnimation&>(c).oncompleteScaleMin(s);
    });
    PersistentCalls::add<>("PopupAnimation", "oncomplete",
                           [](Component& c) { static_cast<PopupAnimation&>(c).oncomplete(); });
    PersistentCalls::add<bool>("ScrollItemAnimation", "oncomplete", [](Component& c, bool isLastItem) {
        static_cast<ScrollItemAnimation&>(c).oncomplete(isLastItem);
    });
}

}  // namespace promletsdk
