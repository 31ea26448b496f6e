// The model game's course: start, frame, automatic saving, end animation, replay, share panel, finish
// and exit.
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "game/colouring/BoardBigAd.h"
#include "game/colouring/ControlManager.h"
#include "game/colouring/DudiRuzManager.h"
#include "game/colouring/UGUI_NormalRun.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/model3d/DudiRuz3DManager.h"
#include "game/model3d/ThreadLoad3DManager.h"
#include "game/services/QVSDK.h"
#include "game/services/SDKManager.h"
#include "game/state/PlayerData.h"

namespace {

// The timer track of the saving task. Start and exit both clear it, so no task of an earlier model
// stays on it.
constexpr int kAutoSaveTrack = 15;
// Useful taps above which a check saves.
constexpr int kSaveAbove = 15;

ABUIManagerDepend* Pages() { return ABUIManagerDepend::m_Instance(); }

}  // namespace

std::shared_ptr<UGUI_NormalRun> DudiRuz3DManager::Page() const { return normalRun.lock(); }

// True in any stage of the end animation, the replay or the return. The drag handlers ask this so
// that they neither take nor release the page lock while a sequence holds it.
bool DudiRuz3DManager::IsPlayingSequence() const {
    return isPlayEndAnimation || isHideUIRunning || isPlayOrderAnimationFlag || isShowShareRunning ||
           isBackNormalRunning;
}

// Makes sure the model and its saved lists are in memory, loading only what is missing. It returns
// false when there is no record, the voxel data is empty or the import fails.
bool DudiRuz3DManager::EnsurePlayable(int id) {
    ModelPacket* p = GetModelPacket(id);
    if (!p) return false;
    // mRightColors is the sign of a complete model; one that exists without it is released and
    // built again from the voxel data.
    if (!p->showModel || !p->showModel->mRightColors) {
        // Loaded by the gallery's loader as a rule; a start ahead of it imports and breaks up here.
        if (p->showModel) p->showModel->Realease();
        p->showModel.reset();
        const std::vector<std::uint8_t> bytes = LoadVoxel(id);
        if (bytes.empty() || !LoadVoxelFile(id, bytes)) return false;
        DudiRuz3DBreakUp breakUp(p->showModel, showModeMaterial);
        // The break-up works in steps and is run to its end here, so the start waits until the
        // whole model is ready.
        while (breakUp.MoveNext()) {
        }
        p->HideUIModel();
    }
    if (!p->cubeDataList) DeSerializeColor(id);
    if (!p->gameModeToVoxModeList) DeSerializeGMTOVM(id);
    if (!p->colorList) DeSerializeColorList(id);
    return p->showModel && p->showModel->mRightColors;
}

void DudiRuz3DManager::StartGame(int modelIndex) {
    // Nothing of the last model may run on into this one.
    StopTools();
    isPlayEndAnimation = isPlayOrderAnimation = false;
    isHideUIRunning = isPlayOrderAnimationFlag = isShowShareRunning = isBackNormalRunning = false;
    isCameraMoving = false;
    cameraMoveFinishCb = nullptr;
    dragLockCount = 0;
    // Reached when a model is started while another is still running, without ExitGame in between.
    if (isGaming) Clear();

    Global* g = Global::m_Instance();
    SDKManager* sdk = SDKManager::m_Instance();
    QVSDK::addDayStartLevel();
    sdk->TGA_Event_DayGameTime(true);
    g->AddPropVideoCheckEvent(180);

    isOnlyRotate = false;
    isStartGame = true;
    isCouldClick = true;
    isPaintTips = false;
    curColorIndex = 0;
    g->ChangeCamera(true);

    CurModeId = modelIndex;
    CurModelPacket = GetModelPacket(modelIndex);
    isGaming = true;
    rotateX = default_rotateX;
    rotateY = default_rotateY;
    if (CurModelPacket && g->modelCamera) g->modelCamera->backgroundColor = CurModelPacket->BgColor;
    // The model page reads the board's finish flags: a finished picture's must not carry over.
    DudiRuzManager* board = DudiRuzManager::m_Instance();
    board->isFinishAutoDraw = false;
    board->isHaveShowFinishAd = true;

    // A failure is only logged: the start goes on and the page still opens, so the player can
    // leave the game in the normal way.
    if (!CurModelPacket || !EnsurePlayable(modelIndex))
        eng::Log::error("model " + std::to_string(modelIndex) + " cannot be played; it shows no cubes");
    ParseMeshToCube(modelIndex);
    UpdateCameraState(true);

    ControlManager::m_Instance()->CloseControl();
    OpenControl();
    OpenScene();
    SerializeGMTOVM();
    SerializeColorList();
    // The paint order is read here, with the colours it must agree with, before the counts and the
    // page see them.
    RestoreProgress();
    if (Root) Root->transform()->setLocalEulerAngles(g->modelDefaultEulagar);
    if (CurModelPacket) CurModelPacket->ComputeComplete();

    std::shared_ptr<UGUI_NormalRun> page =
        Pages()->OpenUI<UGUI_NormalRun>("UGUI_NormalRun", false, nullptr, 1.0f, true, {true, CurModelPacket});
    // Page() reads this weak reference, and FrameStartView asks Page() for the bars. It must
    // therefore be set before the framing, or the bars would count as zero.
    normalRun = page;
    // The page's bars stand now: the model is framed in the band they leave.
    FrameStartView();
    AutoSaveSystemInit();

    PlayerData* pd = PlayerData::m_Instance();
    if (!pd->isFirstEnterModelDaily) {
        pd->isFirstEnterModelDaily = true;
        pd->SaveData();
    }
    BoardBigAd::Decide(BoardBigAd::SwitchIn);
}

// The order matters between frames. The end animation is stepped after the replay, so a replay it
// starts takes its first step in the next frame. The bars are followed after the camera move, on
// the distance just reached.
void DudiRuz3DManager::Update(float SecTime) {
    if (!isGaming) return;
    OrderBackToNormalUpdate(SecTime);
    OrderAnimationUpdate(SecTime);
    EndAnimationUpdateNoPlay(SecTime);
    AutoSaveIdleCheck(SecTime);
    CameraMoveUpdate(SecTime);
    FollowFrameBars();
    if (eng::Input::GetKeyDown(eng::KeyCode::F)) BeginOrderAnimation(true);
    if (eng::Input::GetKeyDown(eng::KeyCode::Z)) PushCamera(15);
    if (eng::Input::GetKeyDown(eng::KeyCode::X)) PopCamera(15);
    ControlTimerUpdate(SecTime);
    PaintPotUpdate(SecTime);
    PaintBoomUpdate(SecTime);
}

// ---- automatic saving

void DudiRuz3DManager::AutoSaveSystemInit() {
    isTimerForInput = false;
    InputCoolTime = 0.0f;
    UsefulControlNum = 0;
    TimeTaskManager* tasks = TimeTaskManager::m_Instance();
    tasks->Clear(kAutoSaveTrack);
    autoSaveTask = tasks->AddCoolCircleTimeTask(
        30.0f,
        [this] {
            // Exactly 15 useful taps are not enough, 16 are. A smaller rest is not lost, as
            // ExitGame saves any count above zero.
            if (!isGaming || UsefulControlNum <= kSaveAbove) return;
            ForceSaveData();
            UsefulControlNum = 0;
        },
        kAutoSaveTrack);
}

// A second way to save, besides the timer: once no finger or mouse button has been down for three
// seconds. The first free frame only arms the clock, and any touch disarms it.
void DudiRuz3DManager::AutoSaveIdleCheck(float SecTime) {
    const bool fingerDown = eng::Input::touchCount() > 0 || eng::Input::GetMouseButton(0);
    if (!isTimerForInput) {
        if (fingerDown) return;
        isTimerForInput = true;
        InputCoolTime = 0.0f;
        return;
    }
    if (fingerDown) {
        isTimerForInput = false;
        return;
    }
    InputCoolTime += SecTime;
    if (InputCoolTime < 3.0f) return;
    if (UsefulControlNum > kSaveAbove) {
        ForceSaveData();
        UsefulControlNum = 0;
    }
    // The clock restarts whether or not anything was saved, so an untouched screen is checked
    // again about every three seconds.
    InputCoolTime = 0.0f;
}

// ---- end animation

float DudiRuz3DManager::EndStartYaw(float yaw) {
    // Brings a yaw that has wound up over many turns back to one turn, on the side nearer the
    // default, so the model does not spin back through all of them. A yaw of 800 becomes 80; -30
    // becomes 330, or stays -30 if 330 is more than 180 from the default. Values from 0 to 360
    // pass unchanged.
    float b = yaw;
    if (b < 0.0f) {
        while (b < 0.0f) b += 360.0f;
        if (std::fabs(b - default_rotateY) > 180.0f) b -= 360.0f;
    } else if (b > 360.0f) {
        while (b > 360.0f) b -= 360.0f;
        if (std::fabs(b - default_rotateY) > 180.0f) b -= 360.0f;
    }
    return b;
}

void DudiRuz3DManager::BeginEndAnimationNoPlay(bool isPlayOrder) {
    // A camera move still under way is dropped with its callback, so nothing queued by a tool or a
    // tap fires during the animation.
    isCameraMoving = false;
    cameraMoveFinishCb = nullptr;
    CloseControl();
    if (auto page = Page()) page->Lock();
    LerpForEndRotateX.reset();
    LerpForEndRotateX.resetFloat(rotateX, default_rotateX);
    LerpForEndRotateY.reset();
    LerpForEndRotateY.resetFloat(EndStartYaw(rotateY), default_rotateY);
    isPlayEndAnimation = true;
    isPlayOrderAnimation = isPlayOrder;
    // Straight to the full distance: the pull-back ignores the replay's zoom lock.
    const bool onlyRotate = isOnlyRotate;
    // PopCamera tests the flag only on entry, so it can be put back right after the call although
    // the move runs on for 0.2 seconds. The target lies beyond the limit on purpose: from 40 with
    // a limit of 100 it is 140, and CameraMoveUpdate clamps the distance to 100.
    isOnlyRotate = false;
    PopCamera(cameraMaxPosZ, [this] {
        EndCameraMovePos = true;
        eng::Log::debug("PopCamera");
    });
    isOnlyRotate = onlyRotate;
}

void DudiRuz3DManager::EndAnimationUpdateNoPlay(float SecTime) {
    if (!isPlayEndAnimation) return;
    // The pitch alone decides when the turn is over; the yaw is stepped beside it and not asked.
    if (!LerpForEndRotateX.isFinished()) {
        rotateX = LerpForEndRotateX.fRun(SecTime);
        rotateY = LerpForEndRotateY.fRun(SecTime);
        updateModeRotate();
        return;
    }
    if (!EndCameraMovePos) return;
    isPlayEndAnimation = false;
    OpenControl();
    // The lock is given back before BeginOrderAnimation takes its own, which keeps Lock and UnLock
    // in pairs.
    if (auto page = Page()) page->UnLock();
    if (isPlayOrderAnimation) BeginOrderAnimation(true);
}

// ---- replay

void DudiRuz3DManager::BeginOrderAnimation(bool isHideNormal) {
    isHideNormalUI = isHideNormal;
    if (auto page = Page()) page->Lock();
    // Leaves only turning to the player: zooming and panning stay off through the replay and the
    // share panel, until the return has finished.
    isOnlyRotate = true;
    isPlayOrderAnimationFlag = false;
    const std::size_t k = orderList.size();
    const std::size_t n = cubeList ? cubeList->size() : 0;
    // The time per cube shrinks with the share painted, so the whole replay lasts 4 * (k / n)^2
    // seconds. With 400 cubes all painted it is 0.01 s each and 4 s in all; with 200 painted,
    // 0.005 s each and 1 s in all. Zero means there is nothing to time.
    perPointCostTime = n > 0 ? (static_cast<float>(k) / static_cast<float>(n)) * 4.0f / static_cast<float>(n) : 0.0f;
    orderAniTotalIndex = static_cast<std::uint16_t>(k);
    orderAniCurIndex = 0;
    orderAniCutTime = 0.0f;
    lerpForHideUI.reset();
    isHideUIRunning = true;
    lerpForShowShare.reset();
    isShowShareRunning = false;
    if (cubeList)
        for (auto& [key, cube] : *cubeList) cube->SimpleChangeColorWithMemory(GetGrayMaterial(cube->mRightColorIndex));
    // At rate 0 no white is mixed in, the chosen number gets no highlight and the number alpha is
    // 0, so the replay starts from plain gray cubes.
    UpdateGrayBlock(0.0f);
}

// Runs three stages in turn: fade out the old controls, repaint the cubes in paint order, fade in
// the share panel. The flags choose the stage, and the page may be gone at any point without
// stopping the sequence.
void DudiRuz3DManager::OrderAnimationUpdate(float SecTime) {
    auto page = Page();
    if (isHideUIRunning) {
        const float v = lerpForHideUI.fRun(SecTime);
        if (page) {
            // Fades out whatever is showing: the normal controls, or the share panel when the
            // replay is started again from there.
            if (isHideNormalUI)
                page->setUIAlpha(v);
            else
                page->setShareAlpha(v);
        }
        if (!lerpForHideUI.isFinished()) return;
        isHideUIRunning = false;
        isPlayOrderAnimationFlag = true;
    }
    if (isPlayOrderAnimationFlag) {
        // An empty paint order (or a model without cubes) has nothing to repaint: straight to the fade-in.
        std::uint16_t end = orderAniTotalIndex;
        if (perPointCostTime > 0.0f) {
            // Several cubes may fall due in one frame, and the rest of the time is carried over.
            // With 0.01 s per cube, 0.005 s left and a frame of 0.016 s, two cubes are painted and
            // 0.001 s remains.
            const float t = orderAniCutTime + SecTime;
            const float steps = std::floor(t / perPointCostTime);
            orderAniCutTime = t - steps * perPointCostTime;
            // Compared as double before it is narrowed to 16 bits, so a very long frame ends at
            // the total instead of wrapping round.
            const double reach = static_cast<double>(orderAniCurIndex) + static_cast<double>(steps);
            end = reach < static_cast<double>(orderAniTotalIndex) ? static_cast<std::uint16_t>(reach) : orderAniTotalIndex;
        }
        // Entries that no longer lead to a cube are skipped, but still use up their step.
        for (std::uint16_t i = orderAniCurIndex; i < end && i < orderList.size(); ++i)
            if (DudiRuz3DUnit* cube = CubeAt(orderList[i]))
                cube->SimpleChangeColor(GetRightMaterial(cube->mRightColorIndex));
        orderAniCurIndex = end;
        if (end < orderAniTotalIndex) return;
        isPlayOrderAnimationFlag = false;
        lerpForShowShare.reset();
        isShowShareRunning = true;
        return;
    }
    if (!isShowShareRunning) return;
    const float v = lerpForShowShare.fRun(SecTime);
    if (page) page->setShareAlpha(v);
    if (!lerpForShowShare.isFinished()) return;
    isShowShareRunning = false;
    if (page) page->UnLock();
    eng::Log::debug("order finish");
    DudiRuzManager* board = DudiRuzManager::m_Instance();
    // A replay of a model that was not just finished ends here; the finish ad and the window
    // follow only after a finish.
    if (!board->isFinishAutoDraw) return;
    // The flag is set before the ad is decided, so a later replay does not ask for it again.
    if (!board->isHaveShowFinishAd) {
        board->isHaveShowFinishAd = true;
        BoardBigAd::Decide(BoardBigAd::Finish);
    }
    if (page) page->BeginWindowPromlet();
}

void DudiRuz3DManager::BeginOrderBack() {
    lerpForBackNormal.reset();
    isBackNormalRunning = true;
    if (auto page = Page()) page->Lock();
}

// Cross-fades from the share panel to the normal controls: at 0.3 the controls stand at 0.3 and
// the panel at 0.7. Only after the fade do the cubes get their looks back and zooming is allowed
// again.
void DudiRuz3DManager::OrderBackToNormalUpdate(float SecTime) {
    if (!isBackNormalRunning) return;
    const float v = lerpForBackNormal.fRun(SecTime);
    auto page = Page();
    if (page) {
        page->setUIAlpha(v);
        page->setShareAlpha(1.0f - v);
    }
    if (!lerpForBackNormal.isFinished()) return;
    isBackNormalRunning = false;
    if (page) page->UnLock();
    OpenControl();
    if (cubeList)
        for (auto& [key, cube] : *cubeList) cube->OrderRecover();
    eng::Log::debug("back finish");
    isOnlyRotate = false;
}

// ---- finish and exit

void DudiRuz3DManager::FinishModelDeal() {
    finishList.push_back(CurModeId);
    PlayerData::m_Instance()->SaveData();
    if (CurModelPacket) CurModelPacket->isDrawOver = true;
    Global::m_Instance()->ClearPropVideoCheckEvent();
    QVSDK::addDayCompleteLevel();
    // The page takes over the finish when there is one; without it the end animation starts
    // directly, followed by the replay.
    if (auto page = Page())
        page->AfterFinishAutoDraw(true);
    else
        BeginEndAnimationNoPlay(true);
    SDKManager::m_Instance()->fireBaseEvent("Progress_Complete3D");
}

void DudiRuz3DManager::ExitGame() {
    PlayerData* pd = PlayerData::m_Instance();
    SDKManager* sdk = SDKManager::m_Instance();
    Global* g = Global::m_Instance();
    pd->gameCount += 1;
    sdk->AddShowBigAdCount();
    g->ChangeCamera(false);
    cameraMoveFinishCb = nullptr;
    isCameraMoving = false;
    // From here on Update returns at once and the timer's check does nothing, so neither works on
    // a model that is being taken down.
    isGaming = false;

    // Nothing of this model may run on after it: its tools, end animation, replay and drags end here.
    StopTools();
    isPlayEndAnimation = isPlayOrderAnimation = false;
    isHideUIRunning = isPlayOrderAnimationFlag = isShowShareRunning = isBackNormalRunning = false;
    isOnlyRotate = false;
    dragLockCount = 0;

    // Any useful tap is enough here, unlike the limit of the automatic checks, and the save runs
    // ahead of Clear.
    if (UsefulControlNum > 0) {
        ForceSaveData();
        UsefulControlNum = 0;
    }
    TimeTaskManager::m_Instance()->Clear(kAutoSaveTrack);
    autoSaveTask = nullptr;

    Clear();
    // Swapping with an empty vector also frees the memory, which clear() would keep. With no
    // corners, FollowFrameBars has nothing to frame.
    std::vector<eng::Vec3>().swap(frameCorners);
    CloseControl();
    CloseScene();
    isStartGame = false;
    // Page() gives null from now on, so late calls skip the page.
    normalRun.reset();
    // The gallery's thumbnail shows the new progress.
    ThreadLoad3DManager::m_Instance()->ReadyForRenderModel(CurModeId);
    DudiRuzManager::OpenHomeAfterGame(BoardBigAd::ModelSwitchOut);
}
