// The model game's camera and touch input: turning, pinching, panning, taps and the brush hold.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "engine/ui/pointer_event_data.h"
#include "game/colouring/UGUI_NormalRun.h"
#include "game/model3d/DudiRuz3DManager.h"
#include "game/toolkit/Extension.h"

namespace {

// Finger i of this frame; the mouse stands in for finger 0 when nothing touches.
eng::Vec2 FingerPosition(int i) {
    if (i < eng::Input::touchCount()) return eng::Input::GetTouch(i).position;
    const eng::Vec3 m = eng::Input::mousePosition();
    return {m.x, m.y};
}

eng::Vec3 ToVec3(eng::Vec2 v) { return {v.x, v.y, 0.0f}; }

// Fingers still on the screen (a finger lifted this frame is still listed, as ended).
int FingersDown() {
    int n = 0;
    for (const eng::Touch& t : eng::Input::touches())
        if (t.phase != eng::TouchPhase::Ended && t.phase != eng::TouchPhase::Canceled) ++n;
    return n;
}

}  // namespace

void DudiRuz3DManager::InitInput() {
    waitDragCheckValue = 5.0f * static_cast<float>(eng::Screen::width()) / 1080.0f;
    // The panel rests inactive in the scene, so it is looked up below its canvas.
    if (eng::GameObject* canvas = eng::GameObject::Find("Canvas")) inputControl = canvas->FindChild("3DInput");
    if (eng::GameObject* panel = inputControl.get()) {
        DudiRuz3DManager* self = this;
        Extension::AttachUGUIOnClick(panel, [self](eng::GameObject*) { self->OnInputClick(); });
        Extension::AttachUGUIOnDown(panel, [self](eng::GameObject*) { self->OnInputDown(); });
        Extension::AttachUGUIOnUp(panel, [self](eng::GameObject*) { self->OnInputUp(); });
        Extension::AttachUGUIOnBeginDrag(
            panel, [self](eng::GameObject*, eng::ui::PointerEventData& e) { self->OnInputBeginDrag(e); });
        Extension::AttachUGUIOnDrag(panel,
                                    [self](eng::GameObject*, eng::ui::PointerEventData& e) { self->OnInputDrag(e); });
        Extension::AttachUGUIOnEndDrag(
            panel, [self](eng::GameObject*, eng::ui::PointerEventData& e) { self->OnInputEndDrag(e); });
    } else {
        eng::Log::error("the main scene has no Canvas/3DInput");
    }
    CloseControl();
}

void DudiRuz3DManager::OpenControl() {
    if (inputControl) inputControl->SetActive(true);
    type = ControlType::StandBy;
    isScaling = false;
    ctFlag = false;
}

void DudiRuz3DManager::CloseControl() {
    if (inputControl) inputControl->SetActive(false);
    ctFlag = false;
}

void DudiRuz3DManager::OpenScene() {
    if (Root) Root->SetActive(true);
}

void DudiRuz3DManager::CloseScene() {
    if (Root) Root->SetActive(false);
}

float DudiRuz3DManager::CurrentCameraDistance() const { return mainCamera ? -cameraSeat.z : cameraDis; }

float DudiRuz3DManager::GetNumberFade() const {
    const float d = mainCamera ? cameraSeatWorld.magnitude() : cameraDis;
    if (d <= whiteCubePosZ) return 1.0f;
    return 1.0f - (d - whiteCubePosZ) / (cameraMaxPosZ - whiteCubePosZ);
}

void DudiRuz3DManager::UpdateCameraState(bool isNeedUpdateCube) {
    if (eng::Camera* cam = mainCamera.get()) {
        eng::Transform* t = cam->transform();
        const eng::Vec3 centre = Root ? Root->transform()->position() : eng::Vec3{};
        const eng::Vec3 offset = eng::Quat::AngleAxis(cameraAngle, eng::Vec3::right()) * eng::Vec3{0, 0, -cameraDis};
        t->setPosition(centre + offset);
        t->LookAt({0, 0, 0});
        cameraSeat = t->localPosition();
        cameraSeatWorld = t->position();
        // Moved across its view, the camera keeps the point it looks at where the framing put it on screen,
        // at every distance.
        const float d = cameraSeatWorld.magnitude();
        if (framePivotTan.x != 0.0f || framePivotTan.y != 0.0f)
            t->setPosition(cameraSeatWorld - (t->right() * framePivotTan.x + t->up() * framePivotTan.y) * d);
    }
    if (!isNeedUpdateCube) return;
    const float f = GetNumberFade();
    UpdateGrayBlock(f);
    for (auto& [c, byRight] : errorColorMaterial)
        for (auto& [r, m] : byRight)
            if (m) m->SetFloat("_NumAlpha", f);
}

namespace {

// The camera's move along one of its axes that centres the corners' projection (tangents of the view, at
// their depths) on `target`: the centre falls as the camera moves that way, so halving finds it.
float CentringMove(const std::vector<eng::Vec3>& corners, bool vertical, float target, float range) {
    auto centre = [&](float s) {
        float lo = 0.0f, hi = 0.0f;
        bool any = false;
        for (const eng::Vec3& c : corners) {
            const float v = ((vertical ? c.y : c.x) - s) / c.z;
            lo = any ? std::min(lo, v) : v;
            hi = any ? std::max(hi, v) : v;
            any = true;
        }
        return (lo + hi) / 2.0f;
    };
    float a = -range, b = range;
    for (int i = 0; i < 40; ++i) {
        const float m = (a + b) / 2.0f;
        (centre(m) > target ? a : b) = m;
    }
    return (a + b) / 2.0f;
}

}  // namespace

void DudiRuz3DManager::FrameStartView() {
    framePivotTan = {};
    frameCorners.clear();
    UpdateCameraState(false);
    eng::Camera* cam = mainCamera.get();
    if (!cam || !cubeList) return;
    const eng::Mat4 toView = cam->worldToCameraMatrix();
    const float h = halfGridSize;
    for (const auto& [key, cube] : *cubeList) {
        (void)key;
        if (!cube || !cube->mCube) continue;
        const eng::Mat4 m = toView * cube->mCube->transform()->localToWorldMatrix();
        for (int i = 0; i < 8; ++i) {
            const eng::Vec3 v = m.MultiplyPoint3x4({i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h});
            // View space looks down -z; a corner behind the near plane has no place on screen.
            if (-v.z > cam->nearClipPlane) frameCorners.push_back({v.x, v.y, -v.z});
        }
    }
    frameDistance = cameraSeatWorld.magnitude();
    FitFrame();
    UpdateCameraState(false);
}

void DudiRuz3DManager::FitFrame() {
    framePivotTan = {};
    UGUI_NormalRun::ScreenCover cover;
    if (auto page = Page()) cover = page->BarsCover();
    frameCoverBottom = cover.bottom;
    frameCoverTop = cover.top;
    eng::Camera* cam = mainCamera.get();
    if (!cam || frameCorners.empty() || frameDistance <= 0.0f) return;
    // The band's middle, in tangents of the view: the bars take shares of the screen's height.
    const float tanHalf = std::tan(cam->fieldOfView * 0.5f * eng::Mathf::Deg2Rad);
    const float bandMiddle = tanHalf * (cover.bottom - cover.top);
    const float sx = CentringMove(frameCorners, false, 0.0f, frameDistance);
    const float sy = CentringMove(frameCorners, true, bandMiddle, frameDistance);
    framePivotTan = {-sx / frameDistance, -sy / frameDistance};
}

void DudiRuz3DManager::FollowFrameBars() {
    if (frameCorners.empty()) return;
    auto page = Page();
    // A page that is not up (leaving, or not yet made) has no bars to follow: the frame stays.
    if (!page || !page->resource || !page->resource->activeInHierarchy()) return;
    const UGUI_NormalRun::ScreenCover cover = page->BarsCover();
    if (cover.bottom == frameCoverBottom && cover.top == frameCoverTop) return;
    FitFrame();
    UpdateCameraState(false);
}

void DudiRuz3DManager::UpdateGrayBlock(float rate) {
    const float t = std::clamp(rate, 0.0f, 1.0f);
    const eng::Color white{1, 1, 1, 1};
    const eng::Color mid{0.5f, 0.5f, 0.5f, 1};
    for (auto& [n, m] : grayColorMaterial) {
        if (!m) continue;
        eng::Color gray{0.5f, 0.5f, 0.5f, 1};
        if (colorList)
            if (auto it = colorList->find(n); it != colorList->end()) gray = it->second.mGrayColor;
        eng::Color colour = eng::Color::Lerp(gray, white, t);
        if (n == curColorIndex) colour = eng::Color::Lerp(colour, mid, t);
        m->SetColor("_Color", colour);
        m->SetFloat("_NumAlpha", rate);
    }
}

void DudiRuz3DManager::updateModeRotate() {
    if (!Root) return;
    // Yaw about the world up axis first, then pitch about the world X axis.
    const eng::Quat q = eng::Quat::AngleAxis(rotateX, eng::Vec3::right()) * eng::Quat::AngleAxis(rotateY, eng::Vec3::up());
    Root->transform()->setLocalRotation(q);
}

void DudiRuz3DManager::MoveCamera(float zValue, float time, std::function<void()> action) {
    cameraMoveTBV.reset();
    cameraMoveTBV.resetTime(time);
    cameraMoveTBV.resetFloat(CurrentCameraDistance(), zValue);
    cameraMoveFinishCb = std::move(action);
    isCameraMoving = true;
}

void DudiRuz3DManager::PushCamera(float value, std::function<void()> cb) {
    if (isOnlyRotate) return;
    MoveCamera(CurrentCameraDistance() - value, 0.2f, std::move(cb));
}

void DudiRuz3DManager::PopCamera(float value, std::function<void()> cb) {
    if (isOnlyRotate) return;
    MoveCamera(CurrentCameraDistance() + value, 0.2f, std::move(cb));
}

void DudiRuz3DManager::CameraMoveUpdate(float SecTime) {
    if (!isCameraMoving) return;
    cameraDis = std::clamp(cameraMoveTBV.fRun(SecTime), cameraMinPosZ, cameraMaxPosZ);
    UpdateCameraState(true);
    if (!cameraMoveTBV.isFinished()) return;
    isCameraMoving = false;
    std::function<void()> cb = std::move(cameraMoveFinishCb);
    cameraMoveFinishCb = nullptr;
    if (cb) cb();
}

void DudiRuz3DManager::UpdateCameraPos(eng::Vec3 pos) {
    pos.z = std::clamp(pos.z, -cameraMaxPosZ, -cameraMinPosZ);
    if (mainCamera) {
        mainCamera->transform()->setLocalPosition(pos);
        cameraSeat = pos;
        cameraSeatWorld = mainCamera->transform()->position();
    }
    cameraDis = -pos.z;
    eng::Log::debug("update camera");
}

void DudiRuz3DManager::ControlTimerUpdate(float SecTime) {
    if (FingersDown() == 0) isScaling = false;
    if (!ctFlag) return;
    ctTimer -= SecTime;
    if (ctTimer > 0.0f) return;
    ctFlag = false;
    if (type == ControlType::StandBy) {
        type = ControlType::Brush;
        ClickEvent();
    }
}

// ---- pointer handlers

void DudiRuz3DManager::OnInputClick() {
    // A finger lifted after a pinch or a pan ends a two-finger gesture, not a tap: the first finger's end
    // of drag has already put the state back to stand-by.
    if (isOnlyRotate || isScaling || type != ControlType::StandBy) return;
    if (mainCamera && cameraSeat.z <= -cameraMaxPosZ) {
        PushCamera(30);
        return;
    }
    ClickEvent();
}

void DudiRuz3DManager::OnInputDown() {
    if (!isGaming || eng::Input::touchCount() > 1) return;
    ctFlag = true;
    ctTimer = ctAimTimer;
}

void DudiRuz3DManager::OnInputUp() {
    if (!isGaming) return;
    ctFlag = false;
    // A hold that turned into the brush ends with the finger, so the next tap paints again.
    if (type == ControlType::Brush && FingersDown() == 0) type = ControlType::StandBy;
}

void DudiRuz3DManager::OnInputBeginDrag(const eng::ui::PointerEventData& e) {
    (void)e;
    // The end animation, the replay and the return hold the page's lock themselves.
    if (auto page = Page(); page && !IsPlayingSequence() && (dragLockCount > 0 || !page->CheckIsLock())) {
        page->Lock();
        ++dragLockCount;
    }
    if (type == ControlType::Brush) {
        ClickEvent();
        return;
    }
    const int fingers = eng::Input::touchCount();
    if (fingers > 1) {
        isScaling = true;
        type = ControlType::WaitDrag;
        const eng::Vec2 a = FingerPosition(0), b = FingerPosition(fingers - 1);
        touchesDis = (a - b).magnitude();
        touch1 = ToVec3(FingerPosition(0));
        touch2 = ToVec3(FingerPosition(1));
    } else if (!isScaling) {
        type = ControlType::Drag;
    }
}

void DudiRuz3DManager::OnInputDrag(const eng::ui::PointerEventData& e) {
    switch (type) {
        case ControlType::Drag: {
            rotateX += e.delta.y * RotateParam;
            rotateY -= e.delta.x * RotateParam;
            rotateX = std::clamp(rotateX, -90.0f, 90.0f);
            updateModeRotate();
            break;
        }
        case ControlType::Scale: {
            const int fingers = eng::Input::touchCount();
            if (isOnlyRotate || fingers < 2) break;
            const float d = (FingerPosition(0) - FingerPosition(fingers - 1)).magnitude();
            cameraDis -= (d - touchesDis) * ViewChangeParam;
            touchesDis = d;
            cameraDis = std::clamp(cameraDis, cameraMinPosZ, cameraMaxPosZ);
            UpdateCameraState(true);
            break;
        }
        case ControlType::Brush:
            ClickEvent();
            break;
        case ControlType::WaitDrag: {
            if (eng::Input::touchCount() < 2) break;
            const eng::Vec3 m0 = ToVec3(FingerPosition(0)) - touch1;
            const eng::Vec3 m1 = ToVec3(FingerPosition(1)) - touch2;
            if (m0.magnitude() <= waitDragCheckValue && m1.magnitude() <= waitDragCheckValue) break;
            type = Extension::GetIncludedAngle(m0, m1) < 40.0f ? ControlType::DoubleDrag : ControlType::Scale;
            if (mainCamera) {
                const eng::Vec2 f0 = FingerPosition(0), f1 = FingerPosition(1);
                touch1 = mainCamera->ScreenToWorldPoint({f0.x, f0.y, cameraDis});
                touch2 = mainCamera->ScreenToWorldPoint({f1.x, f1.y, cameraDis});
            }
            break;
        }
        case ControlType::DoubleDrag: {
            if (isOnlyRotate || !mainCamera || !Root || eng::Input::touchCount() < 2) break;
            const eng::Vec2 f0 = FingerPosition(0), f1 = FingerPosition(1);
            const eng::Vec3 w0 = mainCamera->ScreenToWorldPoint({f0.x, f0.y, cameraDis});
            const eng::Vec3 w1 = mainCamera->ScreenToWorldPoint({f1.x, f1.y, cameraDis});
            const eng::Vec3 a = w0 - touch1, b = w1 - touch2;
            const eng::Vec3 move = a.magnitude() >= b.magnitude() ? a : b;
            eng::Vec3 p = Root->transform()->localPosition() + move;
            p.x = std::clamp(p.x, -doubleDragX, doubleDragX);
            p.y = std::clamp(p.y, -doubleDragY, doubleDragY);
            p.z = std::clamp(p.z, -doubleDragZ, doubleDragZ);
            Root->transform()->setLocalPosition(p);
            touch1 = w0;
            touch2 = w1;
            break;
        }
        case ControlType::StandBy:
        case ControlType::NoListener:
            break;
    }
}

void DudiRuz3DManager::OnInputEndDrag(const eng::ui::PointerEventData& e) {
    (void)e;
    type = FingersDown() < 2 ? ControlType::StandBy : ControlType::NoListener;
    if (dragLockCount <= 0) return;
    // Only the drags that locked the page give it back, the last of them once it ends.
    if (--dragLockCount == 0 && !IsPlayingSequence())
        if (auto page = Page()) page->UnLock();
}
