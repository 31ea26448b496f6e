#pragma once
// An on-screen joystick: a knob dragged inside a ring gives a direction and a strength. In follow mode
// the ring appears where the finger comes down; in fixed mode it stays where the template puts it.
// UGUICtrl_OnValueChange relays a control's value-changed event to a callback.
#include <functional>

#include "engine/core/core.h"
#include "engine/ui/pointer_event_data.h"

namespace eng {
class Camera;
}

class UGUICtrl_OnValueChange : public eng::Component {
public:
    std::function<void()> callback;
    void SetCallBack(std::function<void()> cb) { callback = std::move(cb); }
    void OnValueChange() {
        if (callback) callback();
    }
    static void registerType();
};

class UGUICtrl_JointedArm : public eng::Component {
public:
    enum class JointedArmType : int { Follow = 0, Fixed = 1 };

    JointedArmType Type = JointedArmType::Follow;
    eng::Ref<eng::GameObject> InputArea;
    eng::Ref<eng::GameObject> OutCircle;
    eng::Ref<eng::GameObject> InsideCircle;
    eng::Ref<eng::Camera> RenderCamera;
    float InsideMoveRange = 100.0f;
    float value = 0.0f;
    eng::Vec2 direction;
    eng::Vec2 centerPos;
    bool isDragging = false;

    void Start() override;
    void OpenJointed();
    void CloseJointed();
    void SetRenderCamera(eng::Camera* camera);

    // The handlers attached to the input area (public for the tests that drive them).
    void OnFixedDrag(eng::ui::PointerEventData& e) { MoveKnob(e.position); }
    void OnFollowBeginDrag(eng::ui::PointerEventData& e);
    void OnFollowDrag(eng::ui::PointerEventData& e) { MoveKnob(e.position); }
    void OnEndDrag();

    static void registerType();

private:
    void MoveKnob(eng::Vec2 screen);
    eng::Vec3 WorldAt(eng::Vec2 screen) const;
    void ShowRing(bool show);
};
