#pragma once
// The voxel model game: the model records and the finished-model list, the cube build of a model, the
// pools of cubes and looks, the model progress files, and play: camera and touch, painting and tools,
// the game's start, frame, automatic saving, end animation, replay, share panel and exit.
#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <stack>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "game/colouring/ControlDragScroll.h"
#include "game/frame/BaseManager.h"
#include "game/frame/TimeTaskManager.h"
#include "game/model3d/ModelPacket.h"
#include "game/toolkit/clTimerBetweenValue.h"

namespace eng::ui {
class PointerEventData;
}
class UGUI_NormalRun;
struct VoxelChunk;

class DudiRuz3DManager : public BaseManager<DudiRuz3DManager> {
public:
    DudiRuz3DManager() = default;
    // Loads the model game's bundles (cube template, materials, number textures), finds "Root3D" and its
    // children, and builds the catalogue.
    bool Init(const ObjectList& pParas) override;
    // The frame of an open model (ticked only while isGaming).
    void Update(float SecTime) override;

    // ---- the game
    // Opens model id modelIndex (not a display index): cubes, camera, input and the in-game page.
    // A record not loaded yet is loaded here at once.
    void StartGame(int modelIndex);
    // Leaves the open model: saves, gives the cubes back and opens the home.
    void ExitGame();
    // The turn back to the default view and the pull-back; with isPlayOrder the replay follows.
    void BeginEndAnimationNoPlay(bool isPlayOrder);
    // Replays the paint order; isHideNormal fades the play controls, else the share panel.
    void BeginOrderAnimation(bool isHideNormal);
    // From the share panel back to play.
    void BeginOrderBack();
    void FinishModelDeal();
    // Import, break-up and progress reads of whatever the record still lacks for play; false when the
    // model cannot be played.
    bool EnsurePlayable(int id);
    // The yaw the end animation turns back from, made comparable with the default yaw.
    static float EndStartYaw(float yaw);
    void AutoSaveSystemInit();
    // The idle save check of one frame.
    void AutoSaveIdleCheck(float SecTime);
    void OrderBackToNormalUpdate(float SecTime);
    void OrderAnimationUpdate(float SecTime);
    void EndAnimationUpdateNoPlay(float SecTime);
    // The end animation, the replay or the return from the share panel is running.
    bool IsPlayingSequence() const;
    std::shared_ptr<UGUI_NormalRun> Page() const;

    // ---- camera and touch
    void InitInput();
    void OpenControl();
    void CloseControl();
    void OpenScene();
    void CloseScene();
    void UpdateCameraState(bool isNeedUpdateCube);
    void UpdateGrayBlock(float rate);
    void updateModeRotate();
    void PushCamera(float value, std::function<void()> cb = nullptr);
    void PopCamera(float value, std::function<void()> cb = nullptr);
    void MoveCamera(float zValue, float time, std::function<void()> action);
    void UpdateCameraPos(eng::Vec3 pos);
    void ControlTimerUpdate(float SecTime);
    // The distance tween of one frame.
    void CameraMoveUpdate(float SecTime);
    // 1 up to distance 33, 0 at 60, not clamped.
    float GetNumberFade() const;
    // Camera distance as the tweens read it: minus the camera's local z where the camera is seated, before
    // the framing moves it across its view.
    float CurrentCameraDistance() const;
    // Frames the model as it stands at the start view (default turn, farthest distance) in the band the
    // in-game page's bars leave: its projected bounds are centred in that band, and the model's pivot keeps
    // that place on screen at every turn and distance. Follows the bars when they move (the banner, a resize).
    void FrameStartView();
    void FollowFrameBars();
    // The pivot's place for the bars as they stand now.
    void FitFrame();
    void OnInputClick();
    void OnInputDown();
    void OnInputUp();
    void OnInputBeginDrag(const eng::ui::PointerEventData& e);
    void OnInputDrag(const eng::ui::PointerEventData& e);
    void OnInputEndDrag(const eng::ui::PointerEventData& e);

    // ---- painting and tools
    void ChooseColor(int colorIndex);
    void SelectPaintPot();
    void SelectPaintBoom();
    void CancelPaintPot();
    void CancelPaintBoom();
    // One tap at touch 0 (the mouse without touches).
    void ClickEvent();
    // One tap at a screen point.
    void ClickEventAt(eng::Vec2 screen);
    // What a tap does to the cube it hit.
    void ClickCube(std::uint16_t key);
    void BeginPaintPot(std::uint16_t cubeIndex);
    void DealPaintPotPoint(std::uint16_t cubeIndex);
    void PaintPotUpdate(float SecTime);
    void BeginPaintBoom(std::uint16_t cubeIndex);
    void _DealPaintBoom();
    void DealPaintBoomPoint(std::uint16_t cubeIndex);
    void PaintBoomUpdate(float Sectime);
    void ChangeGridToTrueColor(std::uint16_t cubeIndex);
    // Ends a running pot or boom and empties their lists.
    void StopTools();
    // The cube of a key in the played model, or null.
    DudiRuz3DUnit* CubeAt(std::uint16_t key) const;
    // The right number of the played model's voxel at a key, cube or inside voxel; -1 when the cell is
    // empty (0 for an inside voxel of a colour no face shows).
    int VoxelNumberAt(std::uint16_t key) const;

    // ---- catalogue
    // One record per model id 1..Global::totalModelCount, with the background colour of "modelbg".
    void BuildCatalogue();
    // Unlocks display indexes 1..81 and marks the models of the finished list.
    void UnlockCatalogue();
    // Null for an id without a record.
    ModelPacket* GetModelPacket(int id);
    // The record of the model at display index `index` through table "modelindex"; null when the row is
    // missing or names no model.
    ModelPacket* GetModelByIndex(int index);
    int GetUnlockCount() const { return unlockCount; }

    // The finished-model list as the player file stores it ("fl"): each id in decimal and "|".
    std::string SerializeFinishList() const;
    // Appends the ids of the text (the list is not cleared first); a piece that is not an id is skipped
    // with a log line, and the result is then false.
    bool DeSerializeFinishList(const std::string& text);

    // ---- cube building
    // The bytes of the model's file (bundle "single/model/" + id, asset id); empty when missing.
    std::vector<std::uint8_t> LoadVoxel(int id);
    // Imports the bytes into a new show model of record id. False (one log line, the record unchanged)
    // when the reader refuses them or the model is outside the limits.
    bool LoadVoxelFile(int id, std::span<const std::uint8_t> bytes);
    // The voxels of a chunk without a visible face, as grid cube keys and colour keys.
    std::vector<std::pair<std::uint16_t, int>> InnerVoxels(const VoxelChunk& chunk) const;
    // Starts the break-up of record id's show model on the routine runner; onEnd(true) once it has ended,
    // onEnd(false) at once when the record has no show model to break up.
    void BeginBreakUp(int id, std::function<void(bool)> onEnd);
    // Builds the cubes of model id for play from its broken-up show model.
    void ParseMeshToCube(int id);
    void CreateCube(const DudiRuz3DShowModel& model);
    void _CreateCube1(int faceType, const eng::Vec3& begin, const eng::Vec3& end, const eng::Vec3& diagonal,
                      const eng::Vec3& normal, const eng::Color& colour);
    void _CreateObj(const eng::Vec3& pos, const eng::Color& colour);
    // The look of the number the painted-colour map holds for the cube (0 when it holds none).
    void ShowPainted(DudiRuz3DUnit& cube);
    // Gives every cube of the played model the cube mesh without the faces that can never be seen (those
    // touching a neighbouring cube or facing the model's enclosed inside): drawing them was most of a
    // frame's fill.
    void HideTouchingFaces();
    // The cube template's mesh without the faces whose outward direction is set in `mask` (bits +x, -x,
    // +y, -y, +z, -z), made once per mask; null without a template mesh.
    std::shared_ptr<eng::Mesh> CubeMeshWithout(int mask);
    // The share of light of each cube side (+x, -x, +y, -y, +z, -z, out of 255): the top brightest,
    // the bottom darkest, the sides apart from each other.
    static constexpr std::uint8_t kSideLight[6] = {214, 194, 255, 150, 176, 234};

    std::shared_ptr<DudiRuz3DUnit> PopSandUnit();
    void PushSandUnit(std::shared_ptr<DudiRuz3DUnit> unit);
    std::shared_ptr<eng::Material> PopMaterial();
    void PushMaterial(std::shared_ptr<eng::Material> material);
    std::shared_ptr<eng::Material> GetRightMaterial(int colorIndex);
    std::shared_ptr<eng::Material> GetGrayMaterial(int colorIndex);
    // The look of chosen number colorIndex on the cube of key gridIndex (its right number picks the texture).
    std::shared_ptr<eng::Material> GetErrorMaterial(int colorIndex, int gridIndex);
    std::shared_ptr<eng::Texture> GetTexture(int colorIndex) const;
    // End of play: cubes and looks back to their pools; the record's progress maps stay.
    void Clear();

    // ---- progress files
    std::filesystem::path ModelFolder(int id) const;
    // Writes from the live maps of the open model (the save thread writes from a copy, below).
    void SerializeColor();
    void SerializeOrder();
    // Written once: nothing when the file exists and reads back as the model's own map; one that does
    // not is set aside and written again.
    void SerializeGMTOVM();
    void SerializeColorList();
    void DeSerializeColor(int id);
    void DeSerializeGMTOVM(int id);
    void DeSerializeColorList(int id);
    // One progress file read and decoded; nothing when it is missing or refused. They write no record,
    // so the loader's worker runs them.
    std::optional<CubeDataMap> ReadColor(int id) const;
    std::optional<CubeFaceMap> ReadGMTOVM(int id) const;
    std::optional<ColorTable> ReadColorList(int id) const;
    // Reads "order.txt" into the paint order (emptied when the file is missing or refused); true when the
    // file was there but refused.
    bool DeSerializeOrder(int id);
    // At game start, after the cube build: reads the paint order and makes the open model's progress
    // agree. The painted colours are the truth and the order follows them; a painted-colour map or
    // order that does not fit the model is set aside ("<name>.bad") and rebuilt from the other file,
    // and whatever was repaired is written at once.
    void RestoreProgress();
    void ParseShowStepInfo(int id);
    // Copies the open model's painted-colour map, paint order and id, and hands the write of
    // "drawColor.txt" and "order.txt" from that copy to the save thread.
    void ForceSaveData();
    // ForceSaveData when more than `count` useful taps were made since the last save.
    void _AutoSaveDataCheck(int count);

    static bool WriteColorFile(const std::filesystem::path& folder, const CubeDataMap& map);
    static bool WriteOrderFile(const std::filesystem::path& folder, const std::vector<std::uint16_t>& order);

    // ---- catalogue state
    std::map<int, ModelPacket> modelPacketList;
    std::vector<int> finishList;
    int unlockCount = 0;

    // ---- play state
    bool isGaming = false;
    bool isStartGame = false;
    bool isPaintTips = false;
    int tipsIndex = 0;
    int CurModeId = 0;
    ModelPacket* CurModelPacket = nullptr;
    std::weak_ptr<UGUI_NormalRun> normalRun;
    std::vector<std::uint16_t> orderList;
    int tapCountSinceSave = 0;
    int UsefulControlNum = 0;
    bool isTimerForInput = false;
    float InputCoolTime = 0.0f;
    TimeTaskManager::Task autoSaveTask;

    // ---- camera and touch state
    eng::Ref<eng::Camera> mainCamera;
    eng::Ref<eng::GameObject> inputControl;
    ControlType type = ControlType::StandBy;
    bool isScaling = false;
    float touchesDis = 0.0f;
    eng::Vec3 touch1, touch2;
    float waitDragCheckValue = 5.0f;
    bool ctFlag = false;
    float ctTimer = 0.0f;
    float ctAimTimer = 0.2f;
    float rotateX = -29.7f, rotateY = 38.7f;
    static constexpr float default_rotateX = -29.7f;
    static constexpr float default_rotateY = 38.7f;
    static constexpr float RotateParam = 0.3f;
    static constexpr float ViewChangeParam = 0.1f;
    static constexpr float doubleDragX = 15.0f, doubleDragY = 30.0f, doubleDragZ = 30.0f;
    static constexpr float cameraMinPosZ = 15.0f, whiteCubePosZ = 33.0f, cameraMaxPosZ = 60.0f;
    float cameraDis = 60.0f;
    float cameraAngle = 0.0f;
    // The camera's place before the framing: what the distance, the zoom checks and the number fade read.
    eng::Vec3 cameraSeat{0.0f, 0.0f, -60.0f};
    eng::Vec3 cameraSeatWorld{0.0f, 0.0f, -60.0f};
    // Where the pivot stands on screen, as tangents of the view from the camera's axis (x right, y up).
    eng::Vec2 framePivotTan;
    // The start view's cube corners in the camera's space (x, y, depth) and the bars they were framed for.
    std::vector<eng::Vec3> frameCorners;
    float frameDistance = 0.0f;
    float frameCoverBottom = 0.0f, frameCoverTop = 0.0f;
    clTimerBetweenValue cameraMoveTBV{0.5f, -60.0f, -30.0f};
    std::function<void()> cameraMoveFinishCb;
    bool isCameraMoving = false;
    bool isOnlyRotate = false;
    // Drags that took the page's lock and have not ended; the last one to end gives it back.
    int dragLockCount = 0;

    // ---- painting state
    int curColorIndex = 0;
    bool isCouldClick = true;
    std::set<std::uint16_t> PaintPotCheckList;
    std::vector<std::uint16_t> PaintPotWaitCheckList;
    bool isBeginPaintPot = false;
    std::uint16_t PaintPotColorIndex = 0;
    float PaintPotTime = 0.0f;
    static constexpr float PaintPotAimTime = 0.03f;
    std::set<std::uint16_t> boomPickCubeSet;
    std::vector<std::uint16_t> boomPickCubeList;
    std::vector<std::uint16_t> waitPickCubeList;
    std::deque<std::uint16_t> boomOrderQueue;
    bool isBeginBoom = false;
    float paintBoomCurTime = 0.0f;
    static constexpr float paintBoomAimTime = 0.01f;
    static constexpr int paintBoomLoopNum = 4;
    // A uniform position in 0..count - 1 for the boom's order; the engine's random unless a test sets it.
    std::function<std::size_t(std::size_t count)> boomRandom;

    // ---- end animation and replay
    clTimerBetweenValue LerpForEndRotateX{0.7f, 0.0f, 1.0f};
    clTimerBetweenValue LerpForEndRotateY{0.7f, 0.0f, 1.0f};
    bool EndCameraMovePos = false;
    bool isPlayEndAnimation = false;
    bool isPlayOrderAnimation = false;
    clTimerBetweenValue lerpForHideUI{0.3f, 1.0f, 0.0f};
    clTimerBetweenValue lerpForShowShare{0.3f, 0.0f, 1.0f};
    clTimerBetweenValue lerpForBackNormal{0.3f, 0.0f, 1.0f};
    bool isHideUIRunning = false;
    bool isShowShareRunning = false;
    bool isBackNormalRunning = false;
    bool isHideNormalUI = true;
    bool isPlayOrderAnimationFlag = false;
    std::uint16_t orderAniCurIndex = 0;
    std::uint16_t orderAniTotalIndex = 0;
    float orderAniCutTime = 0.0f;
    float perPointCostTime = 0.0f;

    // ---- build constants and scene objects
    static constexpr int defaultSize = 40;
    static constexpr int defaultMutiSize = defaultSize * defaultSize;
    static constexpr float gridSize = 1.0f;
    static constexpr float halfGridSize = 0.5f;
    static constexpr int TextureCount = 20;
    eng::Vec3 originalPos{-20.0f, -20.0f, -20.0f};
    eng::Ref<eng::GameObject> Root3D;
    eng::Ref<eng::GameObject> Root;
    eng::Ref<eng::GameObject> magicVoxelProxy;
    std::shared_ptr<eng::GameObject> cubeTemplate;
    std::array<std::shared_ptr<eng::Mesh>, 64> cubeFaceMeshes;
    std::shared_ptr<eng::Material> materialModel;
    std::shared_ptr<eng::Material> showModeMaterial;
    std::vector<std::shared_ptr<eng::Texture>> textureList;
    std::stack<std::shared_ptr<DudiRuz3DUnit>> cubeStack;
    std::stack<std::shared_ptr<eng::Material>> MaterialStack;
    std::map<int, std::shared_ptr<eng::Material>> rightColorMaterial;
    std::map<int, std::shared_ptr<eng::Material>> grayColorMaterial;
    std::map<int, std::map<int, std::shared_ptr<eng::Material>>> errorColorMaterial;

    // The played model's maps: the record's own, so that changes land in the record.
    std::map<std::uint16_t, std::shared_ptr<DudiRuz3DUnit>>* cubeList = nullptr;
    CubeDataMap* cubeDataList = nullptr;
    ColorTable* colorList = nullptr;
    std::map<int, int>* colorMap = nullptr;
    CubeFaceMap* gameModeToVoxModeList = nullptr;
    // The played model's voxels inside its body (no cube of their own): key -> right number.
    std::map<std::uint16_t, int> innerCells;
    bool isHaveLoadCubeDataList = false;
    bool isHaveLoadGMTOVM = false;
    bool isHaveLoadColorList = false;
    std::uint16_t index1 = 0;

private:
    void LoadBuildAssets();
    void RefuseModel(int id, const std::string& why) const;
};
