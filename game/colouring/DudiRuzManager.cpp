/*
 * Runs the colouring board: binds a parsed picture to the sprite layers, turns taps and tools into
 * numbers on cells, and draws outlines and numbers over unfinished cells when zoomed in.
 * StartNormalGame binds and opens; Click, the pot and the boom then change a cell together with
 * the packet's counts, save bytes and mask pixel, and check for completion. Update drives the
 * pot's rings, the idle save and the queued events. The cell and palette pointers lead into
 * CurPNGPacket and change with it. SandCut sets the window that DrawLine and DrawNum read, so it
 * has to run before them.
 */
#include "game/colouring/DudiRuzManager.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/gl.h"
#include "engine/render/sprite.h"
#include "game/colouring/BoardBigAd.h"
#include "game/secondary/UGUI_Rate.h"
#include "game/secondary/import/UGUI_Request.h"
#include "game/colouring/ControlManager.h"
#include "game/colouring/NormalEvent_AutoBackToBig.h"
#include "game/colouring/NormalEvent_AutoDraw.h"
#include "game/colouring/NormalEvent_AutoPaintBoom.h"
#include "game/colouring/NumFontMono.h"
#include "game/colouring/PaintBoom.h"
#include "game/colouring/PngManager.h"
#include "game/colouring/UGUI_NormalRun.h"
#include "game/frame/ABAudioManagerDepend.h"
#include "game/frame/ABManagerDepend.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/CoroutineHelper.h"
#include "game/frame/GameMain.h"
#include "game/frame/Global.h"
#include "game/frame/TimeTaskManager.h"
#include "game/home/UGUI_Home.h"
#include "game/services/QVSDK.h"
#include "game/services/SDKManager.h"
#include "game/state/LocalizationManager.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/TipsManager.h"

namespace {

// These codes share CurChooseColor with the colour numbers, which count from 1; -1 there means
// that nothing is chosen.
constexpr int kEraser = 0;
constexpr int kPaintPot = -2;
constexpr int kPaintBoom = -3;
constexpr int kAutoSaveTrack = 15;
constexpr float kIdleSaveSeconds = 3.0f;

// Truncated toward zero; values far outside any picture (or not numbers) stay far outside.
int TruncToInt(float v) {
    // NaN fails the comparison and becomes -1000000; converting it or a huge float straight to int
    // would be undefined. Truncation also turns -0.4 into 0, so a caller that must reject points
    // left of or below the board has to test them before converting.
    if (!std::isfinite(v)) return v > 0.0f ? 1000000 : -1000000;
    return static_cast<int>(std::clamp(v, -1000000.0f, 1000000.0f));
}

void Fill(eng::Texture2D& texture, eng::Color c) {
    std::vector<eng::Color> pixels(
        static_cast<std::size_t>(texture.width()) * static_cast<std::size_t>(texture.height()), c);
    texture.SetPixels(pixels);
}

eng::Color Faded(float alpha) {
    return {1.0f, 1.0f, 1.0f, alpha};
}

ABUIManagerDepend* Pages() {
    return ABUIManagerDepend::m_Instance();
}

}  // namespace

DudiRuzManager::DudiRuzManager() = default;
DudiRuzManager::~DudiRuzManager() = default;

// Looks up the camera, the glyphs and the layers by name. A missing object leaves a null
// reference, which the layer and drawing code tests before use, so the board still starts without
// it.
bool DudiRuzManager::Init(const ObjectList& pParas) {
    if (eng::GameObject* camObj = eng::World::current().findByName("Main Camera")) {
        gameMain = eng::Ref<GameMain>(camObj->GetComponent<GameMain>());
        camera_ = eng::Ref<eng::Camera>(camObj->GetComponent<eng::Camera>());
        // Without a GameMain the glyphs are looked for on the camera object itself; if they are
        // missing there too, LoadNumFont builds a set further down.
        sceneNumFont_ = gameMain ? gameMain->numfontMono : eng::Ref<NumFontMono>(camObj->GetComponent<NumFontMono>());
    } else {
        eng::Log::warning("board: no Main Camera in the scene");
    }
    maxPicSize = 100;
    unitWidth = 0.01f;
    unitHeight = 0.01f;

    eng::GameObject* root = eng::World::current().findByName("PixelRoot");
    auto layer = [root](const char* name) {
        eng::GameObject* o = root ? root->FindChild(name) : nullptr;
        if (!o) eng::Log::warning(std::string("board: no layer PixelRoot/") + name);
        return eng::Ref<eng::SpriteRenderer>(o ? o->GetComponent<eng::SpriteRenderer>() : nullptr);
    };
    grayLayer = layer("gray");
    maskLayer = layer("mask");
    chooseLayer = layer("choose");
    orderLayer = layer("order");

    // Made at the largest picture size and reused for the pictures that follow; a smaller one
    // shows just the corner at (0, 0) through its sprite rectangle.
    orderTexture = eng::Texture2D::Create(maxPicSize, maxPicSize, eng::TextureFormat::RGBA32);
    Fill(*orderTexture, initColor);
    // One texel is one cell, and point filtering keeps its edges sharp when enlarged.
    orderTexture->setFilterMode(eng::FilterMode::Point);
    orderTexture->Apply();
    if (orderLayer) orderLayer->gameObject()->SetActive(false);

    auto material = [](const eng::Ref<eng::SpriteRenderer>& r) -> std::shared_ptr<eng::Material> {
        if (!r) return nullptr;
        r->material();  // the layer's own copy, so that its alpha is its own
        return r->sharedMaterial();
    };
    grayMat = material(grayLayer);
    maskMat = material(maskLayer);
    chooseMat = material(chooseLayer);
    orderMat = material(orderLayer);
    NEContainer.Clear(false);

    if (!sceneNumFont_) LoadNumFont();

    return BaseManager<DudiRuzManager>::Init(pParas);
}

// Builds a glyph set from the digit sprites of the atlas. It is kept only when Build produced
// glyph rectangles; otherwise NumFont has nothing to return and DrawNum draws no numbers.
void DudiRuzManager::LoadNumFont() {
    ABManagerDepend* ab = ABManagerDepend::m_Instance();
    const std::string key = ab->LoadAssetBundle("normalatlas/num", false, false);
    auto font = std::make_shared<NumFontMono>();
    for (char d = '0'; d <= '9'; ++d)
        if (auto s = ab->GetResource<eng::Sprite>(key, std::string(1, d))) font->sprites.push_back(std::move(s));
    font->Build();
    if (font->uvList.empty()) {
        eng::Log::warning("board: no number glyphs; cells show their outlines only");
        return;
    }
    ownNumFont_ = std::move(font);
}

// The scene's glyph set goes before the one built here; null when there is neither.
NumFontMono* DudiRuzManager::NumFont() const {
    if (NumFontMono* scene = sceneNumFont_.get()) return scene;
    return ownNumFont_.get();
}

// Can still return null, which Update, SandCut and OverlayAlpha test. DrawLine and DrawNum use the
// camera untested because OverlayAlpha has already turned them away without one.
eng::Camera* DudiRuzManager::BoardCamera() const {
    if (eng::Camera* c = camera_.get()) return c;
    return ControlManager::m_Instance()->camera.get();
}

// Bounds-checked access, with y picking the row and x the column; null outside the picture or
// before one is bound. The pointer leads into the packet's own rows and lasts no longer than they
// do.
SandUnit* DudiRuzManager::Cell(int x, int y) const {
    if (!SandUnitList || y < 0 || y >= static_cast<int>(SandUnitList->size())) return nullptr;
    auto& row = (*SandUnitList)[static_cast<std::size_t>(y)];
    if (x < 0 || x >= static_cast<int>(row.size())) return nullptr;
    return &row[static_cast<std::size_t>(x)];
}

const DudiRuzColor* DudiRuzManager::ColourOfCell(const SandUnit& cell) const {
    if (!DudiRuzColorList) return nullptr;
    auto it = DudiRuzColorList->find(cell.flagCode);
    return it != DudiRuzColorList->end() ? &it->second : nullptr;
}

// Takes two steps, since the palette is keyed by colour key and not by the number: DudiRuzColorMap
// turns the number into the key first. A number without an entry gives null.
const DudiRuzColor* DudiRuzManager::ColourOfNumber(int number) const {
    if (!DudiRuzColorMap || !DudiRuzColorList) return nullptr;
    auto key = DudiRuzColorMap->find(number);
    if (key == DudiRuzColorMap->end()) return nullptr;
    auto it = DudiRuzColorList->find(key->second);
    return it != DudiRuzColorList->end() ? &it->second : nullptr;
}

void DudiRuzManager::Update(float SecTime) {
    PaintPotUpdate(SecTime);
    AutoSaveDataCheck(SecTime);
    NEContainer.Run(SecTime);

    // Zooming in fades the grey picture out and the highlight of the chosen colour in.
    const eng::Camera* cam = BoardCamera();
    // Without a camera the view counts as zoomed out, which shows the grey picture and hides the
    // highlight.
    const float s = cam ? cam->orthographicSize : GLDrawBegin;
    float g = 1.0f;
    float h = 0.0f;
    if (s < GLDrawBegin) {
        // Halfway between GLDrawBegin and GLDrawEnd both alphas are 0.5; from GLDrawEnd down the
        // grey is 0 and the highlight 1. The formula needs GLDrawBegin to be the larger limit.
        g = eng::Mathf::Clamp01(1.0f - (GLDrawBegin - s) / (GLDrawBegin - GLDrawEnd));
        h = 1.0f - g;
        // A newly chosen colour also fades in over time: SetChooseLayerByFlagCode restarts this
        // timer and its value scales the zoom's share until it ends. It advances just while the
        // view is below GLDrawBegin, so a colour chosen in the wide view fades in after zooming
        // in.
        if (chooseLayerTbv.mbIsStarted) {
            h *= chooseLayerTbv.fRun(SecTime);
            if (chooseLayerTbv.isFinished()) chooseLayerTbv.mbIsStarted = false;
        }
    }
    tempAlpha.a = g;
    if (grayMat) grayMat->SetColor("_Color", tempAlpha);
    if (chooseMat) chooseMat->SetColor("_Color", Faded(h));
    // A layer faded out entirely costs a full-screen fill for nothing when zoomed in.
    if (grayLayer) grayLayer->setEnabled(g > 0.0f);
    if (chooseLayer) chooseLayer->setEnabled(h > 0.0f);
}

// Opens a picture for play in a fixed order: load, bind, open the page, then set isGaming, which
// gates saving and the overlay. When loading or binding fails, the home opens instead and neither
// isGaming nor the autosave task is touched.
void DudiRuzManager::StartNormalGame(int textureID, bool needPlayBigAd) {
    // Nothing of the last game (a pot or boom fill, a replay) may run on this one.
    NEContainer.Clear(false);
    StopPaintPot();
    Global* g = Global::m_Instance();
    SDKManager* sdk = SDKManager::m_Instance();
    PlayerData* pd = PlayerData::m_Instance();
    sdk->TGA_Event_DayGameTime(false);
    g->AddPropVideoCheckEvent(180.0f);
    QVSDK::addDayStartLevel();

    // Ids below impPicIdBoard belong to the catalogue, the others to the imported pictures. The
    // class 0 or 1 given to SetTexture has to match, as it picks the list the loaded packet is
    // taken from.
    const bool catalogue = textureID < g->impPicIdBoard;
    if (catalogue && pd->isFirstSelect()) {
        pd->isFirstSelect(false);
        pd->SaveData();
    }
    PngManager* store = PngManager::m_Instance();
    const bool ready = catalogue ? store->NewLocalResInitPNG(textureID) : store->NewLocalImpResInitPNG(textureID);
    if (!ready || !SetTexture(textureID, catalogue ? 0 : 1)) {
        // The home closed before the picture was asked for: without it the player would face nothing.
        eng::Log::warning("picture " + std::to_string(textureID) + " cannot be opened; back to the home");
        Pages()->OpenUI<UGUI_Home>("UGUI_Home", false, nullptr, 1.0f, true);
        return;
    }
    // The page is handed CurPNGPacket, so it can open only after SetTexture has bound the new
    // picture.
    normalRun = Pages()->OpenUI<UGUI_NormalRun>("UGUI_NormalRun", false, nullptr, 1.0f, true, {false, CurPNGPacket});
    isGaming = true;
    isClick = true;
    AutoSaveSystemInit();
    if (needPlayBigAd) BoardBigAd::Decide(BoardBigAd::SwitchIn);
}

// At 100 pixels per unit a texel is 0.01 world units wide, the cell size used for taps and
// overlay, and the centre pivot matches a board centred on the origin. A null texture empties the
// layer.
void DudiRuzManager::SetLayerSprite(eng::SpriteRenderer* layer, const std::shared_ptr<eng::Texture2D>& texture,
                                    int width, int height) {
    if (!layer) return;
    layer->sprite = texture ? eng::Sprite::Create(
                                  texture, eng::Rect(0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)),
                                  {0.5f, 0.5f}, 100.0f)
                            : nullptr;
}

// The packet is checked before the board's pointers and sizes change, so a refused picture leaves
// the earlier one bound. picClass 0 and 1 pick a store; another value binds CurPNGPacket again,
// and textureId then serves for the log alone.
bool DudiRuzManager::SetTexture(int textureId, int picClass) {
    isSubmitScaleType = true;
    std::shared_ptr<PNGPacket> packet;
    PngManager* store = PngManager::m_Instance();
    if (picClass == 0) {
        packet = store->PNGList.Get(textureId);
    } else if (picClass == 1) {
        packet = store->PNGImportList.Get(textureId);
    } else {
        packet = CurPNGPacket;
    }
    // The number of rows has to equal the height, because the board's edges are computed from the
    // height while Cell looks into the rows.
    if (!packet || packet->PixelWidth <= 0 || packet->PixelHeight <= 0 ||
        static_cast<int>(packet->SandUnitList.size()) != packet->PixelHeight) {
        eng::Log::warning("board: picture " + std::to_string(textureId) + " has no cells to show");
        return false;
    }
    // Holding the shared packet keeps the raw pointers set below valid, so they must be replaced
    // in the same step.
    CurPNGPacket = packet;
    // Numbers this binding, so that the delayed clear below can tell whether it is still the
    // current one.
    ++bindCount_;
    SandUnitList = &packet->SandUnitList;
    DudiRuzColorList = &packet->DudiRuzColorList;
    DudiRuzColorMap = &packet->DudiRuzColorMap;
    trueTexture = packet->trueColor;
    grayTexture = packet->gray;
    maskTexture = packet->mask;

    // The cells decide the board's size: a grey image of another size only looks wrong, taps stay on cells.
    PixelWidth = packet->PixelWidth;
    PixelHeight = packet->PixelHeight;
    if (grayTexture && (grayTexture->width() != PixelWidth || grayTexture->height() != PixelHeight))
        eng::Log::warning("board: grey image of picture " + std::to_string(packet->PNGID) +
                          " does not match its cells");

    // The first picture creates the texture with a nearly transparent black and clears it later;
    // pictures after it reuse the texture, resized where needed, and clear it at once.
    if (!chooseTexture) {
        chooseTexture = eng::Texture2D::Create(PixelWidth, PixelHeight, eng::TextureFormat::RGBA32);
        chooseTexture->setFilterMode(eng::FilterMode::Point);
        Fill(*chooseTexture, {0.0f, 0.0f, 0.0f, 0.01f});
        chooseTexture->Apply();
        // Cleared two frames later, unless another picture was bound meanwhile and filled it already.
        std::shared_ptr<eng::Texture2D> first = chooseTexture;
        // If a second picture is bound within the two frames, bindCount_ is 2 against the stored 1
        // and the task leaves the texture alone. Its own shared pointer keeps the texture alive
        // until then.
        const int binding = bindCount_;
        CoroutineHelper::Instance()->DelayRunByFrame(2, [first, binding, this] {
            if (binding != bindCount_) return;
            Fill(*first, empColor);
            first->Apply();
        });
    } else {
        if (chooseTexture->width() != PixelWidth || chooseTexture->height() != PixelHeight)
            chooseTexture->Reinitialize(PixelWidth, PixelHeight);
        Fill(*chooseTexture, initColor);
        chooseTexture->Apply();
    }

    if (grayTexture)
        SetLayerSprite(grayLayer.get(), grayTexture, grayTexture->width(), grayTexture->height());
    else
        SetLayerSprite(grayLayer.get(), nullptr, 0, 0);
    if (maskTexture) {
        SetLayerSprite(maskLayer.get(), maskTexture, maskTexture->width(), maskTexture->height());
    } else {
        SetLayerSprite(maskLayer.get(), nullptr, 0, 0);
        eng::Log::warning("error id:" + std::to_string(packet->PNGID));
    }
    SetLayerSprite(chooseLayer.get(), chooseTexture, PixelWidth, PixelHeight);

    // A picture of 50 x 30 cells becomes 0.5 x 0.3 world units around the origin, so BoardLeft is
    // -0.25 and BoardBottom -0.15.
    WorldWidth = static_cast<float>(PixelWidth) / 100.0f;
    WorldHeight = static_cast<float>(PixelHeight) / 100.0f;
    BoardLeft = -WorldWidth / 2.0f;
    BoardRight = WorldWidth / 2.0f;
    BoardBottom = -WorldHeight / 2.0f;
    BoardTop = WorldHeight / 2.0f;
    // The centre of cell (0, 0), half a cell inside the corner: at width 50 it is -0.01 x (25 -
    // 0.5) = -0.245, against the edge at -0.25. The overlay counts its cells from here.
    BeginPos = {-0.01f * (static_cast<float>(PixelWidth) * 0.5f - 0.5f),
                -0.01f * (static_cast<float>(PixelHeight) * 0.5f - 0.5f), 0.0f};

    // The replay texture has maxPicSize texels a side, so the sprite rectangle must not reach
    // beyond them.
    SetLayerSprite(orderLayer.get(), orderTexture, std::min(PixelWidth, maxPicSize), std::min(PixelHeight, maxPicSize));
    SetMaskLayerAlpha(1.0f);
    ResetOrderTexture();
    ControlManager::m_Instance()->SetTexture(PixelWidth, PixelHeight);

    ShowLayers(true);
    packet->ParseMaskSaveBytes();
    isPaintTips = false;
    return true;
}

void DudiRuzManager::ShowLayers(bool shown) {
    for (const auto* layer : {&grayLayer, &maskLayer, &chooseLayer, &orderLayer})
        if (*layer) (*layer)->gameObject()->SetActive(shown);
}

// Leaves the board for the home. isGaming goes first, which stops the idle save and the overlay;
// then the selection, the fills and the replay are dropped, and the home opens after that.
// CurPNGPacket stays bound.
void DudiRuzManager::StopNormalGame() {
    SDKManager* sdk = SDKManager::m_Instance();
    PlayerData* pd = PlayerData::m_Instance();
    // The first exit of the run allows interstitials.
    if (!sdk->isShowBigAd) sdk->AddShowBigAdCount();
    pd->gameCount += 1;

    isGaming = false;
    ShowLayers(false);
    paintTool = nullptr;
    // Needs the old CurChooseColor to take its highlight off, and leaves isChooseColor set with
    // the eraser chosen; the two lines after it turn that into no selection.
    CancelSelectColor();
    isChooseColor = false;
    CurChooseColor = -1;

    // Nothing of this game may run on after it or on the next one: its fills and replay end here, and
    // an automatic zoom or slide gives UI input back.
    NEContainer.Clear(false);
    // Emptying the container does not reset this pointer. Left set, it would make EndPaintPot in
    // the next game keep the page locked.
    autoDrawEvent = nullptr;
    StopPaintPot();
    isClick = true;
    ControlManager::m_Instance()->CancelAutoMove();

    if (CurPNGPacket) CurPNGPacket->SetLoaded();

    pd->StartCheckShowRate();
    OpenHomeAfterGame(BoardBigAd::SwitchOut);
    AutoSaveSystemRelease();
}

// Whether a rating request is due is settled before the home opens, because the callback reads
// UGUI_Request::isShowRate. A request takes the place of the ad: the callback returns before it
// reaches BoardBigAd::Decide.
void DudiRuzManager::OpenHomeAfterGame(const BoardBigAd::Rule& backHome) {
    PlayerData* pd = PlayerData::m_Instance();
    if (pd->CheckIsInRate()) {
        UGUI_Request::isShowRate = pd->CheckIsShowRate();
    } else {
        // Outside the rating state a request needs both flags to be false. The callback sets
        // NewRateIsShow after asking, which keeps this request from coming again.
        UGUI_Request::isShowRate = !pd->NewRateIsShow && !Global::m_Instance()->isHaveShowBigAd;
    }
    // The callback holds backHome by reference, so the rule passed in must still exist when the
    // callback runs.
    Pages()->OpenUI<UGUI_Home>(
        "UGUI_Home", false,
        [&backHome] {
            PlayerData* data = PlayerData::m_Instance();
            if (UGUI_Request::isShowRate) {
                if (data->CheckIsInRate()) {
                    // The rating dialog holds the home beside the calendar; one that cannot open gives it back.
                    auto home = Pages()->GetUI<UGUI_Home>("UGUI_Home");
                    if (home) home->HoldLock();
                    if (!Pages()->OpenUI<UGUI_Rate>("UGUI_Rate", false, nullptr, 1.0f, true) && home) home->ReleaseLock();
                } else {
                    SDKManager::m_Instance()->ShowRateNew();
                    data->FinishShowRateInSuccess();
                    data->NewRateIsShow = true;
                    data->SaveRateData();
                }
                return;
            }
            BoardBigAd::Decide(backHome);
        },
        1.0f, true);
}

// Derives the inclusive range of cells under the camera, whose view is 2 x s high and 2 x a x s
// wide. Without a camera or picture the range runs from 0 to -1, which VisibleWindow rejects.
void DudiRuzManager::SandCut() {
    const eng::Camera* cam = BoardCamera();
    if (!cam || !SandUnitList || PixelWidth <= 0 || PixelHeight <= 0) {
        AfterCutBeginX = AfterCutBeginY = 0;
        AfterCutEndX = AfterCutEndY = -1;
        return;
    }
    const float a = cam->aspect();
    const float s = cam->orthographicSize;
    const eng::Vec3 c = cam->transform()->position();
    // With 50 columns, a = 0.5, s = 0.11 and the camera at x = 0, the left side is (-0.055 + 0.25)
    // / 0.01 = 19.5, so column 19; the right side is 30.5, so 30, plus one column of margin 31.
    AfterCutBeginX = TruncToInt((c.x - a * s - BoardLeft) / unitWidth);
    AfterCutBeginY = TruncToInt((c.y - s - BoardBottom) / unitHeight);
    AfterCutEndX = TruncToInt((c.x + a * s - BoardLeft) / unitWidth) + 1;
    AfterCutEndY = TruncToInt((c.y + s - BoardBottom) / unitHeight);
    // Begin is limited just from below and end just from above. A camera beside the picture can
    // therefore leave begin greater than end, which counts as an empty window.
    if (AfterCutBeginX < 0) AfterCutBeginX = 0;
    if (AfterCutBeginY < 0) AfterCutBeginY = 0;
    if (AfterCutEndX >= PixelWidth) AfterCutEndX = PixelWidth - 1;
    if (AfterCutEndY >= PixelHeight) AfterCutEndY = PixelHeight - 1;
}

void DudiRuzManager::SetMaskLayerAlpha(float rate) {
    layerAlphaColor.a = rate;
    if (maskMat) maskMat->SetColor("_Color", Faded(rate));
}

// Update sets this alpha again from the zoom, so a value given here lasts until the next Update.
void DudiRuzManager::SetChooseLayerAlpha(float rate) {
    layerAlphaColor.a = rate;
    if (chooseMat) chooseMat->SetColor("_Color", Faded(rate));
}

void DudiRuzManager::SetOrderLayerAlpha(float rate) {
    layerAlphaColor.a = rate;
    if (orderMat) orderMat->SetColor("_Color", Faded(rate));
}

// Cells are numbered row by row: at width 50, index 120 is x = 20, y = 2. An index past the last
// row finds no cell and gives empColor, like a negative one.
eng::Color DudiRuzManager::GetTrueColor(int index) const {
    if (PixelWidth <= 0 || index < 0) return empColor;
    return GetTrueColor(index % PixelWidth, index / PixelWidth);
}

eng::Color DudiRuzManager::GetTrueColor(int x, int y) const {
    const SandUnit* cell = Cell(x, y);
    if (!cell || !cell->isActive) return empColor;
    const DudiRuzColor* colour = ColourOfCell(*cell);
    return colour ? colour->color : empColor;
}

void DudiRuzManager::SetPixelColor(int x, int y, eng::Color color) {
    if (!pic) return;
    pic->SetPixel(x, y, color);
    pic->Apply();
}

// ---- Colouring rules ----

void DudiRuzManager::Click(eng::Vec3 clickWorldPos) {
    // With nothing chosen, a tap gives the tip text. After a tool was cancelled, isPaintTips makes
    // one tap press that tool's button again instead, the pot for tipsIndex 1 and the boom for 2.
    if (!isChooseColor) {
        if (!isPaintTips) {
            TipsManager::m_Instance()->Add(LocalizationManager::m_Instance()->GetText(1054), 2.0f);
            return;
        }
        if (normalRun) {
            if (tipsIndex == 2)
                normalRun->ClickPaintBoom();
            else if (tipsIndex == 1)
                normalRun->ClickPaintPot();
        }
        isPaintTips = false;
        return;
    }
    if (!CurPNGPacket || !SandUnitList) return;
    const eng::Vec3 p = clickWorldPos;
    // The negated form also rejects NaN coordinates. The right and top edges are excluded: at
    // width 50, x = 0.25 would otherwise give column 50, one past the last.
    if (!(p.x >= BoardLeft && p.x < BoardRight && p.y >= BoardBottom && p.y < BoardTop)) return;
    const int x = TruncToInt((p.x - BoardLeft) / 0.01f);
    const int y = TruncToInt((p.y - BoardBottom) / 0.01f);
    SandUnit* cell = Cell(x, y);  // null when rounding carried a point just inside the edge past it
    if (!cell || !cell->CheckIsActive()) return;
    auto ownIt = DudiRuzColorList->find(cell->flagCode);
    if (ownIt == DudiRuzColorList->end()) return;
    DudiRuzColor* own = &ownIt->second;

    // The boom is recognised by paintTool and not by its code, so it comes before the number
    // cases. A tap on a finished cell returns before the tool counts as used.
    if (paintTool) {
        if (cell->CheckIsFinish()) return;
        paintPaintsList = paintTool->GetAimPoints(x, y);
        if (paintTool->paintId == PaintBase::Type::boom) {
            BeginPaintBoom(paintPaintsList);
            if (normalRun) normalRun->AfterUsePaintBoomDeal();
        }
        return;
    }
    if (CurChooseColor == kPaintPot) {
        // A start cell that already holds its right number is ignored, so such a tap does not use
        // up the pot.
        if (cell->curColorIndex != own->index) BeginPaintPot(x, y, *own);
        return;
    }
    // Only a colour number or the eraser is ever put on a cell.
    if (CurChooseColor < kEraser) return;
    // A finished cell is locked against taps: neither another number nor the eraser changes it.
    if (cell->CheckIsFinish()) return;

    PNGPacket& packet = *CurPNGPacket;
    if (packet.PicClass == 0) PngManager::m_Instance()->StartListCheck(packet.PNGID);
    // Read before SetCurColorIndex replaces it; the comparison with c below needs the number the
    // cell held before.
    const int m = cell->curColorIndex;
    const int c = CurChooseColor;
    // The result is used as the change in correct cells: 1 when the cell became right, -1 when it
    // ceased to be, 0 otherwise. The unfinished points, the picture's count and the colour's count
    // must follow the same r, or they drift apart.
    const int r = cell->SetCurColorIndex(c, *DudiRuzColorList);
    if (r == -1)
        packet.AddDontFinishPoint(x, y);
    else if (r == 1)
        packet.RemoveDontFinishPoint(x, y);
    packet.SetMaskSaveBytes(x, y, c);
    packet.CompleteCount += r;
    own->completeCount += r;
    packet.finishRateCheck();
    // A wrong number put on the cell again ends here, without another vibration or another change
    // counted for the autosave.
    if (m == c) return;

    if (c == own->index) {
        // isOrder keeps a cell from entering the draw order twice; the replay is built from that
        // list.
        if (!cell->isOrder) {
            packet.AddDrawOrder(x, y);
            cell->OrderWrite();
        }
        ControlManager::m_Instance()->AddClickEffect(p, curColor);
        if (maskTexture) {
            maskTexture->SetPixel(x, y, curColor);
            maskTexture->Apply();
        }
        // isDrawOver is tested first, so a picture already marked as done does not start the
        // finish again.
        if (!packet.isDrawOver && packet.CheckOver()) {
            PlayerData::m_Instance()->StartCheckShowRate();
            PngManager::m_Instance()->StartFinishCheck(packet);
        }
        if (normalRun) normalRun->SetMask(c, true);
    } else {
        if (m >= 1 && normalRun) normalRun->SetMask(m, false);
        if (maskTexture) {
            // For a number without a palette entry SelectColor leaves empColor in curWrongColor,
            // so the eraser clears the pixel through this same write.
            maskTexture->SetPixel(x, y, curWrongColor);
            maskTexture->Apply();
        }
        if (PlayerData::m_Instance()->IsVibrate()) SDKManager::m_Instance()->Vibrate(0.015f, 2);
    }
    // Counts changes since the last save request; the idle and the repeating check save when it
    // exceeds 15.
    UsefulControlNum += 1;
}

// CancelSelectColor finds the cells to clear through the old CurChooseColor, so the new number may
// be stored only after it. Choosing the current number again returns at once and does not restart
// the fade.
void DudiRuzManager::SelectColor(int index) {
    if (index == CurChooseColor) return;
    CancelSelectColor();
    CurChooseColor = index;
    SetChooseLayerByIndex(index, setColor);
    if (const DudiRuzColor* colour = ColourOfNumber(index)) {
        curColor = colour->color;
        curWrongColor = colour->wrongColor;
    } else {
        curColor = empColor;
        curWrongColor = empColor;
    }
    isChooseColor = true;
}

// Takes the highlight off and falls back to the eraser. The tool codes -2 and -3 stay as they are,
// and isChooseColor is left true, so a caller that wants no selection has to clear it afterwards.
void DudiRuzManager::CancelSelectColor() {
    isChooseColor = true;
    if (CurChooseColor >= 1) SetChooseLayerByIndex(CurChooseColor, empColor);
    if (CurChooseColor >= 1 || CurChooseColor == -1) {
        CurChooseColor = kEraser;
        curWrongColor = empColor;
    }
}

// Drops the selection but leaves the highlight's pixels in place, unlike CancelSelectColor.
void DudiRuzManager::StopDraw() {
    isChooseColor = false;
    CurChooseColor = -1;
}

// CancelHightLightCurSelectColor undoes this by painting the same cells with setColor. Both go
// through SetChooseLayerByFlagCode and so restart the fade-in.
void DudiRuzManager::HighLightCurSelectColor() {
    if (CurChooseColor >= 1) SetChooseLayerByIndex(CurChooseColor, {0.2f, 0.2f, 0.2f, 1.0f});
}

void DudiRuzManager::CancelHightLightCurSelectColor() {
    if (CurChooseColor >= 1) SetChooseLayerByIndex(CurChooseColor, setColor);
}

void DudiRuzManager::SetChooseLayerByIndex(int index, eng::Color color) {
    if (const DudiRuzColor* colour = ColourOfNumber(index)) SetChooseLayerByFlagCode(colour->flagCode, color);
}

// Writes one colour into the highlight texture at the entry's cells, with a single Apply after the
// loop. The timer restarts and the alpha drops to 0, so the changed pixels do not flash at the old
// strength before Update fades them in.
void DudiRuzManager::SetChooseLayerByFlagCode(int flagCode, eng::Color color) {
    if (!DudiRuzColorList || !chooseTexture) return;
    auto it = DudiRuzColorList->find(flagCode);
    if (it == DudiRuzColorList->end()) return;
    for (const auto& [index, point] : it->second.GetIncludePointList()) {
        (void)index;
        chooseTexture->SetPixel(point.x, point.y, color);
    }
    chooseTexture->Apply();
    chooseLayerTbv.reset();
    chooseLayerTbv.mbIsStarted = true;
    if (chooseMat) chooseMat->SetColor("_Color", Faded(0.0f));
}

// ---- Paint tools ----

void DudiRuzManager::SelectPaintPot() {
    // The highlight has to be cleared while CurChooseColor still holds the number, since that
    // number finds the cells. The code stored afterwards makes Click start a fill.
    isChooseColor = true;
    if (CurChooseColor >= 1) {
        SetChooseLayerByIndex(CurChooseColor, empColor);
        curWrongColor = empColor;
    }
    CurChooseColor = kPaintPot;
}

void DudiRuzManager::SelectPaintBoom() {
    isChooseColor = true;
    if (CurChooseColor >= 1) {
        SetChooseLayerByIndex(CurChooseColor, empColor);
        curWrongColor = empColor;
    }
    // The code alone paints nothing, as Click drops codes below the eraser; paintTool is what sets
    // off the boom. The tool is given the bound picture's cells and so must not outlive the game.
    CurChooseColor = kPaintBoom;
    paintTool = SandUnitList ? std::make_shared<PaintBoom>(SandUnitList, 5) : nullptr;
}

// With isChooseColor false the next tap takes the hint branch of Click, where tipsIndex 1 presses
// the pot's button again.
void DudiRuzManager::CancelPaintPot() {
    isChooseColor = false;
    CurChooseColor = kEraser;
    isPaintTips = true;
    tipsIndex = 1;
}

void DudiRuzManager::CancelPaintBoom() {
    isChooseColor = false;
    CurChooseColor = kEraser;
    // Click tests paintTool before the colour number, so a tool left here would still go off after
    // the player has chosen a colour.
    paintTool = nullptr;
    isPaintTips = true;
    tipsIndex = 2;
}

// The step pot and boom share: it puts the number on one cell and keeps counts, unfinished points,
// save bytes and draw order in step, as Click does. With finishedLater, cells that turned right
// are collected as indices, for RemovePotFinished to take out together. True means the cell
// changed and the caller should check for completion.
bool DudiRuzManager::PutToolNumber(int x, int y, const DudiRuzColor& colour, std::vector<int>* finishedLater) {
    SandUnit* cell = Cell(x, y);
    if (!cell || !CurPNGPacket || !DudiRuzColorList) return false;
    PNGPacket& packet = *CurPNGPacket;
    const int m = cell->curColorIndex;
    // Taken before SetCurColorIndex, which changes the state it describes.
    const bool wasFinished = cell->CheckIsFinish();
    const int r = cell->SetCurColorIndex(colour.index, *DudiRuzColorList);
    if (r == -1)
        packet.AddDontFinishPoint(x, y);
    else if (r == 1 && finishedLater)
        finishedLater->push_back(x + y * PixelWidth);
    else if (r == 1)
        packet.RemoveDontFinishPoint(x, y);
    packet.SetMaskSaveBytes(x, y, colour.index);
    packet.CompleteCount += r;
    if (auto own = DudiRuzColorList->find(cell->flagCode); own != DudiRuzColorList->end())
        own->second.completeCount += r;
    if (m == colour.index || wasFinished) return false;
    if (!cell->isOrder) {
        packet.AddDrawOrder(x, y);
        cell->OrderWrite();
    }
    // Written without Apply, so that a ring of cells can share one upload.
    if (maskTexture) maskTexture->SetPixel(x, y, colour.color);
    return true;
}

void DudiRuzManager::CheckToolFinish() {
    if (!CurPNGPacket) return;
    PNGPacket& packet = *CurPNGPacket;
    if (!packet.isDrawOver && packet.CheckOver()) {
        PlayerData::m_Instance()->StartCheckShowRate();
        PngManager::m_Instance()->StartFinishCheck(packet);
    }
}

// Starts a flood fill with the tapped cell; PaintPotUpdate spreads it from there. isClick and the
// page's lock stay set against input until EndPaintPot. PaintPotColor points into the bound
// picture's palette, so StopPaintPot has to clear it before another picture is bound.
void DudiRuzManager::BeginPaintPot(int x, int y, const DudiRuzColor& color) {
    if (!CurPNGPacket || !Cell(x, y)) return;
    if (CurPNGPacket->PicClass == 0) PngManager::m_Instance()->StartListCheck(CurPNGPacket->PNGID);
    PaintPotCheckList.Reset(PixelWidth * PixelHeight);
    PaintPotWaitCheckList.clear();
    isClick = false;
    PaintPotTime = 0.0f;
    isBeginPaintPot = true;
    // Has to be set before DealPaintPotPoint, which takes both the number and the colour key to
    // spread over from it.
    PaintPotColor = &color;
    DealPaintPotPoint(x, y);
    if (maskTexture) maskTexture->Apply();
    if (normalRun) {
        normalRun->Lock();
        normalRun->AfterUsePaintPotDeal();
    }
}

// Marks the start cell before its neighbours are looked at, so the fill cannot come back to it.
void DudiRuzManager::DealPaintPotPoint(int x, int y) {
    if (PixelWidth <= 0) return;
    PaintPotByPixel(x, y);
    PaintPotCheckList.insert(y * PixelWidth + x);
    AddBoardCheckPoint(x, y);
}

void DudiRuzManager::DealPaintPotPoint(int index) {
    if (PixelWidth <= 0 || index < 0) return;
    DealPaintPotPoint(index % PixelWidth, index / PixelWidth);
}

void DudiRuzManager::PaintPotByPixel(int x, int y) {
    if (!PaintPotColor) return;
    // A cell the pot reached turns finished; the completion may come from any cell of a ring.
    if (PutToolNumber(x, y, *PaintPotColor)) CheckToolFinish();
}

// Queues the side neighbours that share the fill's colour key, without diagonals: from (5, 5)
// these are (4, 5), (5, 4), (6, 5) and (5, 6). Cells already finished are queued too, so the fill
// passes through them to unfinished ones behind.
void DudiRuzManager::AddBoardCheckPoint(int x, int y) {
    if (!PaintPotColor) return;
    const int flagCode = PaintPotColor->flagCode;
    const int neighbours[4][2] = {{x - 1, y}, {x, y - 1}, {x + 1, y}, {x, y + 1}};
    for (const auto& n : neighbours) {
        const SandUnit* cell = Cell(n[0], n[1]);
        if (!cell || !cell->CheckIsActive() || cell->flagCode != flagCode) continue;
        const int index = n[1] * PixelWidth + n[0];
        // insert reports whether the index is new, so a cell reached from two sides is queued once
        // and the fill comes to an end.
        if (PaintPotCheckList.insert(index)) PaintPotWaitCheckList.push_back(index);
    }
}

// Paints one ring per PaintPotAimTime: the waiting list is one level of a breadth-first search,
// and painting it queues the next. An empty list ends the fill, one interval after the last ring.
void DudiRuzManager::PaintPotUpdate(float SecTime) {
    if (!isBeginPaintPot) return;
    PaintPotTime += SecTime;
    if (PaintPotTime < PaintPotAimTime) return;
    if (PaintPotWaitCheckList.empty()) {
        EndPaintPot();
        return;
    }
    potRing_.clear();
    // The loop below appends the next ring to PaintPotWaitCheckList, and growth would invalidate
    // an iteration over that same list. Swapping also lets both lists keep their memory from ring
    // to ring.
    potRing_.swap(PaintPotWaitCheckList);
    bool changed = false;
    for (int index : potRing_) {
        const int x = index % PixelWidth;
        const int y = index / PixelWidth;
        // The ring's cells leave their unfinished set together: one sweep instead of one per cell.
        if (PaintPotColor && PutToolNumber(x, y, *PaintPotColor, &potFinished_)) changed = true;
        AddBoardCheckPoint(x, y);
    }
    RemovePotFinished();
    // The picture can only become complete at a cell that changed, and the rest of the ring then changes
    // nothing: one check after the ring finds the same finish, with the unfinished sets up to date.
    if (changed) CheckToolFinish();
    // The finish may have closed the game meanwhile.
    if (!isBeginPaintPot) return;
    if (maskTexture) maskTexture->Apply();
    // Starts again from 0 instead of carrying the excess over, so a long frame paints one ring and
    // not several at once.
    PaintPotTime = 0.0f;
}

// A fill covers one colour key, so its cells sit in one entry of dontFinishMap. The list is
// emptied even when there is no such entry, so old indices cannot reach the next ring.
void DudiRuzManager::RemovePotFinished() {
    if (potFinished_.empty()) return;
    if (CurPNGPacket && PaintPotColor) {
        auto it = CurPNGPacket->dontFinishMap.find(PaintPotColor->flagCode);
        if (it != CurPNGPacket->dontFinishMap.end()) it->second.RemoveAll(potFinished_);
    }
    potFinished_.clear();
}

void DudiRuzManager::EndPaintPot() {
    isClick = true;
    isBeginPaintPot = false;
    // Lies above the autosave limit of 15, so the next check saves the fill however few cells it
    // changed.
    UsefulControlNum = 20;
    CheckToolFinish();
    if (normalRun) {
        if (PaintPotColor) normalRun->SetMask(PaintPotColor->index, false);
        // A fill that finished the picture hands the page's lock on to the finish replay, which unlocks it
        // at the share panel.
        if (!autoDrawEvent) normalRun->UnLock();
    }
}

// Drops a fill where it stands: cells painted so far stay, but the page is not unlocked, no save
// is prompted and isClick is unchanged. The callers that start or stop a game set isClick
// themselves.
void DudiRuzManager::StopPaintPot() {
    isBeginPaintPot = false;
    potFinished_.clear();
    PaintPotCheckList.clear();
    PaintPotWaitCheckList.clear();
    PaintPotColor = nullptr;
    PaintPotTime = 0.0f;
}

void DudiRuzManager::BeginPaintBoom(const std::vector<DudiRuzPoint>& list) {
    isClick = false;
    auto fill = std::make_shared<NormalEvent_AutoPaintBoom>(list);
    // A weak reference beside the one moved into the container: it expires when the event is
    // released, which is how _AutoSaveDataCheck tells that a boom is still running.
    boomFill_ = fill;
    NEContainer.Add(std::move(fill));
    ABAudioManagerDepend::m_Instance()->AddSound("audio_boom", 1.0f);
}

void DudiRuzManager::EndPaintBoom() {
    isClick = true;
    // Above the limit of 15, as at the end of a pot fill, so the next check saves the boom's
    // cells.
    UsefulControlNum = 20;
}

// Gives one cell its own right number whatever colour is chosen, whereas the pot spreads a single
// colour. Cells outside, inactive or already right are left alone and do not touch the page's
// mark.
void DudiRuzManager::PaintToolByPixel(int x, int y) {
    SandUnit* cell = Cell(x, y);
    if (!cell || !CurPNGPacket || !cell->CheckIsActive()) return;
    if (CurPNGPacket->PicClass == 0) PngManager::m_Instance()->StartListCheck(CurPNGPacket->PNGID);
    const DudiRuzColor* colour = ColourOfCell(*cell);
    if (!colour) return;
    const int number = colour->index;
    if (!PutToolNumber(x, y, *colour)) return;
    CheckToolFinish();
    if (normalRun) normalRun->SetMask(number, false);
}

// ---- Saves ----

void DudiRuzManager::RaiseSaveRequest() {
    // Saving has two halves: the data is prepared from the packet here, then moved into the
    // closure, so the writing works on that data and not on the packet being painted. The change
    // counter restarts at 0 even when there is nothing to write.
    if (!CurPNGPacket) return;
    std::optional<PNGSaveData> data = CurPNGPacket->PrepareSaveData();
    SavePNGPacket = CurPNGPacket;
    UsefulControlNum = 0;
    if (!data) return;  // a picture without its files is never written
    Global::m_Instance()->threadSaveFlag.Raise([d = std::move(*data)] { SerializeMask(d); });
}

// Sets up the two triggers of a game's saves: this repeating task and the idle timer of
// AutoSaveDataCheck. Both use the limit of 15 changes. The track number is what
// AutoSaveSystemRelease clears the task by.
void DudiRuzManager::AutoSaveSystemInit() {
    InputCoolTime = 0.0f;
    isTimerForInput = false;
    UsefulControlNum = 0;
    TimeTaskManager::m_Instance()->AddCoolCircleTimeTask(
        30.0f, [] { DudiRuzManager::m_Instance()->_AutoSaveDataCheck(); }, kAutoSaveTrack);
}

void DudiRuzManager::AutoSaveSystemRelease() {
    TimeTaskManager::m_Instance()->Clear(kAutoSaveTrack);
}

// The idle timer starts from 0 in the first frame without a touch and asks for a save check after
// 3 seconds, then again every 3 seconds while no finger is down. A touch stops it, and lifting the
// finger starts it afresh.
void DudiRuzManager::AutoSaveDataCheck(float SecTime) {
    if (!isGaming) return;
    const bool touching = eng::Input::touchCount() > 0;
    if (isTimerForInput) {
        InputCoolTime += SecTime;
        if (InputCoolTime >= kIdleSaveSeconds) {
            InputCoolTime = 0.0f;
            _AutoSaveDataCheck();
        }
        if (touching) isTimerForInput = false;
        return;
    }
    if (!touching) {
        InputCoolTime = 0.0f;
        isTimerForInput = true;
    }
}

void DudiRuzManager::_AutoSaveDataCheck() {
    _AutoSaveDataCheck(15);
}

void DudiRuzManager::_AutoSaveDataCheck(int num) {
    // Only the open picture is saved: focus lost at the home or in a model has nothing of the board to write.
    if (!isGaming) return;
    // The cells of a running fill are counted only when it ends; until then the fill stands for at least
    // one change, so that leaving or losing focus meanwhile still saves them.
    const bool filling = isBeginPaintPot || !boomFill_.expired();
    const int pending = filling ? std::max(UsefulControlNum, 1) : UsefulControlNum;
    // The limit must be exceeded: with 15, sixteen changes save and fifteen do not. A running fill
    // with no counted change stands for 1, which passes a limit of 0 but not one of 15.
    if (pending > num) RaiseSaveRequest();
}

// Ignores both the number of changes and isGaming, unlike the checks above.
void DudiRuzManager::ForceSaveData() {
    RaiseSaveRequest();
}

void DudiRuzManager::SerializeMaskReady() {
    SavePNGPacket = CurPNGPacket;
}

// Works from its argument alone, as the closure given to threadSaveFlag calls it without the
// manager.
void DudiRuzManager::SerializeMask(const PNGSaveData& data) {
    PNGPacket::WriteSaveData(data);
}

// ---- Replay ----

void DudiRuzManager::ShowFinishOnBoard(PNGPacket& packet) {
    // Comparing addresses ignores a finish reported for a picture other than the one on the board,
    // or after the game has stopped.
    if (!isGaming || CurPNGPacket.get() != &packet) return;
    if (normalRun) {
        normalRun->UpdateFinishBtn();
        normalRun->SetCurDrawMode(UGUI_NormalRun::DrawMode::Point);
        // The page stays locked from here to the share panel: a replay started from its button during the
        // zoom-out would take the finish replay's place.
        normalRun->Lock();
    }
    StartAutoChangeViewToMax();
}

void DudiRuzManager::StartAutoChangeViewToMax() {
    // Stays paused through the zoom-out and the replay after it; EndAutoDraw resumes it.
    ControlManager::m_Instance()->PauseControl();
    NEContainer.Add(std::make_shared<NormalEvent_AutoBackToBig>());
}

// Shows the replay layer and queues the event that is given the picture's draw order. The layer
// stays visible and control paused until EndAutoDraw.
void DudiRuzManager::StartAutoDraw(bool isFinishAuto) {
    if (!CurPNGPacket) return;
    // One replay at a time: a second start would leave the first drawing into the same layer.
    if (autoDrawEvent && NEContainer.Contains(autoDrawEvent.get())) return;
    isFinishAutoDraw = isFinishAuto;
    if (isFinishAuto) isHaveShowFinishAd = false;
    SetOrderLayerAlpha(1.0f);
    if (orderLayer) orderLayer->gameObject()->SetActive(true);
    ControlManager::m_Instance()->PauseControl();
    // Kept beside the container's reference: ClickRetry reaches the replay through it, and
    // EndPaintPot leaves the page locked while it is set.
    autoDrawEvent = std::make_shared<NormalEvent_AutoDraw>(CurPNGPacket->drawOrderList, true);
    NEContainer.Add(autoDrawEvent);
    if (normalRun) normalRun->ResetSavePropty();
}

void DudiRuzManager::ClickRetry() {
    if (autoDrawEvent) autoDrawEvent->Retry();
}

void DudiRuzManager::RetryAutoDraw() {
    SetOrderLayerAlpha(1.0f);
    if (orderLayer) orderLayer->gameObject()->SetActive(true);
}

// Hides and clears the layer but keeps autoDrawEvent and the paused control, so the replay can be
// run again; EndAutoDraw gives up both.
void DudiRuzManager::RetryEndDraw() {
    if (orderLayer) orderLayer->gameObject()->SetActive(false);
    CleanOrderLayer();
}

void DudiRuzManager::EndAutoDraw() {
    if (orderLayer) orderLayer->gameObject()->SetActive(false);
    ControlManager::m_Instance()->ResumeControl();
    CleanOrderLayer();
    autoDrawEvent = nullptr;
}

void DudiRuzManager::CleanOrderLayer() {
    if (!orderTexture) return;
    Fill(*orderTexture, initColor);
    orderTexture->Apply();
}

// Clears just the corner the picture's sprite shows, 1500 texels for 50 x 30 cells instead of the
// 10000 of the full texture, which CleanOrderLayer clears. Pixels beyond it may remain from a
// larger picture but are not shown.
void DudiRuzManager::ResetOrderTexture() {
    if (!orderTexture) return;
    const int w = std::min(PixelWidth, orderTexture->width());
    const int h = std::min(PixelHeight, orderTexture->height());
    if (w <= 0 || h <= 0) return;
    std::vector<eng::Color> block(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), initColor);
    orderTexture->SetPixels(0, 0, w, h, block);
    orderTexture->Apply();
}

void DudiRuzManager::AutoDrawColor(int index) {
    // Entries of a damaged draw order outside the picture are skipped.
    if (!orderTexture || PixelWidth <= 0 || index < 0 || index >= PixelWidth * PixelHeight) return;
    // No Apply follows, so several cells can be drawn before one upload.
    orderTexture->SetPixel(index % PixelWidth, index / PixelWidth, GetTrueColor(index));
}

// ---- Overlay ----

std::optional<float> DudiRuzManager::OverlayAlpha() const {
    // Empty when there is no camera or the view is wider than GLDrawBegin, which tells the callers
    // to draw nothing. Otherwise it is the share Update gives the highlight: 0 at GLDrawBegin, 1
    // from GLDrawEnd down.
    const eng::Camera* cam = BoardCamera();
    if (!cam) return std::nullopt;
    const float s = cam->orthographicSize;
    if (s > GLDrawBegin) return std::nullopt;
    return eng::Mathf::Clamp01((GLDrawBegin - s) / (GLDrawBegin - GLDrawEnd));
}

// Tests SandCut's window against the picture bound now, since after a change to a smaller picture
// it may still hold the old range and the loops would index past the rows.
bool DudiRuzManager::VisibleWindow() const {
    return SandUnitList && AfterCutEndX >= AfterCutBeginX && AfterCutEndY >= AfterCutBeginY &&
           AfterCutEndY < static_cast<int>(SandUnitList->size()) && AfterCutEndX < PixelWidth;
}

// Outlines the unfinished cells of SandCut's window. The alpha comes from the zoom, so the one in
// lineColor is ignored.
void DudiRuzManager::DrawLine(eng::Material* lineMaterial, const eng::Color& lineColor) {
    if (!lineMaterial || !isGaming) return;
    const std::optional<float> alpha = OverlayAlpha();
    if (!alpha) return;
    lineMaterial->SetColor("_Color", {lineColor.r, lineColor.g, lineColor.b, *alpha});
    if (!VisibleWindow()) return;
    const eng::Camera* cam = BoardCamera();
    // Projecting the first cell's centre and one step along both axes gives the cell size in
    // viewport units; the other cells are placed by multiples of it, without a projection of their
    // own. This relies on an orthographic camera that is not rotated.
    const eng::Vec3 c0 = cam->WorldToViewportPoint(BeginPos);
    const float cw = cam->WorldToViewportPoint(BeginPos + eng::Vec3{0.01f, 0.0f, 0.0f}).x - c0.x;
    const float ch = cam->WorldToViewportPoint(BeginPos + eng::Vec3{0.0f, 0.01f, 0.0f}).y - c0.y;

    lineMaterial->SetPass(0);
    eng::GL::PushMatrix();
    // Makes the viewport coordinates, 0 to 1 across the screen, usable directly as vertex
    // positions.
    eng::GL::LoadOrtho();
    eng::GL::Begin(eng::GL::LINES);
    for (int y = AfterCutBeginY; y <= AfterCutEndY; ++y) {
        const auto& row = (*SandUnitList)[static_cast<std::size_t>(y)];
        const float cy = c0.y + ch * static_cast<float>(y);
        const float b = cy - ch / 2.0f;
        const float t = cy + ch / 2.0f;
        for (int x = AfterCutBeginX; x <= AfterCutEndX && x < static_cast<int>(row.size()); ++x) {
            if (row[static_cast<std::size_t>(x)].CheckIsFinish()) continue;
            const float cx = c0.x + cw * static_cast<float>(x);
            const float l = cx - cw / 2.0f;
            const float r = cx + cw / 2.0f;
            // LINES takes two vertices per line, so the corners are repeated: top, right, bottom
            // and left edge.
            eng::GL::Vertex3(l, t, 0.0f);
            eng::GL::Vertex3(r, t, 0.0f);
            eng::GL::Vertex3(r, t, 0.0f);
            eng::GL::Vertex3(r, b, 0.0f);
            eng::GL::Vertex3(r, b, 0.0f);
            eng::GL::Vertex3(l, b, 0.0f);
            eng::GL::Vertex3(l, b, 0.0f);
            eng::GL::Vertex3(l, t, 0.0f);
        }
    }
    eng::GL::End();
    eng::GL::PopMatrix();
}

// Gathers the glyph quads of the visible unfinished cells first and sends them in one batch
// through DrawUV, with the same zoom alpha and window as DrawLine.
void DudiRuzManager::DrawNum(eng::Material* rectMaterial, const eng::Color& lineColor) {
    if (!rectMaterial || !isGaming) return;
    const std::optional<float> alpha = OverlayAlpha();
    if (!alpha) return;
    rectMaterial->SetColor("_Color", {lineColor.r, lineColor.g, lineColor.b, *alpha});
    const NumFontMono* font = NumFont();
    if (!font || !VisibleWindow()) return;
    // A number material set up without its atlas draws the sheet the glyph rectangles come from.
    if (!rectMaterial->mainTexture() && font->texture) rectMaterial->setMainTexture(font->texture);
    const eng::Camera* cam = BoardCamera();
    const eng::Vec3 c0 = cam->WorldToViewportPoint(BeginPos);
    const float cw = cam->WorldToViewportPoint(BeginPos + eng::Vec3{0.01f, 0.0f, 0.0f}).x - c0.x;
    const float ch = cam->WorldToViewportPoint(BeginPos + eng::Vec3{0.0f, 0.01f, 0.0f}).y - c0.y;

    // Clearing keeps the memory of both lists, so later frames with a similar window need no new
    // allocation.
    uvScratch_.clear();
    posScratch_.clear();
    for (int y = AfterCutBeginY; y <= AfterCutEndY; ++y) {
        const auto& row = (*SandUnitList)[static_cast<std::size_t>(y)];
        const float cy = c0.y + ch * static_cast<float>(y);
        for (int x = AfterCutBeginX; x <= AfterCutEndX && x < static_cast<int>(row.size()); ++x) {
            const SandUnit& cell = row[static_cast<std::size_t>(x)];
            if (cell.CheckIsFinish()) continue;
            const DudiRuzColor* colour = ColourOfCell(cell);
            if (!colour) continue;
            // Uses the text SetIndex prepared, so no number is formatted per cell and frame.
            font->AppendNumber(colour->indexStr, c0.x + cw * static_cast<float>(x), cy, cw, ch, uvScratch_,
                               posScratch_);
        }
    }
    DrawUV(rectMaterial, lineColor, uvScratch_, posScratch_);
}

// Draws the lists as quads of four entries each. The colour argument has no effect here, because
// DrawNum has already put it into the material.
void DudiRuzManager::DrawUV(eng::Material* material, const eng::Color& color, const std::vector<eng::Vec3>& uvs,
                            const std::vector<eng::Vec3>& positions) {
    (void)color;
    // Both lists are read with one index, so lists of unequal length draw nothing.
    if (!material || positions.empty() || uvs.size() != positions.size()) return;
    material->SetPass(0);
    eng::GL::PushMatrix();
    eng::GL::LoadOrtho();
    eng::GL::Begin(eng::GL::QUADS);
    for (std::size_t i = 0; i < positions.size(); ++i) {
        // Has to precede its vertex, because a texture coordinate applies to the vertices sent
        // after it.
        eng::GL::TexCoord(uvs[i]);
        eng::GL::Vertex(positions[i]);
    }
    eng::GL::End();
    eng::GL::PopMatrix();
}
