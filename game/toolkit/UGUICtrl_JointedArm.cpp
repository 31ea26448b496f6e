/*
 * Turns drags on an input area into a direction and a strength. Start attaches the handlers for
 * the chosen Type; drag events reach MoveKnob, which places the knob and stores value and
 * direction, while isDragging tells whether they are current. In follow mode the begin event
 * places and shows the ring first.
 */
#include "game/toolkit/UGUICtrl_JointedArm.h"

#include <algorithm>

#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "game/toolkit/Extension.h"

void UGUICtrl_OnValueChange::registerType() { eng::ComponentRegistry::add<UGUICtrl_OnValueChange>("UGUICtrl_OnValueChange"); }

void UGUICtrl_JointedArm::Start() {
    isDragging = false;
    eng::GameObject* area = InputArea.get();
    if (Type == JointedArmType::Follow) {
        ShowRing(false);
        Extension::AttachUGUIOnBeginDrag(area, [this](eng::GameObject*, eng::ui::PointerEventData& e) { OnFollowBeginDrag(e); });
        Extension::AttachUGUIOnDrag(area, [this](eng::GameObject*, eng::ui::PointerEventData& e) { OnFollowDrag(e); });
    } else {
        ShowRing(true);
        Extension::AttachUGUIOnBeginDrag(area, [this](eng::GameObject*, eng::ui::PointerEventData& e) { OnFixedDrag(e); });
        Extension::AttachUGUIOnDrag(area, [this](eng::GameObject*, eng::ui::PointerEventData& e) { OnFixedDrag(e); });
    }
    Extension::AttachUGUIOnEndDrag(area, [this](eng::GameObject*, eng::ui::PointerEventData&) { OnEndDrag(); });
}

void UGUICtrl_JointedArm::ShowRing(bool show) {
    if (OutCircle) OutCircle->SetActive(show);
    if (InsideCircle) InsideCircle->SetActive(show);
}

eng::Vec3 UGUICtrl_JointedArm::WorldAt(eng::Vec2 screen) const {
    // Without a camera, screen coordinates are used as world ones.
    eng::Vec3 w = RenderCamera ? RenderCamera->ScreenToWorldPoint({screen.x, screen.y, 0.0f})
                               : eng::Vec3{screen.x, screen.y, 0.0f};
    w.z = 0.0f;
    return w;
}

void UGUICtrl_JointedArm::MoveKnob(eng::Vec2 screen) {
    if (!InsideCircle) return;
    isDragging = true;
    eng::Transform* knob = InsideCircle->transform();
    // Setting the world position and reading the local one back converts the finger's place into
    // the space of the knob's parent, where the distance from the centre is measured.
    knob->setPosition(WorldAt(screen));
    eng::Vec3 local = knob->localPosition();
    eng::Vec2 v{local.x, local.y};
    const float length = v.magnitude();
    // With a range of 100, local (120, 160) has length 200 and unit (0.6, 0.8), so the knob stops
    // at (60, 80) with value 1; (30, 40) gives value 0.5.
    const float m = std::min(length, InsideMoveRange);
    // A finger exactly on the centre would divide by zero; it gives a zero direction instead.
    const eng::Vec2 unit = length > 0.0f ? v / length : eng::Vec2{};
    knob->setLocalPosition({unit.x * m, unit.y * m, 0.0f});
    value = InsideMoveRange > 0.0f ? m / InsideMoveRange : 0.0f;
    direction = unit;
}

void UGUICtrl_JointedArm::OnFollowBeginDrag(eng::ui::PointerEventData& e) {
    // A further finger must not move the ring away from the one already dragging.
    if (eng::Input::touchCount() > 1) return;
    if (OutCircle) {
        OutCircle->transform()->setPosition(WorldAt(e.position));
        eng::Vec3 p = OutCircle->transform()->localPosition();
        OutCircle->transform()->setLocalPosition({p.x, p.y, 0.0f});
    }
    // Back to the middle before the ring shows, or the knob would appear where the last drag left
    // it.
    if (InsideCircle) InsideCircle->transform()->setLocalPosition({});
    ShowRing(true);
    centerPos = e.position;
}

void UGUICtrl_JointedArm::OnEndDrag() {
    // value and direction keep their last numbers, so a reader has to check isDragging first.
    isDragging = false;
    if (Type == JointedArmType::Fixed) {
        if (InsideCircle) InsideCircle->transform()->setLocalPosition({});
    } else {
        ShowRing(false);
    }
}

void UGUICtrl_JointedArm::OpenJointed() {
    if (Type != JointedArmType::Follow && Type != JointedArmType::Fixed) return;
    isDragging = false;
    if (InputArea) InputArea->SetActive(true);
}

void UGUICtrl_JointedArm::CloseJointed() {
    if (Type != JointedArmType::Follow && Type != JointedArmType::Fixed) return;
    isDragging = false;
    if (InputArea) InputArea->SetActive(false);
    // In follow mode the ring shows only during a drag, so closing in the middle of one must hide
    // it.
    if (Type == JointedArmType::Follow) ShowRing(false);
}

void UGUICtrl_JointedArm::SetRenderCamera(eng::Camera* camera) { RenderCamera = eng::Ref<eng::Camera>(camera); }

void UGUICtrl_JointedArm::registerType() {
    eng::ComponentRegistry::add<UGUICtrl_JointedArm>("UGUICtrl_JointedArm")
        .field("Type", &UGUICtrl_JointedArm::Type)
        .field("InputArea", &UGUICtrl_JointedArm::InputArea)
        .field("OutCircle", &UGUICtrl_JointedArm::OutCircle)
        .field("InsideCircle", &UGUICtrl_JointedArm::InsideCircle)
        .field("RenderCamera", &UGUICtrl_JointedArm::RenderCamera)
        .field("InsideMoveRange", &UGUICtrl_JointedArm::InsideMoveRange);
}
