#pragma once
// The single 2D board. While a pixel picture is open it shows the picture as four stacked sprite layers
// under "PixelRoot" (gray, mask, choose, order), keeps the chosen colour number or tool, runs its own
// per-frame events and applies the colouring rules to each accepted tap. The picture's cells, palette,
// textures and progress belong to the picture record; the board only refers to them while it is open.
//
// One cell is one texel of the picture's textures and 0.01 x 0.01 world units; the picture is centred on
// the world origin, cell (x, y) counted from the left and the bottom.
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "game/colouring/BoardBigAd.h"
#include "game/colouring/DudiRuzColor.h"
#include "game/colouring/DudiRuzPoint.h"
#include "game/colouring/PNGPacket.h"
#include "game/colouring/PaintBase.h"
#include "game/colouring/SandUnit.h"
#include "game/frame/BaseManager.h"
#include "game/frame/NormalEventContainer.h"
#include "game/toolkit/clTimerBetweenValue.h"

class GameMain;
class NumFontMono;
class UGUI_NormalRun;
class NormalEvent_AutoDraw;

// A set of cell indices of the open picture, as one flag per cell: marking and looking up cost the same
// on any picture size, which keeps a pot ring over a large single-colour area cheap.
class CellMarks {
public:
    // Empties the set for a picture of `cellCount` cells.
    void Reset(int cellCount) { marks_.assign(static_cast<std::size_t>(std::max(0, cellCount)), 0); }
    void clear() { marks_.clear(); }
    // Marks the index; false when it was marked already or lies outside the picture.
    bool insert(int index) {
        if (index < 0 || static_cast<std::size_t>(index) >= marks_.size() || marks_[static_cast<std::size_t>(index)])
            return false;
        marks_[static_cast<std::size_t>(index)] = 1;
        return true;
    }
    bool contains(int index) const {
        return index >= 0 && static_cast<std::size_t>(index) < marks_.size() && marks_[static_cast<std::size_t>(index)];
    }

private:
    std::vector<std::uint8_t> marks_;
};

class DudiRuzManager : public BaseManager<DudiRuzManager> {
public:
    // Drops a running pot fill without finishing it (the picture is left or replaced).
    void StopPaintPot();
    void ShowFinishOnBoard(PNGPacket& packet);
    DudiRuzManager();
    ~DudiRuzManager() override;

    bool Init(const ObjectList& pParas) override;
    void Update(float SecTime) override;

    // Opens a picture: a catalogue picture for ids below Global::impPicIdBoard, an imported one otherwise.
    // A picture that cannot be played is logged and the home page opens again.
    void StartNormalGame(int textureID, bool needPlayBigAd);
    // Binds a picture to the layers: picClass 0 catalogue, 1 imported, any other the current picture again.
    // False (nothing bound) when there is no such picture or it holds no parsed cells.
    bool SetTexture(int textureId, int picClass);
    // Closes the game and reopens the home page.
    void StopNormalGame();
    // The home after leaving a picture or a model: the rating when one is due, else the back-home
    // interstitial of `backHome`.
    static void OpenHomeAfterGame(const BoardBigAd::Rule& backHome);
    // The visible-cell window of this frame.
    void SandCut();

    void SetMaskLayerAlpha(float rate);
    void SetChooseLayerAlpha(float rate);
    void SetOrderLayerAlpha(float rate);
    // Transparent outside the picture or on a transparent cell.
    eng::Color GetTrueColor(int index) const;
    eng::Color GetTrueColor(int x, int y) const;
    void SetPixelColor(int x, int y, eng::Color color);
    void Deserialize(const std::string& text) { (void)text; }
    void ChooseLayerUpdate(float SecTime) { (void)SecTime; }
    void InitProperty() {}

    // Colouring rules.
    void Click(eng::Vec3 clickWorldPos);
    void SelectColor(int index);
    void CancelSelectColor();
    void StopDraw();
    void HighLightCurSelectColor();
    void CancelHightLightCurSelectColor();
    void SetChooseLayerByIndex(int index, eng::Color color);
    void SetChooseLayerByFlagCode(int flagCode, eng::Color color);

    // Paint tools: choosing and running out. The fills themselves come with the tools.
    void SelectPaintPot();
    void CancelPaintPot();
    void SelectPaintBoom();
    void CancelPaintBoom();
    void BeginPaintPot(int x, int y, const DudiRuzColor& color);
    void DealPaintPotPoint(int x, int y);
    void DealPaintPotPoint(int index);
    void PaintPotByPixel(int x, int y);
    void AddBoardCheckPoint(int x, int y);
    void PaintPotUpdate(float SecTime);
    void EndPaintPot();
    void BeginPaintBoom(const std::vector<DudiRuzPoint>& list);
    void EndPaintBoom();
    void PaintToolByPixel(int x, int y);

    // Saves: each request hands the save thread a copy of the open picture's progress.
    void AutoSaveSystemInit();
    void AutoSaveSystemRelease();
    void AutoSaveDataCheck(float SecTime);
    // Saves when more than 15 changes are pending.
    void _AutoSaveDataCheck();
    // Saves when more than `num` changes are pending (a pot or boom fill under way counts as one), and
    // only while a picture is open.
    void _AutoSaveDataCheck(int num);
    void ForceSaveData();
    void SerializeMaskReady();
    // The save thread's write of one request.
    static void SerializeMask(const PNGSaveData& data);

    // Replay.
    void StartAutoChangeViewToMax();
    void StartAutoDraw(bool isFinishAuto);
    void ClickRetry();
    void RetryAutoDraw();
    void RetryEndDraw();
    void EndAutoDraw();
    void CleanOrderLayer();
    void ResetOrderTexture();
    void AutoDrawColor(int index);

    // Overlay, after the board camera rendered: outlines and numbers of the visible unfinished cells,
    // fading in from camera size GLDrawBegin down to GLDrawEnd.
    void DrawLine(eng::Material* lineMaterial, const eng::Color& lineColor);
    void DrawNum(eng::Material* rectMaterial, const eng::Color& lineColor);
    // Quads from parallel arrays of texture coordinates and viewport positions; the colour is not applied.
    void DrawUV(eng::Material* material, const eng::Color& color, const std::vector<eng::Vec3>& uvs,
                const std::vector<eng::Vec3>& positions);

    // The glyph sheet of the numbers: the scene's NumFontMono on the board camera, else one built from
    // the sheet "num" of bundle "single/normalatlas/num". Null when neither exists.
    NumFontMono* NumFont() const;
    // The board camera, "Main Camera".
    eng::Camera* BoardCamera() const;

    int PixelWidth = 0;
    int PixelHeight = 0;
    float WorldWidth = 0.0f;
    float WorldHeight = 0.0f;
    float BoardLeft = 0.0f;
    float BoardRight = 0.0f;
    float BoardBottom = 0.0f;
    float BoardTop = 0.0f;
    float unitWidth = 0.01f;
    float unitHeight = 0.01f;
    int maxPicSize = 100;
    eng::Vec3 BeginPos;
    eng::Ref<GameMain> gameMain;
    std::shared_ptr<eng::Texture2D> pic;
    std::shared_ptr<eng::Texture2D> trueTexture;
    std::shared_ptr<eng::Texture2D> grayTexture;
    std::shared_ptr<eng::Texture2D> maskTexture;
    std::shared_ptr<eng::Texture2D> chooseTexture;
    std::shared_ptr<eng::Texture2D> orderTexture;
    eng::Ref<eng::SpriteRenderer> grayLayer;
    eng::Ref<eng::SpriteRenderer> maskLayer;
    eng::Ref<eng::SpriteRenderer> chooseLayer;
    eng::Ref<eng::SpriteRenderer> orderLayer;
    std::shared_ptr<eng::Material> grayMat;
    std::shared_ptr<eng::Material> maskMat;
    std::shared_ptr<eng::Material> chooseMat;
    std::shared_ptr<eng::Material> orderMat;
    int CurChooseColor = 0;
    bool isChooseColor = false;
    std::shared_ptr<PaintBase> paintTool;
    std::shared_ptr<PNGPacket> SavePNGPacket;
    std::shared_ptr<PNGPacket> CurPNGPacket;
    // The open picture's own cells and palette (null while none is bound).
    std::vector<std::vector<SandUnit>>* SandUnitList = nullptr;
    DudiRuzColorListMap* DudiRuzColorList = nullptr;
    std::map<int, int>* DudiRuzColorMap = nullptr;
    NormalEventContainer NEContainer;
    std::shared_ptr<UGUI_NormalRun> normalRun;
    bool isPaintTips = false;
    int tipsIndex = 0;
    bool isSubmitScaleType = false;
    bool isGaming = false;
    bool isClick = false;
    eng::Color layerAlphaColor{1.0f, 1.0f, 1.0f, 1.0f};
    std::shared_ptr<NormalEvent_AutoDraw> autoDrawEvent;
    bool isFinishAutoDraw = false;
    bool isHaveShowFinishAd = true;
    CellMarks PaintPotCheckList;
    std::vector<int> PaintPotWaitCheckList;
    const DudiRuzColor* PaintPotColor = nullptr;
    bool isBeginPaintPot = false;
    float PaintPotTime = 0.0f;
    float PaintPotAimTime = 0.03f;
    float InputCoolTime = 0.0f;
    bool isTimerForInput = false;
    int UsefulControlNum = 0;
    eng::Color tempAlpha{1.0f, 1.0f, 1.0f, 1.0f};
    clTimerBetweenValue chooseLayerTbv{0.2f, 0.0f, 1.0f};
    eng::Color initColor{0.0f, 0.0f, 0.0f, 0.005f};
    eng::Color empColor{0.0f, 0.0f, 0.0f, 0.0f};
    eng::Color setColor{0.5f, 0.5f, 0.5f, 1.0f};
    eng::Color curColor;
    eng::Color curWrongColor;
    std::vector<DudiRuzPoint> paintPaintsList;
    int AfterCutBeginX = 0;
    int AfterCutBeginY = 0;
    int AfterCutEndX = -1;
    int AfterCutEndY = -1;
    float GLDrawBegin = 0.2f;
    float GLDrawEnd = 0.06f;

private:
    SandUnit* Cell(int x, int y) const;
    const DudiRuzColor* ColourOfCell(const SandUnit& cell) const;
    const DudiRuzColor* ColourOfNumber(int number) const;
    void ShowLayers(bool shown);
    void SetLayerSprite(eng::SpriteRenderer* layer, const std::shared_ptr<eng::Texture2D>& texture, int width,
                        int height);
    void RaiseSaveRequest();
    // Puts a tool's (always correct) number on a cell with its progress and counters; true when the cell
    // was not finished before, so that it joins the draw order and the mask.
    // With `finishedLater`, a cell that becomes correct is listed there instead of leaving its unfinished
    // set at once (RemovePotFinished takes them out together).
    bool PutToolNumber(int x, int y, const DudiRuzColor& colour, std::vector<int>* finishedLater = nullptr);
    void RemovePotFinished();
    void CheckToolFinish();
    // The fade of both overlays at the camera's size; nullopt when they draw nothing.
    std::optional<float> OverlayAlpha() const;
    bool VisibleWindow() const;
    void LoadNumFont();

    eng::Ref<eng::Camera> camera_;
    eng::Ref<NumFontMono> sceneNumFont_;
    std::shared_ptr<NumFontMono> ownNumFont_;
    std::vector<eng::Vec3> uvScratch_;
    std::vector<eng::Vec3> posScratch_;
    // The pot ring being filled (its buffer is kept from ring to ring), and those of its cells that became
    // correct but are still in their unfinished set.
    std::vector<int> potRing_;
    std::vector<int> potFinished_;
    std::weak_ptr<NormalEventBase> boomFill_;  // the running boom fill, held by NEContainer
    int bindCount_ = 0;
};
