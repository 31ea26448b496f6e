/*
 * Runs animation states over time and writes the sampled curve values into transforms, UI
 * components and sprites. setController stores a controller and calls Rebind, which sizes two
 * tables with the controller's indices: state and time per layer, and the cached target per layer,
 * state and curve. Update moves the times in advance, then pose evaluates the curves and passes
 * the values to apply. Play only changes the layer table, so objects follow at the next pose.
 * Enabled animators sit in a shared list that the installAnim hook walks.
 */
#include "engine/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace eng {
namespace {

std::vector<Ref<Animator>>& enabledAnimators() {
    static std::vector<Ref<Animator>> list;
    return list;
}

// Reads the whole colour and writes it back with one channel replaced. A Graphic wins over a
// SpriteRenderer on the same object; with neither, the value is dropped.
void setColorChannel(GameObject* go, int channel, float v) {
    auto set = [&](Color c) {
        (channel == 0 ? c.r : channel == 1 ? c.g : channel == 2 ? c.b : c.a) = v;
        return c;
    };
    if (auto* g = go->GetComponent<Graphic>()) {
        g->setColor(set(g->color()));
        return;
    }
    if (auto* s = go->GetComponent<SpriteRenderer>()) s->color = set(s->color);
}

// Writes one sampled value. Single-axis cases read the current vector, replace one part and store
// it, so separate curves for x and y add up instead of erasing each other. Anchored and size
// curves do nothing without a RectTransform.
void apply(GameObject* go, AnimProperty p, float v) {
    Transform* t = go->transform();
    auto* rt = RectTransform::of(t);
    switch (p) {
        case AnimProperty::PositionX:
        case AnimProperty::PositionY:
        case AnimProperty::PositionZ: {
            Vec3 pos = t->localPosition();
            (p == AnimProperty::PositionX ? pos.x : p == AnimProperty::PositionY ? pos.y : pos.z) = v;
            t->setLocalPosition(pos);
            break;
        }
        case AnimProperty::AnchoredX:
        case AnimProperty::AnchoredY:
            if (rt) {
                Vec2 a = rt->anchoredPosition();
                (p == AnimProperty::AnchoredX ? a.x : a.y) = v;
                rt->setAnchoredPosition(a);
            }
            break;
        case AnimProperty::SizeDeltaX:
        case AnimProperty::SizeDeltaY:
            if (rt) {
                Vec2 s = rt->sizeDelta();
                (p == AnimProperty::SizeDeltaX ? s.x : s.y) = v;
                rt->setSizeDelta(s);
            }
            break;
        case AnimProperty::Scale:
            t->setLocalScale({v, v, v});
            break;
        case AnimProperty::ScaleX:
        case AnimProperty::ScaleY:
        case AnimProperty::ScaleZ: {
            Vec3 s = t->localScale();
            (p == AnimProperty::ScaleX ? s.x : p == AnimProperty::ScaleY ? s.y : s.z) = v;
            t->setLocalScale(s);
            break;
        }
        case AnimProperty::RotationX:
        case AnimProperty::RotationY:
        case AnimProperty::RotationZ: {
            Vec3 e = t->localEulerAngles();
            (p == AnimProperty::RotationX ? e.x : p == AnimProperty::RotationY ? e.y : e.z) = v;
            t->setLocalEulerAngles(e);
            break;
        }
        case AnimProperty::Alpha:
            // A CanvasGroup takes the value alone and the object's own colour stays as it is.
            // CanvasGroupAlpha below has no fallback to the colour.
            if (auto* g = go->GetComponent<CanvasGroup>())
                g->alpha = v;
            else
                setColorChannel(go, 3, v);
            break;
        case AnimProperty::CanvasGroupAlpha:
            if (auto* g = go->GetComponent<CanvasGroup>()) g->alpha = v;
            break;
        case AnimProperty::ColorR:
            setColorChannel(go, 0, v);
            break;
        case AnimProperty::ColorG:
            setColorChannel(go, 1, v);
            break;
        case AnimProperty::ColorB:
            setColorChannel(go, 2, v);
            break;
        case AnimProperty::ColorA:
            setColorChannel(go, 3, v);
            break;
        case AnimProperty::FillAmount:
            if (auto* img = go->GetComponent<Image>()) img->setFillAmount(v);
            break;
        case AnimProperty::Active:
            // Curves yield floats, so the switch lies in the middle: 0.49 deactivates the object,
            // 0.5 activates it.
            go->SetActive(v >= 0.5f);
            break;
    }
}

}  // namespace

Animator* Animator::usableOn(const GameObject* object) {
    if (!object) return nullptr;
    Animator* a = object->GetComponent<Animator>();
    return a && a->hasStates() ? a : nullptr;
}

void Animator::setController(std::shared_ptr<AnimatorController> c) {
    controller_ = std::move(c);
    // State indices and cached targets belong to the previous controller's layout and must not
    // outlive it.
    Rebind();
}

// Makes one entry per controller layer, even for a layer without states, so both lists can be read
// with the same index.
void Animator::reset() {
    layers_.clear();
    if (!controller_) return;
    for (const auto& l : controller_->layers)
        layers_.push_back({l.defaultState, 0.0f});
}

// Sizes the binding table but looks nothing up; bind fills it as curves are posed. A state without
// a clip gets an empty row, which keeps the state indices aligned.
void Animator::Rebind() {
    reset();
    bindings_.clear();
    if (!controller_) return;
    for (const auto& l : controller_->layers) {
        std::vector<std::vector<Binding>> states;
        for (const auto& s : l.states)
            states.emplace_back(s.clip ? s.clip->curves.size() : 0);
        bindings_.push_back(std::move(states));
    }
}

GameObject* Animator::bind(int layer, int state, size_t curve) {
    if (layer >= static_cast<int>(bindings_.size())) Rebind();
    auto& b = bindings_[static_cast<size_t>(layer)][static_cast<size_t>(state)][curve];
    if (GameObject* g = b.target.get()) return g;
    // Not found (or destroyed) before: look again, the object may have appeared.
    const auto& path =
        controller_->layers[static_cast<size_t>(layer)].states[static_cast<size_t>(state)].clip->curves[curve].path;
    // An empty path means the animator's own object. A failed lookup stores null, so a missing
    // child is searched for again on each pose that plays this curve.
    GameObject* self = gameObject();
    GameObject* target = !self ? nullptr : (path.empty() ? self : self->FindChild(path));
    b.target = target;
    return target;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    if (!hasStates()) return;
    if (layers_.size() != controller_->layers.size()) Rebind();
    int target = layer;
    int stateIndex = -1;
    if (layer < 0) {
        // Stops at the first match with target on that layer: if only layer 1 has the state, layer
        // 0 yields -1 and the next round leaves target at 1.
        for (size_t i = 0; i < controller_->layers.size() && stateIndex < 0; ++i) {
            stateIndex = controller_->layers[i].find(stateName);
            target = static_cast<int>(i);
        }
    } else if (layer < static_cast<int>(controller_->layers.size())) {
        stateIndex = controller_->layers[static_cast<size_t>(layer)].find(stateName);
    } else {
        Log::warning("Animator at " + path() + ": no layer " + std::to_string(layer));
        return;
    }
    if (stateIndex < 0) {
        Log::warning("Animator at " + path() + ": state " + stateName + " could not be found");
        return;
    }
    LayerState& ls = layers_[static_cast<size_t>(target)];
    // Negative infinity is the default argument, so replaying the current state does not restart
    // it. NaN and positive infinity become 0, since either would persist through later additions
    // in advance.
    if (std::isinf(normalizedTime) && normalizedTime < 0.0f) {
        if (ls.state != stateIndex) ls.time = 0.0f;
    } else {
        ls.time = std::isfinite(normalizedTime) ? normalizedTime : 0.0f;
    }
    ls.state = stateIndex;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    AnimatorStateInfo info;
    if (!hasStates() || layer < 0 || layer >= static_cast<int>(controller_->layers.size())) return info;
    const auto& l = controller_->layers[static_cast<size_t>(layer)];
    if (l.states.empty()) return info;
    LayerState ls =
        layer < static_cast<int>(layers_.size()) ? layers_[static_cast<size_t>(layer)] : LayerState{l.defaultState, 0};
    const auto& s = l.states[static_cast<size_t>(ls.state)];
    info.valid = true;
    info.name = s.name;
    info.layerName = l.name;
    info.normalizedTime = ls.time;
    info.speed = s.speed;
    info.loop = s.clip && s.clip->loop;
    float len = s.clip ? s.clip->length : 0.0f;
    // A 2 second clip at state speed -4 takes 0.5 seconds. Speed 0 would divide by zero and
    // reports the clip's own length. The animator's own speed is not counted.
    info.length = s.speed != 0.0f ? len / std::fabs(s.speed) : len;
    return info;
}

bool Animator::HasState(int layer, const std::string& name) const {
    if (!controller_ || layer < 0 || layer >= static_cast<int>(controller_->layers.size())) return false;
    return controller_->layers[static_cast<size_t>(layer)].find(name) >= 0;
}

void Animator::advance(float dt) {
    if (!hasStates()) return;
    if (layers_.size() != controller_->layers.size()) Rebind();
    for (size_t i = 0; i < layers_.size(); ++i) {
        const auto& l = controller_->layers[i];
        if (l.states.empty()) continue;
        const auto& s = l.states[static_cast<size_t>(layers_[i].state)];
        float step = dt * speed * s.speed;
        float len = s.clip ? s.clip->length : 0.0f;
        // Time counts passes, not seconds: dt 0.1 with animator speed 1 and state speed 2 is a
        // step of 0.2, or 0.4 of a 0.5 second clip. Without a length, a forward step raises the
        // time to at least 1, while a zero or backward step leaves it.
        if (len > 0.0f)
            layers_[i].time += step / len;
        else if (step > 0.0f)
            layers_[i].time = std::max(layers_[i].time, 1.0f);
    }
}

void Animator::pose() {
    if (!hasStates()) return;
    // Values are written straight to the objects without blending, so where two layers animate the
    // same property, the higher index remains.
    for (size_t i = 0; i < layers_.size(); ++i) {
        const auto& l = controller_->layers[i];
        if (l.states.empty()) continue;
        int si = layers_[i].state;
        const auto& clip = l.states[static_cast<size_t>(si)].clip;
        if (!clip) continue;
        float t = clip->timeAt(layers_[i].time);
        for (size_t c = 0; c < clip->curves.size(); ++c) {
            GameObject* target = bind(static_cast<int>(i), si, c);
            if (!target || target->destroyed()) continue;
            apply(target, clip->curves[c].property, clip->curves[c].curve.Evaluate(t));
        }
    }
}

void Animator::Update(float dt) {
    // A NaN or infinite step would stay in the layer times, so the whole call is dropped, posing
    // included.
    if (!std::isfinite(dt)) return;
    advance(dt);
    pose();
}

void Animator::OnEnable() {
    auto& list = enabledAnimators();
    if (std::find(list.begin(), list.end(), Ref<Animator>(this)) == list.end()) list.emplace_back(this);
}

void Animator::OnDisable() {
    auto& list = enabledAnimators();
    // Also sweeps out entries whose animator no longer exists.
    list.erase(std::remove_if(list.begin(), list.end(),
                              [this](const Ref<Animator>& a) { return !a || a.unchecked() == this; }),
               list.end());
}

void Animator::registerType() {
    ComponentRegistry::add<Animator>("Animator")
        .property("controller", &Animator::controller, &Animator::setController)
        .field("speed", &Animator::speed);
}

int installAnim(World& world) {
    return world.addHook(Phase::Animate, [] {
        // Walks a copy, because posing can switch objects on or off and so change the list during
        // the loop. Each entry is tested again just before its turn for the same reason.
        auto list = enabledAnimators();
        float dt = Time::deltaTime;
        for (auto& a : list) {
            Animator* raw = a.get();
            if (!raw || !raw->isActiveAndEnabled()) continue;
            // An exception ends this animator's turn only; the rest still run.
            try {
                raw->Update(dt);
            } catch (const std::exception& e) {
                Log::error("Animator at " + raw->path() + " threw: " + e.what());
            }
        }
    });
}

}  // namespace eng
