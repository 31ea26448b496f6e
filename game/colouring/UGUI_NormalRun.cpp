/*
 * Runs the colouring page for a flat picture or a 3D model and hands taps on to the board, camera,
 * share or ad code that does the work. Init binds the prefab once; OnEnter keeps the packet to be
 * coloured and EnterGame resets the page for it, after which is3D picks the manager to call.
 * curUseColorId holds the present choice: a palette number from 1 up, or a code of 0 or less for
 * eraser, tool or nothing. Handlers give up while the page is locked, so a path that locks it must
 * see it unlocked again.
 */
#include "game/colouring/UGUI_NormalRun.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/colouring/ControlManager.h"
#include "game/colouring/DudiRuzManager.h"
#include "game/colouring/NormalEvent_AutoDraw.h"
#include "game/colouring/PNGPacket.h"
#include "game/colouring/UGUI_PaintBoom.h"
#include "game/colouring/UGUI_PaintPot.h"
#include "game/colouring/UIMono_GetProp.h"
#include "game/frame/ABAudioManagerDepend.h"
#include "game/frame/ABManagerDepend.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/model3d/DudiRuz3DManager.h"
#include "game/secondary/ScreenShotManager.h"
#include "game/secondary/UGUI_Help.h"
#include "game/services/LineAdsManager.h"
#include "game/services/SDKCallBack.h"
#include "game/services/SDKManager.h"
#include "game/state/LocalizationManager.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/Extension.h"
#include "game/toolkit/TipsManager.h"
#include "game/toolkit/UGUICtrl.h"

namespace {

// Items built ahead in Init. BuildPalette adds more when a picture needs them and hides the
// surplus when it has fewer colours.
constexpr int kInitialItems = 19;
// Values of curUseColorId that are not colours. Palette numbers start at 1, so a test for a value
// above 0 is enough to tell a colour from the eraser, a tool or no choice.
constexpr int kEraser = 0;
constexpr int kNothing = -1;
constexpr int kPaintPot = -2;
constexpr int kPaintBoom = -3;
// Init registers the reward receiver under this code and ClickPropVideo requests the video with
// it; the two must stay the same for the answer to arrive here.
constexpr int kRewardPropVideo = 8;
constexpr int kPropVideoAward = 10;
constexpr const char* kAtlas = "normalatlas/pub_gamerun";

DudiRuzManager* Board() {
    return Single<DudiRuzManager>::m_Instance();
}

PlayerData* Player() {
    return Single<PlayerData>::m_Instance();
}

ABUIManagerDepend* Pages() {
    return Single<ABUIManagerDepend>::m_Instance();
}

void Sound(const char* name) {
    Single<ABAudioManagerDepend>::m_Instance()->AddSound(name, 1.0f);
}

std::string Text(int id) {
    return Single<LocalizationManager>::m_Instance()->GetText(id);
}

void SetText(eng::GameObject* obj, const std::string& text) {
    if (!obj) return;
    if (auto* t = obj->GetComponent<eng::Text>()) t->setText(text);
}

void SetActive(eng::GameObject* obj, bool active) {
    if (obj) obj->SetActive(active);
}

// t of the board camera: 0 on 9:16 screens, 1 on 1125:2436 or taller.
float TallScreenRate() {
    const float w = static_cast<float>(eng::Screen::width());
    const float h = static_cast<float>(eng::Screen::height());
    if (w <= 0.0f || h <= 0.0f) return 0.0f;
    // The tall screen's ratio as a share of 9:16: 0.4618 / 0.5625 = 0.821. A 1080 x 2160 screen
    // has 0.5 / 0.5625 = 0.889, which gives 1 - (0.889 - 0.821) / 0.179 = 0.62. The cap at 1 in
    // the next line makes screens wider than 9:16 yield 0.
    const float k = (1125.0f / 2436.0f) / (1080.0f / 1920.0f);
    const float ratio = std::min((w / h) / 0.5625f, 1.0f);
    return eng::Mathf::Clamp01(1.0f - (ratio - k) / (1.0f - k));
}

eng::RectTransform* RectOf(eng::GameObject* obj) {
    return obj ? eng::RectTransform::of(obj->transform()) : nullptr;
}

// A button right of the tool bar, laid out for rate `from`, laid out for rate `to`: its scale is the rate,
// its way from the board's right edge (540 on a 9:16 screen) shrinks with it, and its middle stays on the
// tool bar's middle line, which the bar's scale from its lower edge moves by (rate - 1) x `toolHalf`.
void FitBesideTools(eng::RectTransform* rt, float from, float to, float toolHalf) {
    if (!rt || from <= 0.0f) return;
    const eng::Vec3 p = rt->localPosition();
    // The way from the pivot up to the button's middle at scale 1; it is 0 for a centred pivot.
    const float lift = (0.5f - rt->pivot().y) * rt->rect().height;
    // The layout for `from` is undone before the one for `to` is applied, so repeated resizes do
    // not add up. From 1 to 0.9 an x of 400 becomes 400 * 0.9 - 54 = 306, and from 0.9 back to 1
    // it is (306 + 54) / 0.9 = 400 again.
    const float x0 = (p.x + 540.0f * (1.0f - from)) / from;
    const float mid0 = p.y + lift * from - toolHalf * (from - 1.0f);
    rt->setLocalPosition({x0 * to - 540.0f * (1.0f - to), mid0 + toolHalf * (to - 1.0f) - lift * to, p.z});
    rt->setLocalScale({to, to, 1.0f});
}

// A sprite of the in-game sheet; null (the image keeps its sprite) when the sheet is not there.
std::shared_ptr<eng::Sprite> AtlasSprite(const std::string& name) {
    ABManagerDepend* ab = Single<ABManagerDepend>::m_Instance();
    const std::string key = ab->LoadAssetBundle(kAtlas, false, false);
    auto sprite = ab->GetResource<eng::Sprite>(key, name);
    // The bundle is needed just for the lookup, so it is given back before returning; the caller
    // holds the sprite through its own shared pointer.
    ab->RealeaseByKeyPath(key, false);
    return sprite;
}

void SetSprite(const eng::Ref<eng::Image>& image, const std::string& name) {
    if (!image) return;
    if (auto sprite = AtlasSprite(name)) image->setSprite(std::move(sprite));
}

}  // namespace

UGUI_NormalRun::UGUI_NormalRun() : paintToolManager(std::make_unique<PaintToolManager>(this)) {}

UGUI_NormalRun::~UGUI_NormalRun() = default;

// Looks up a child by its path below the page's resource and gives null when there is none.
// SetActive and SetText in this file accept that null, so optional children need no test of their
// own.
eng::GameObject* UGUI_NormalRun::Find(const std::string& path) const {
    eng::Transform* t = Extension::ExtFindChild(resource.get(), path);
    return t ? t->gameObject() : nullptr;
}

// Binds the prefab's children and needs `resource` to be loaded. The grid and its template have to
// be found before the AddPaletteItem loop, which adds nothing without them. A missing child is
// left as a null reference.
void UGUI_NormalRun::Init() {
    if (!resource) return;
    // 1. Palette, pin button and the three groups.
    if (eng::GameObject* g = Find("board/sr/grid")) {
        grid = g->GetComponent<eng::GridLayoutGroup>();
        if (eng::GameObject* item = Find("board/sr/grid/item")) {
            childItem = item;
            item->SetActive(false);
        }
        if (eng::Transform* parent = g->transform()->parent())
            sr = parent->gameObject()->GetComponent<eng::ScrollRect>();
    }
    if (!grid || !childItem) eng::Log::warning("UGUI_NormalRun: no palette grid board/sr/grid with its item");
    // The four lists run in parallel: index i in each belongs to colour number i + 1. They are
    // therefore cleared together here and appended to together in AddPaletteItem.
    itemList.clear();
    imageList.clear();
    textList.clear();
    maskList.clear();
    if (eng::GameObject* t = Find("board/fixedPos/text")) brushDes = t->GetComponent<eng::Text>();
    if (eng::GameObject* i = Find("board/fixedPos/icon")) fixedIcon = i->GetComponent<eng::Image>();
    if (eng::GameObject* o = Find("top")) topGroup = o->GetComponent<eng::CanvasGroup>();
    if (eng::GameObject* o = Find("board")) bottomGroup = o->GetComponent<eng::CanvasGroup>();
    if (eng::GameObject* o = Find("share")) shareGroup = o->GetComponent<eng::CanvasGroup>();
    eraseObj = Find("board/erase/icon");
    nailBtn = Find("board/fixedPos");
    shareTipsSpineObj = Find("top/shareTips");

    // 2-3. Tool bar and the handlers.
    BindTools();
    mPromletRoot = Find("promlet");
    // Ties a button to a member function through a weak pointer, so the binding does not keep the
    // page alive and a tap that comes after its end does nothing. A missing button is logged and
    // the others are still bound.
    auto click = [this](const std::string& path, void (UGUI_NormalRun::*handler)()) {
        eng::GameObject* obj = Find(path);
        if (!obj) {
            eng::Log::warning("UGUI_NormalRun: no button " + path);
            return;
        }
        std::weak_ptr<UIBase> weak = weak_from_this();
        Extension::AttachUGUIOnClick(obj, [weak, handler](eng::GameObject*) {
            if (auto page = std::static_pointer_cast<UGUI_NormalRun>(weak.lock())) ((*page).*handler)();
        });
    };
    click("board/tool/sv/grid/boom", &UGUI_NormalRun::ClickPaintBoomButton);
    click("board/tool/sv/grid/paintpot", &UGUI_NormalRun::ClickPaintPotButton);
    click("board/tool/sv/grid/tips", &UGUI_NormalRun::ClickTips);
    click("board/tool/sv/grid/scale_big", &UGUI_NormalRun::ClickScaleBig);
    click("board/tool/sv/grid/scale_small", &UGUI_NormalRun::ClickScaleSmall);
    click("board/fixedPos", &UGUI_NormalRun::ClickNail);
    click("top/order/click", &UGUI_NormalRun::ClickReplay);
    click("top/back/click", &UGUI_NormalRun::ClickLeave);
    click("board/erase", &UGUI_NormalRun::ClickErase);
    click("top/help/click", &UGUI_NormalRun::ClickHelp);
    click("share/back", &UGUI_NormalRun::ClickShareBack);
    click("share/share", &UGUI_NormalRun::ClickShareShare);
    click("share/retry/click", &UGUI_NormalRun::ClickShareRetry);
    click("share/clipboard/click", &UGUI_NormalRun::ClickShareClipboard);
    click("share/grid/save", &UGUI_NormalRun::ClickShareSave);
    click("share/grid/fb", &UGUI_NormalRun::ClickShareFaceBook);
    click("share/grid/ins", &UGUI_NormalRun::ClickShareInstagram);
    click("share/grid/other", &UGUI_NormalRun::ClickShareOther);

    // 4. The first palette items.
    for (int i = 0; i < kInitialItems; ++i)
        AddPaletteItem();

    // 5. The finish button.
    finishShareButton = Find("order");
    if (eng::GameObject* f = finishShareButton.get()) finishGroup = f->GetComponent<eng::CanvasGroup>();
    click("order/click", &UGUI_NormalRun::ClickFinishButton);

    // 6. The first game's help once the page has entered.
    std::weak_ptr<UIBase> weak = weak_from_this();
    // The callback is stored in the page itself, so a shared pointer captured here would make the
    // page keep itself alive.
    EnterFinishCb = [weak] {
        if (auto page = std::static_pointer_cast<UGUI_NormalRun>(weak.lock())) page->FirstGameHelp();
    };

    // 7-9, 11. Layout by screen ratio; the board camera talks to this page.
    ApplyScreenLayout();
    ControlManager::m_Instance()->normalRunUI = std::static_pointer_cast<UGUI_NormalRun>(shared_from_this());

    // 12. The badge; its rewarded video answers here.
    PropVideoInit();
    SDKCallBack::SetRewardReceiver(kRewardPropVideo, [weak](bool watched) {
        auto page = std::static_pointer_cast<UGUI_NormalRun>(weak.lock());
        // Only the video this badge asked for grants; a video watched after leaving still counts.
        if (!page || !page->isWaitPropVideo) return;
        // Either answer ends the wait: WatchPropVideoSuccess clears the flag itself, and an
        // unwatched video clears it here without a grant. An answer that comes after that is
        // ignored.
        if (watched)
            page->WatchPropVideoSuccess();
        else
            page->isWaitPropVideo = false;
    });
}

void UGUI_NormalRun::Destroy() {
    SDKCallBack::SetRewardReceiver(kRewardPropVideo, nullptr);
    ControlManager* control = ControlManager::m_Instance();
    // Clears the registration only if it still points to this page; a page that has registered
    // itself since then keeps its own.
    if (control->normalRunUI.get() == this) control->normalRunUI = nullptr;
    UIBase::Destroy();
}

void UGUI_NormalRun::BindTools() {
    // Takes the AutoScale already on the icon and adds one only if there is none, so that two of
    // them never work on the same icon.
    auto scaleOf = [this](const std::string& path) -> eng::Ref<AutoScale> {
        eng::GameObject* o = Find(path);
        if (!o) return {};
        AutoScale* s = o->GetComponent<AutoScale>();
        return s ? s : o->AddComponent<AutoScale>();
    };
    paintPotRoot = Find("board/tool/sv/grid/paintpot");
    paintPotImage = Find("board/tool/sv/grid/paintpot/icon");
    paintPotScale = scaleOf("board/tool/sv/grid/paintpot/icon");
    if (eng::GameObject* t = Find("board/tool/sv/grid/paintpot/icon/num/des"))
        paintPotTimeDes = t->GetComponent<eng::Text>();
    paintBoomRoot = Find("board/tool/sv/grid/boom");
    paintBoomScale = scaleOf("board/tool/sv/grid/boom/icon");
    if (eng::GameObject* t = Find("board/tool/sv/grid/boom/icon/num/des"))
        paintBoomTimeDes = t->GetComponent<eng::Text>();
    if (eng::GameObject* t = Find("board/tool/sv/grid/tips/icon")) tipsImage = t->GetComponent<eng::Image>();
    tipsScale = scaleOf("board/tool/sv/grid/tips/icon");
    toBigScale = scaleOf("board/tool/sv/grid/scale_big/icon");
    tosmallScale = scaleOf("board/tool/sv/grid/scale_small/icon");
}

void UGUI_NormalRun::OnScreenResize() {
    UIBase::OnScreenResize();
    ApplyScreenLayout();
}

void UGUI_NormalRun::ApplyScreenLayout() {
    const float t = TallScreenRate();
    const float r = Extension::VerticalScreenGetScaleRate(1080.0f, 1920.0f);
    // Steps from the layout in force (the template's: 1 and 0), so that after a resize the page stands as
    // a build at the new size does.
    const float dt = t - layoutTallRate, dr = r - layoutRate;
    // Read before layoutBuilt is set below, so that the end of this method can tell the first
    // layout from a resize.
    const bool built = layoutBuilt;
    layoutTallRate = t;
    layoutRate = r;
    layoutBuilt = true;
    if (eng::RectTransform* view = RectOf(Find("board/sr"))) Extension::ExpandRightBoard(view, dr * 1080.0f);
    // The palette and the tool bar are laid out from the bottom board's left edge, so on a narrow screen
    // the board stands on the screen's left edge; the eraser and the pin shrink with the tool bar, on its
    // middle line, and keep their way from the right edge.
    Extension::AddLocalPosX(Find("board"), -dr * 540.0f);
    // On a first layout with r = 0.9, dr is -0.1: the board has just moved right by 54, and this
    // moves its child back left by the same 54.
    Extension::AddLocalPosX(Find("board/bottom"), dr * 540.0f);  // the banner's note stays in the middle
    const eng::RectTransform* tools = RectOf(Find("board/tool"));
    const float toolHalf = tools ? tools->rect().height / 2.0f : 0.0f;
    // r - dr is the rate of the previous layout, which FitBesideTools has to undo before it
    // applies the new one.
    for (const char* path : {"board/erase", "board/fixedPos"})
        FitBesideTools(RectOf(Find(path)), r - dr, r, toolHalf);
    // These move by up to 50 between a 9:16 and the tallest layout. Since dt is a step and not the
    // rate itself, a change back to 9:16 returns them to where they stood.
    for (const char* path :
         {"top/back", "top/order", "top/help", "top/shareTips", "share/back", "share/retry", "order"})
        Extension::AddLocalPosY(Find(path), -50.0f * dt);
    SetText(Find("share/title"), Text(1021));
    // The fit depends on how wide the words are, so it has to follow the change of the title's
    // text.
    FitShareTitle();
    SetText(Find("share/clipboard"), Text(1022));
    SetText(Find("share/grid/save/des"), Text(1023));
    SetText(Find("share/grid/other/des"), Text(1024));

    // The note under the banner; the desktop runs as the phone does.
    boardUpPos = 100.0f + 25.0f * t;
    if (eng::GameObject* bottom = Find("board/bottom")) {
        Extension::AddLocalPosY(bottom, -25.0f * dt);
        const float banner = SDKManager::m_Instance()->GetBannerHeightInUIWithOutLimit();
        const eng::RectTransform* rt = RectOf(bottom);
        const float height = rt ? rt->rect().height : 0.0f;
        if (eng::GameObject* des = Find("board/bottom/des")) {
            // Puts the note in the middle of what the banner leaves free. With a height of 200 and
            // a banner of 150 its y is 25, plus up to 12.5 on tall screens.
            Extension::SetLocalPosY(des, 12.5f * t + (height - banner) / 2.0f);
            SetText(des, Text(1059));
        }
    }
    if (eng::RectTransform* board = RectOf(Find("board"))) {
        board->setPivot({0.5f, 1.0f});
        board->setSizeDelta({board->sizeDelta().x, board->sizeDelta().y + 50.0f * dt});
        // The centre pivot is restored before UpdateBoardPosition runs, because the local y set
        // there is the position of the pivot.
        board->setPivot({0.5f, 0.5f});
    }
    // Where the bars stand during play is the game's own; only a new page starts in the middle.
    if (!built) boardCenterPos = -960.0f;
    UpdateBoardPosition();
    if (eng::GameObject* sv = Find("board/tool/sv")) {
        // Set before the scale, so that the tools shrink towards their lower left corner.
        // FitBesideTools relies on this when it reckons the bar's middle line from the lower edge.
        if (eng::RectTransform* rt = RectOf(sv)) rt->setPivot({0.0f, 0.0f});
        sv->transform()->setLocalScale({r, r, 1.0f});
    }
}

// ---- Entering ----

void UGUI_NormalRun::OnEnter(const ObjectList& paras) {
    UIBase::OnEnter(paras);
    // The first parameter tells what the second one is: a plain ModelPacket pointer for a model, a
    // shared PNGPacket for a picture. Without usable parameters the page falls back to a picture
    // with a null packet and 0 colours, and the palette then shows no items.
    is3D = ObjectListGet<bool>(paras, 0).value_or(false);
    CloseShareTips();
    isSaveSharePoster = false;
    if (SDKManager::m_Instance()->AIShowBanner() == 0) Global::m_Instance()->AddBannerCheckEvent();
    if (is3D) {
        modelPacket = ObjectListGet<ModelPacket*>(paras, 1).value_or(nullptr);
        // BuildPalette prefers `packet` whenever it is set, so one left over from an earlier
        // picture would colour the model's palette. For the same reason each branch clears the
        // other kind.
        packet = nullptr;
        colorCount = modelPacket ? modelPacket->GetColorCount() : 0;
    } else {
        packet = ObjectListGet<std::shared_ptr<PNGPacket>>(paras, 1).value_or(nullptr);
        modelPacket = nullptr;
        colorCount = packet ? packet->GetColorTypeCount() : 0;
    }
    EndWindowPromlet();
    SetActive(Find("top/help/click"), !is3D);
    // A model has no eraser, no pin and no tips.
    SetActive(Find("board/fixedPos"), !is3D);
    SetActive(Find("board/erase"), !is3D);
    SetActive(Find("board/tool/sv/grid/tips"), !is3D);
    // Has to come last, as the palette and the finish button are made from the packet and colour
    // count set above.
    EnterGame();
}

void UGUI_NormalRun::EnterGame() {
    BuildPalette();
    if (!is3D) Board()->StopDraw();
    curUseColorId = kNothing;
    if (!is3D) SetCurDrawMode(DrawMode::Point);
    // The page may have been left with its share panel open and the bars faded out, so both alphas
    // are set afresh on each entry.
    setUIAlpha(1.0f);
    setShareAlpha(0.0f);
    SelectErase(false);
    if (paintToolManager) paintToolManager->Reset();
    UpdateFinishBtn();
    // Pots have a state besides their count, and it must be worked out from the stock before the
    // counter is drawn. Booms go by the count alone, so drawing their counter is enough.
    ResetPaintPot();
    SetPaintBoom();
    // No colour is chosen yet, and ClickTips answers only for a colour number above 0.
    SetTipsIsEnable(false);
}

void UGUI_NormalRun::AddPaletteItem() {
    eng::GameObject* templ = childItem.get();
    eng::GameObject* parent = grid ? grid->gameObject() : nullptr;
    if (!templ || !parent) return;
    eng::GameObject* item = eng::GameObject::Instantiate(templ, parent, false);
    if (!item) return;
    // Taken before the lists grow: with 19 items present the new one is number 20 and lands at
    // index 19. SetItemScale and SetMask find it again with number - 1.
    const int number = static_cast<int>(itemList.size()) + 1;
    item->setName(std::to_string(number));
    // Init switched the template off and the clone starts out the same way, so it has to be
    // switched on itself.
    item->SetActive(true);
    item->transform()->setLocalScale(dontSelect);
    auto child = [item](const char* path) -> eng::GameObject* {
        eng::Transform* t = Extension::ExtFindChild(item, path);
        return t ? t->gameObject() : nullptr;
    };
    eng::GameObject* face = child("item");
    eng::GameObject* textObj = child("item/text");
    eng::GameObject* maskObj = child("item/mask");
    SetText(textObj, std::to_string(number));
    itemList.emplace_back(item);
    // An entry is added even when the part is missing, as null, because skipping it would shift
    // the later colours in this list against the others.
    imageList.emplace_back(face ? face->GetComponent<eng::Image>() : nullptr);
    textList.emplace_back(textObj ? textObj->GetComponent<eng::Text>() : nullptr);
    maskList.emplace_back(maskObj);
    // A button, not a pointer listener: a drag on an item still scrolls the palette.
    if (face) {
        eng::Button* button = face->GetComponent<eng::Button>();
        if (!button) button = face->AddComponent<eng::Button>();
        std::weak_ptr<UIBase> weak = weak_from_this();
        // Leaves the listener added next as the only one, so that one tap makes one call.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([weak, number] {
            if (auto page = std::static_pointer_cast<UGUI_NormalRun>(weak.lock())) page->ClickPaletteItem(number);
        });
    }
}

// Fits the items to the present picture or model on each entry. Items are hidden, not destroyed:
// going from 30 colours to 12 leaves 30 items in the lists, 18 of them inactive, ready for the
// next larger picture.
void UGUI_NormalRun::BuildPalette() {
    // The template and the grid belong in the condition: AddPaletteItem appends nothing without
    // them, and the loop would not end.
    while (static_cast<int>(itemList.size()) < colorCount && childItem && grid)
        AddPaletteItem();
    for (int i = 0; i < static_cast<int>(itemList.size()); ++i) {
        const int number = i + 1;
        eng::GameObject* item = itemList[static_cast<std::size_t>(i)].get();
        if (!item) continue;
        const bool shown = number <= colorCount && (packet || modelPacket);
        item->SetActive(shown);
        if (!shown) continue;
        item->transform()->setLocalScale(dontSelect);
        if (eng::Image* image = imageList[static_cast<std::size_t>(i)].get())
            image->setColor(packet ? packet->GetTrueColorByIndex(number) : modelPacket->GetTrueColorByIndex(number));
        eng::Text* text = textList[static_cast<std::size_t>(i)].get();
        const bool light =
            packet ? packet->CheckTrueColorIsHighLight(number) : modelPacket->CheckTrueColorIsHighLight(number);
        // Black digits on light colours and white ones on the others, so that the number can be
        // read on its own colour.
        if (text) text->setColor(light ? eng::Color{0.0f, 0.0f, 0.0f, 1.0f} : eng::Color{1.0f, 1.0f, 1.0f, 1.0f});
        const bool complete = IsColourComplete(number);
        SetActive(maskList[static_cast<std::size_t>(i)].get(), complete);
        // A finished colour shows the mask in place of its number; SetMask keeps to the same
        // pairing during play.
        if (text) text->gameObject()->SetActive(!complete);
    }
    if (eng::GridLayoutGroup* g = grid.get()) {
        if (eng::RectTransform* rt = RectOf(g->gameObject())) {
            rt->setOffsetMin({0.0f, -100.0f});
            rt->setOffsetMax({0.0f, 100.0f});
        }
        UGUICtrl::FixedGridRangeHorizontal(g, colorCount, 2.0f);
    }
    // Brings the palette back to its first colour, as the view would otherwise stay where the
    // previous game had scrolled it.
    if (eng::ScrollRect* view = sr.get()) view->setHorizontalNormalizedPosition(0.0f);
}

// ---- Per frame ----

void UGUI_NormalRun::Run(float SecTime) {
    if (eng::Input::backKeyDown() && !CheckIsLock()) ClickLeave();
    if (eng::Input::GetKeyDown(eng::KeyCode::K)) {
        PropVideoHide();
        WatchPropVideoSuccess();
    }
    if (eng::Input::GetKeyDown(eng::KeyCode::L)) Board()->HighLightCurSelectColor();
    if (eng::Input::GetKeyDown(eng::KeyCode::R)) StartKeyFly(true);
    if (eng::Input::GetKeyDown(eng::KeyCode::T)) StartKeyFly(false);
    UpdateBoardPosition();
    PropVideoUpdate(SecTime);
}

void UGUI_NormalRun::UpdateBoardPosition() {
    // The bottom board follows the banner's height as it changes.
    eng::GameObject* board = Find("board");
    // With the starting centre of -960, a banner 150 high and a 9:16 screen the board stands at
    // -960 + 150 + 100 = -710.
    Extension::SetLocalPosY(board, boardCenterPos + SDKManager::m_Instance()->GetBannerHeightInUI() + boardUpPos);
    // Its background reaches the screen's bottom edge (and both side edges of a wide screen) wherever the banner
    // puts the board: on a phone the banner covers the strip below the tools, here nothing else would.
    eng::RectTransform* rt = RectOf(board);
    eng::RectTransform* bg = RectOf(Find("board/bg"));
    const eng::RectTransform* page = resource ? RectOf(resource.get()) : nullptr;
    if (!rt || !bg || !page) return;
    const eng::Rect area = page->rect();
    const eng::Rect own = rt->rect();
    const eng::Vec3 at = rt->localPosition();
    const float left = at.x + own.x, bottom = at.y + own.y;
    // Offsets count from the board's own edges. With the page's bottom at -960 and the board's at
    // -800 the lower offset is -160, so the background reaches 160 below the board. The min and
    // max with 0 keep it from becoming narrower than the board on a narrow page.
    bg->setOffsetMin({std::min(0.0f, area.x - left), area.y - bottom});
    bg->setOffsetMax({std::max(0.0f, area.x + area.width - (left + own.width)), 0.0f});
}

// Weights the bars by their opacity, so the cover shrinks gradually as they fade: at alpha 0.5 a
// bottom bar over 0.3 of the screen counts as 0.15. The bottom group's alpha is used for both
// bars, and a model reports no cover at all.
UGUI_NormalRun::ScreenCover UGUI_NormalRun::CoveredScreen() const {
    if (is3D || !bottomGroup) return {};
    ScreenCover cover = BarsCover();
    const float shown = eng::Mathf::Clamp01(bottomGroup->alpha);
    cover.bottom *= shown;
    cover.top *= shown;
    return cover;
}

// Gives each bar's share of the screen height, from 0 to 1, as if fully opaque. Both shares stay 0
// when the bars cannot be measured, for instance while the page is inactive.
UGUI_NormalRun::ScreenCover UGUI_NormalRun::BarsCover() const {
    ScreenCover cover;
    const float h = static_cast<float>(eng::Screen::height());
    const eng::CanvasGroup* bottom = bottomGroup.get();
    const eng::CanvasGroup* top = topGroup.get();
    // Only on a canvas are the bars' corners screen pixels.
    if (!resource || !resource->activeInHierarchy() || !resource->GetComponentInParent<eng::Canvas>() || !bottom ||
        !top || h <= 0.0f)
        return cover;
    eng::Vec3 corners[4];
    if (const auto* rt = eng::RectTransform::of(bottom->gameObject()->transform())) {
        rt->GetWorldCorners(corners);  // canvas space is screen pixels
        // Corner 1 is the upper left one, so a bar whose top edge lies at pixel 480 of 1920 covers
        // 0.25. The top bar is measured the other way, from its lower left corner 0 up to the
        // screen's edge.
        cover.bottom = eng::Mathf::Clamp01(corners[1].y / h);
    }
    if (const auto* rt = eng::RectTransform::of(top->gameObject()->transform())) {
        rt->GetWorldCorners(corners);
        cover.top = eng::Mathf::Clamp01((h - corners[0].y) / h);
    }
    return cover;
}

// ---- Leaving ----

void UGUI_NormalRun::ClickLeave() {
    if (CheckIsLock()) return;
    std::weak_ptr<UIBase> weak = weak_from_this();
    // LeaveGame is handed to the close as its callback instead of being called here, so the game
    // is ended by the close. The pointer is weak because the page may be gone when the callback
    // runs.
    Pages()->CloseUI(
        "UGUI_NormalRun", false, false,
        [weak] {
            if (auto page = std::static_pointer_cast<UGUI_NormalRun>(weak.lock())) page->LeaveGame();
        },
        1.0f);
}

void UGUI_NormalRun::LeaveGame() {
    Global* g = Global::m_Instance();
    // Waiting badge and banner checks belong to the game being left, so they are dropped before
    // anything else is taken down.
    g->ClearPropVideoCheckEvent();
    PropVideoHide();
    g->ClearBannerCheckEvent();
    // A flight still under way only showed tools already granted.
    if (UIMono_GetProp* fly = mPropVideoGetMono.get()) fly->StopAnimation();
    // A flight stopped above may have been one that pays on landing. Its grant is dropped with it,
    // so that a later flight does not pay for it.
    grantOnLanding_ = false;
    if (is3D) {
        ResetUI();
        DudiRuz3DManager::m_Instance()->ExitGame();
        return;
    }
    DudiRuzManager* board = Board();
    // The save check comes before StopNormalGame, while the board's game is still there to be
    // saved. A model has returned above and does not take this path.
    board->_AutoSaveDataCheck(0);
    ResetUI();
    board->StopNormalGame();
}

// ---- Fades and the finish ----

void UGUI_NormalRun::SetGroupAlpha(const eng::Ref<eng::CanvasGroup>& group, float rate) {
    eng::CanvasGroup* g = group.get();
    if (!g) return;
    g->alpha = rate;
    // Faded out, its buttons are out of reach and taps pass to what lies below.
    g->blocksRaycasts = rate > 0.0f;
    g->interactable = rate > 0.0f;
}

void UGUI_NormalRun::setUIAlpha(float rate) {
    SetGroupAlpha(topGroup, rate);
    SetGroupAlpha(bottomGroup, rate);
    SetGroupAlpha(finishGroup, rate);
}

void UGUI_NormalRun::setShareAlpha(float rate) {
    SetGroupAlpha(shareGroup, rate);
}

bool UGUI_NormalRun::IsShareShown() const {
    const eng::CanvasGroup* g = shareGroup.get();
    // An alpha just above 0 already counts as shown, so during a fade it is the page's lock,
    // tested next to this in the share handlers, that holds taps back.
    return g && g->alpha > 0.0f && g->gameObject()->activeInHierarchy();
}

void UGUI_NormalRun::UpdateTopUIAlpha(float rate) {
    SetGroupAlpha(topGroup, rate);
}

void UGUI_NormalRun::AfterScaleMap(int type) {
    // Ends what ClickScaleBig (type 1) and ClickScaleSmall (type 2) began: they leave their icon
    // enlarged, and it returns to size 1 here. Other types change nothing.
    if (type == 1)
        Tween(toBigScale, 1.0f, toolScaleTime);
    else if (type == 2)
        Tween(tosmallScale, 1.0f, toolScaleTime);
}

void UGUI_NormalRun::UpdateFinishBtn() {
    // The conditional binds loosest, so each branch reads as packet present and drawn over. A
    // missing packet therefore counts as unfinished and hides the button.
    const bool over = is3D ? modelPacket && modelPacket->isDrawOver : packet && packet->isDrawOver;
    SetActive(finishShareButton.get(), over);
}

void UGUI_NormalRun::SetCurDrawMode(DrawMode mode) {
    // Entering a game asks for Point each time; when that is already the mode, the control manager
    // is not called and no sprite is loaded.
    if (mode == curDrawMode) return;
    if (mode == DrawMode::Brush) {
        ControlManager::m_Instance()->ChangeToBrush();
        SetSprite(fixedIcon, "ding1");
        // The label names the mode the next tap brings, not the present one: in brush mode it
        // reads "single point", in point mode "brush".
        if (brushDes) brushDes->setText("单点");
    } else if (mode == DrawMode::Point) {
        ControlManager::m_Instance()->ChangeToNormal();
        SetSprite(fixedIcon, "ding2");
        if (brushDes) brushDes->setText("涂刷");
    } else {
        return;
    }
    curDrawMode = mode;
}

void UGUI_NormalRun::AfterFinishAutoDraw(bool isAdvert) {
    // Shuts out taps during the replay. Nothing in this method unlocks the page, so that falls to
    // whatever ends the replay.
    Lock();
    if (is3D) {
        DudiRuzManager* board = Board();
        // A model's finish uses the picture manager's two flags as well. They are set by hand
        // here, whereas for a picture isAdvert is passed to StartAutoDraw.
        board->isFinishAutoDraw = isAdvert;
        board->isHaveShowFinishAd = !isAdvert;
        DudiRuz3DManager::m_Instance()->BeginEndAnimationNoPlay(true);
    } else {
        Board()->StartAutoDraw(isAdvert);
    }
    PlayerData* pd = Player();
    // Both one-time flags share a single save, and when neither changes the player data is not
    // written.
    bool changed = false;
    if (pd->isFirstAutoDraw()) {
        pd->isFirstAutoDraw(false);
        changed = true;
    }
    CloseShareTips();
    if (!pd->IsShowShareTips()) {
        pd->IsShowShareTips(true);
        changed = true;
    }
    if (changed) pd->SaveData();
}

void UGUI_NormalRun::ClickFinishButton() {
    if (CheckIsLock()) return;
    AfterFinishAutoDraw(false);
}

void UGUI_NormalRun::ClickReplay() {
    if (CheckIsLock()) return;
    if (is3D) {
        // With nothing painted there is nothing to replay. The test stands before Lock because
        // returning after it would leave the page locked.
        if (!modelPacket || modelPacket->CompleteCount <= 0) return;
        Lock();
        DudiRuz3DManager::m_Instance()->BeginEndAnimationNoPlay(true);
        return;
    }
    if (!packet || packet->CompleteCount <= 0) return;
    Lock();
    Board()->StartAutoDraw(false);
    PlayerData* pd = Player();
    if (pd->isFirstAutoDraw()) {
        pd->isFirstAutoDraw(false);
        pd->SaveData();
    }
}

void UGUI_NormalRun::BeginWindowPromlet() {
    // Hidden first, so that a failed check or a missing window does not leave the holder of an
    // earlier finish on the screen.
    SetActive(mPromletRoot.get(), false);
    if (!SDKManager::m_Instance()->PromletCheck()) return;
    // Both finishes (picture and model) come here; the window sits at the holder's origin at its own size.
    eng::GameObject* window = SDKManager::m_Instance()->PromletGetWindow();
    if (!window || !mPromletRoot) return;
    Extension::SetParent(window, mPromletRoot.get(), false);
    window->transform()->setLocalPosition({0, 0, 0});
    window->transform()->setLocalScale({1, 1, 1});
    window->SetActive(true);
    mPromletRoot->SetActive(true);
    // Must follow the activation above, because FitShareTitle makes room only while the holder is
    // active.
    FitShareTitle();
}

void UGUI_NormalRun::EndWindowPromlet() {
    SetActive(mPromletRoot.get(), false);
    // With the holder now hidden, this puts the title back in the middle at full size.
    FitShareTitle();
}

void UGUI_NormalRun::FitShareTitle() {
    // The promotion window stands against the screen's left side and the title in the middle, so on a
    // narrow screen the window would cover the title's first letters: while the window shows, a title
    // that would run under it stands in the middle of the room right of it, made smaller if it does not
    // fit there.
    eng::GameObject* title = Find("share/title");
    eng::RectTransform* rt = RectOf(title);
    if (!rt) return;
    // The previous fit is undone before anything is measured; otherwise the corners read below
    // would contain the old shift and scale, and each call would build on the last.
    rt->setAnchoredPosition({0.0f, rt->anchoredPosition().y});
    rt->setLocalScale({1.0f, 1.0f, 1.0f});
    const eng::RectTransform* slot = RectOf(mPromletRoot.get());
    const auto* text = title->GetComponent<eng::Text>();
    if (!slot || !text || !mPromletRoot->activeSelf()) return;
    eng::Vec3 s[4], t[4];
    slot->GetWorldCorners(s);
    rt->GetWorldCorners(t);
    const float width = rt->rect().width;
    if (width <= 0.0f) return;
    const float unit = (t[2].x - t[0].x) / width;  // screen pixels per unit of the title and of its parent
    const float margin = 20.0f * unit;
    // Half the width of the words, not of the text box, whose empty sides may lie under the window
    // without harm.
    const float half = text->preferredWidth() * unit / 2.0f;
    const float centre = (t[0].x + t[2].x) / 2.0f;
    const float clear = s[2].x + margin;
    if (centre - half >= clear || half <= 0.0f) return;
    const float room = static_cast<float>(eng::Screen::width()) - margin - clear;
    if (room <= 0.0f) return;
    // Example with unit 1 on a 1080 wide screen: a window ending at 400 gives clear = 420 and room
    // = 1080 - 20 - 420 = 640. A title 500 wide fits and moves by 420 + 320 - 540 = 200. One 800
    // wide is first scaled by 640 / 800 = 0.8 and then moved to the same middle.
    if (room < 2.0f * half) {
        const float k = room / (2.0f * half);
        rt->setLocalScale({k, k, 1.0f});
    }
    rt->setAnchoredPosition({(clear + room / 2.0f - centre) / unit, rt->anchoredPosition().y});
}

// ---- Share panel ----

void UGUI_NormalRun::ClickShareBack() {
    if (CheckIsLock() || !IsShareShown()) return;
    DudiRuzManager* board = Board();
    if (is3D) {
        EndWindowPromlet();
        DudiRuz3DManager::m_Instance()->BeginOrderBack();
        return;
    }
    // Tested before the promotion window is hidden, so a tap that cannot start the way back
    // changes nothing on the screen.
    if (!board->autoDrawEvent) return;
    EndWindowPromlet();
    board->autoDrawEvent->StartBack();
}

void UGUI_NormalRun::ClickShareRetry() {
    if (CheckIsLock() || !IsShareShown()) return;
    if (is3D) {
        EndWindowPromlet();
        DudiRuz3DManager::m_Instance()->BeginOrderAnimation(false);
        return;
    }
    DudiRuzManager* board = Board();
    // Tested before Lock, since a return after it would leave the page locked with no retry under
    // way to end it.
    if (!board->autoDrawEvent) return;
    Lock();
    EndWindowPromlet();
    board->ClickRetry();
}

std::string UGUI_NormalRun::AlbumName() const {
    // Number 12 gives dkm_12 for a model and dk_12 for a picture, so the prefixes keep a model and
    // a picture with the same number apart. Without a packet the number is 0.
    if (is3D) return "dkm_" + std::to_string(modelPacket ? modelPacket->id : 0);
    return "dk_" + std::to_string(packet ? packet->PNGID : 0);
}

// The full screen of the game camera with the watermark camera over it, into the share image or, with a
// name, into an album copy.
void UGUI_NormalRun::BeginShareCapture(const std::string& albumName) {
    Global* g = Global::m_Instance();
    eng::Camera* scene = is3D ? DudiRuz3DManager::m_Instance()->mainCamera.get() : Board()->BoardCamera();
    const std::vector<eng::Camera*> cameras{scene, g->copyRightCamera.get()};
    const eng::Rect screen(0.0f, 0.0f, static_cast<float>(eng::Screen::width()), static_cast<float>(eng::Screen::height()));
    const int depth = is3D ? 24 : -1;
    ScreenShotManager* shots = ScreenShotManager::m_Instance();
    if (albumName.empty())
        shots->CaptureCamera(screen, depth, cameras);
    else
        shots->CaptureCameraToAlbum(screen, albumName, depth, cameras);
}

void UGUI_NormalRun::ClickShareShare() {
    if (CheckIsLock() || !IsShareShown()) return;
    Global* g = Global::m_Instance();
    // The watermark is wanted in the captured image alone, so it is switched on right before the
    // capture and off again before the handler ends.
    g->OpenCopyRight();
    BeginShareCapture("");
    SDKManager::m_Instance()->ShowShare(1);
    g->CloseCopyRight();
}

void UGUI_NormalRun::ClickShareOther() {
    SharePoster([](SDKManager& sdk) { sdk.ShowShare(1); });
}

void UGUI_NormalRun::ClickShareFaceBook() {
    SharePoster([](SDKManager& sdk) { sdk.ShowFaceBook(); });
}

void UGUI_NormalRun::ClickShareInstagram() {
    SharePoster([](SDKManager& sdk) { sdk.ShowInstagram(); });
}

// Common path of the buttons that share the watermarked poster. The capture is asked for before
// `show` runs, so that what is shared is the picture as it stands now. isSaveSharePoster stays set
// until ResetSavePropty or the next OnEnter.
void UGUI_NormalRun::SharePoster(const std::function<void(SDKManager&)>& show) {
    if (CheckIsLock() || !IsShareShown()) return;
    Global* g = Global::m_Instance();
    g->OpenCopyRight();
    BeginShareCapture("");
    g->CloseCopyRight();
    isSaveSharePoster = true;
    SDKManager* sdk = SDKManager::m_Instance();
    sdk->RequestForExternalStorage();
    show(*sdk);
}

// Album copies are captured without the watermark.
void UGUI_NormalRun::ClickShareSave() {
    if (CheckIsLock() || !IsShareShown()) return;
    SDKManager* sdk = SDKManager::m_Instance();
    sdk->RequestForExternalStorage();
    const std::string name = AlbumName();
    BeginShareCapture(name);
    Global::m_Instance()->CloseCopyRight();
    // Built from the same name that was given to the capture; a change to the name in one of the
    // two places only would make them speak of different files.
    sdk->SavePicToAlbum(sdk->GetAlbumUrl() + name + ".png");
    isSaveAlbumPoster = true;
    TipsManager::m_Instance()->Add(Text(1053), 1.7f);
}

void UGUI_NormalRun::ClickShareClipboard() {
    if (CheckIsLock() || !IsShareShown()) return;
    SDKManager::m_Instance()->CopyTextToClipBoard("#mervaleapp");
    TipsManager::m_Instance()->Add(Text(1052), 1.4f);
}

void UGUI_NormalRun::ResetSavePropty() {
    isSaveAlbumPoster = false;
    isSaveSharePoster = false;
}

void UGUI_NormalRun::OpenShareTips() {
    SetActive(shareTipsSpineObj.get(), true);
}

void UGUI_NormalRun::CloseShareTips() {
    SetActive(shareTipsSpineObj.get(), false);
}

// ---- Top bar and board buttons ----

void UGUI_NormalRun::ClickHelp() {
    if (CheckIsLock()) return;
    Lock();
    // When the help page opens, the lock is left on for as long as it is up. It is taken off here
    // only if the page did not open, as nothing else would do it then.
    if (!OpenHelp()) UnLock();
}

bool UGUI_NormalRun::OpenHelp() {
    ABUIManagerDepend* ui = Pages();
    if (!ui->OpenUI<UGUI_Help>("UGUI_Help", false, nullptr, 1.0f, true, {1})) {
        eng::Log::warning("UGUI_NormalRun: the help page could not be opened");
        return false;
    }
    ui->PushUp("UGUI_Help");
    ui->PushUp("UGUI_AdBreak");
    return true;
}

void UGUI_NormalRun::FirstGameHelp() {
    if (is3D) return;
    PlayerData* pd = Player();
    // Despite its name the flag means that the help has been shown: it is set after the first
    // successful opening, and from then on this returns at once.
    if (pd->IsTutorial()) return;
    Lock();
    // A help page that cannot open stays due for the next game rather than being marked seen.
    if (!OpenHelp()) {
        UnLock();
        return;
    }
    pd->IsTutorial(true);
    pd->SaveData();
}

void UGUI_NormalRun::ClickTips() {
    if (CheckIsLock() || is3D) return;
    // The eraser, both tools and no choice are 0 or less, and none of them has a colour whose open
    // cells could be looked for.
    if (curUseColorId <= 0) {
        eng::Log::info("please choose color first");
        return;
    }
    if (!packet || packet->PixelWidth <= 0) return;
    // The result is a cell index counted row by row, or negative when the colour has no open cell.
    // In a picture 50 cells wide, 123 is column 123 % 50 = 23 and row 123 / 50 = 2. The width was
    // tested above because both operations divide by it.
    const int n = packet->GetDontFinishPoint(curUseColorId);
    if (n < 0) {
        eng::Log::info("cur color is finished");
        return;
    }
    Sound("audio_tool");
    // The icon stays enlarged until MoveToPoint calls back; the callback then shrinks it, provided
    // the page still exists.
    Tween(tipsScale, toolScaleSize, toolScaleTime);
    std::weak_ptr<UIBase> weak = weak_from_this();
    ControlManager::m_Instance()->MoveToPoint(n % packet->PixelWidth, n / packet->PixelWidth, [weak] {
        if (auto page = std::static_pointer_cast<UGUI_NormalRun>(weak.lock()))
            Tween(page->tipsScale, 1.0f, page->toolScaleTime);
    });
}

void UGUI_NormalRun::ClickScaleBig() {
    if (CheckIsLock()) return;
    Sound("audio_tool");
    if (is3D) {
        DudiRuz3DManager::m_Instance()->PushCamera(15.0f);
        return;
    }
    // The icon grows only if the zoom was accepted, because AfterScaleMap with type 1 has to
    // shrink it again. A model returned above and leaves its icon alone.
    if (ControlManager::m_Instance()->ScaleToBig()) Tween(toBigScale, toolScaleSize, toolScaleTime);
}

void UGUI_NormalRun::ClickScaleSmall() {
    if (CheckIsLock()) return;
    Sound("audio_tool");
    if (is3D) {
        DudiRuz3DManager::m_Instance()->PopCamera(60.0f);
        return;
    }
    if (ControlManager::m_Instance()->SacleToMin()) Tween(tosmallScale, toolScaleSize, toolScaleTime);
}

void UGUI_NormalRun::ClickNail() {
    if (CheckIsLock()) return;
    if (curDrawMode == DrawMode::Point) {
        Sound("audio_nail_open");
        SetCurDrawMode(DrawMode::Brush);
    } else if (curDrawMode == DrawMode::Brush) {
        Sound("audio_nail_close");
        SetCurDrawMode(DrawMode::Point);
    }
}

void UGUI_NormalRun::ClickErase() {
    if (CheckIsLock()) return;
    // Compared before curUseColorId changes, so tapping the eraser while it is already chosen
    // makes no sound.
    if (curUseColorId != kEraser) Sound("audio_empty");
    Board()->CancelSelectColor();
    SelectErase(true);
    // curUseColorId still holds the previous choice at this point and is overwritten next. Only a
    // colour has a palette item to shrink, hence the test for a positive number.
    if (curUseColorId > 0) SetItemScale(curUseColorId, dontSelect);
    curUseColorId = kEraser;
}

void UGUI_NormalRun::SelectErase(bool isSelect) {
    // A chosen eraser stands 45.7 higher than one that is not chosen.
    Extension::SetLocalPosY(eraseObj.get(), isSelect ? -20.0f : -65.7f);
}

void UGUI_NormalRun::ShowNail(bool isShow) {
    SetActive(nailBtn.get(), isShow);
}

void UGUI_NormalRun::HighLightCurChoose() {
    Board()->HighLightCurSelectColor();
}

void UGUI_NormalRun::CancelHighLightCurSelectColor() {
    Board()->CancelHightLightCurSelectColor();
}

void UGUI_NormalRun::ResetUI() {
    // Only the item's size is put back. curUseColorId keeps its value until EnterGame sets it to
    // no choice.
    if (curUseColorId > 0) SetItemScale(curUseColorId, dontSelect);
}

void UGUI_NormalRun::Tween(const eng::Ref<AutoScale>& scale, float size, float time) {
    // BeginScale takes the time first and the size second, the reverse of this method's own order.
    if (AutoScale* s = scale.get()) s->BeginScale(time, size);
}

// ---- Palette and tools ----

void UGUI_NormalRun::SetItemScale(int colorNumber, const eng::Vec3& scale) {
    // Eraser and tool codes are 0 or less and have no item; they are ignored here, as are numbers
    // beyond the end of the list.
    if (colorNumber < 1 || colorNumber > static_cast<int>(itemList.size())) return;
    if (eng::GameObject* item = itemList[static_cast<std::size_t>(colorNumber - 1)].get())
        item->transform()->setLocalScale(scale);
}

void UGUI_NormalRun::ClickPaletteItem(int colorNumber) {
    if (CheckIsLock()) return;
    DudiRuz3DManager::m_Instance()->isPaintTips = false;
    // The tap does not change curUseColorId itself. It passes the number to the tool manager, and
    // the choice is recorded in PaintTool_ColorChoose.
    if (paintToolManager) paintToolManager->Choose(PaintToolType::Color, {colorNumber});
}

void UGUI_NormalRun::PaintTool_ColorChoose(int index) {
    Sound("audio_color");
    curUseColorId = index;
    SelectErase(false);
    if (is3D) {
        DudiRuz3DManager::m_Instance()->ChooseColor(index);
        SetItemScale(index, SelectScale);
        return;
    }
    Board()->SelectColor(index);
    SetItemScale(index, SelectScale);
    // Switches the hint on only while the colour has open cells. For a finished colour the icon is
    // left as it was, not switched off.
    if (packet && packet->CheckHaveDontFinish(index)) SetTipsIsEnable(true);
}

void UGUI_NormalRun::PaintTool_ColorCancel(int index) {
    SetItemScale(index, dontSelect);
    if (!is3D) SetTipsIsEnable(false);
}

// Shrinks the item as PaintTool_ColorCancel does, but leaves the tips icon untouched.
void UGUI_NormalRun::PaintTool_ColorReset(int index) {
    SetItemScale(index, dontSelect);
}

void UGUI_NormalRun::PaintTool_PaintPotChoose() {
    Sound("audio_tool");
    Tween(paintPotScale, toolScaleSize, toolScaleTime);
    SelectErase(false);
    // Records the pot as the present choice, which makes another tap on its button return at once
    // in ClickPaintPotButton.
    SelectPaintPot();
    SetPaintPot();
}

void UGUI_NormalRun::PaintTool_PaintPotCancel() {
    Tween(paintPotScale, 1.0f, toolScaleTime);
}

// Puts the icon at size 1 directly, whereas PaintTool_PaintPotCancel lets it shrink over
// toolScaleTime.
void UGUI_NormalRun::PaintTool_PaintPotReset() {
    if (AutoScale* s = paintPotScale.get()) s->PausuAt(1.0f);
}

void UGUI_NormalRun::PaintTool_PaintBoomChoose() {
    Sound("audio_tool");
    Tween(paintBoomScale, toolScaleSize, toolScaleTime);
    SelectErase(false);
    SelectPaintBoom();
}

void UGUI_NormalRun::PaintTool_PaintBoomCancel() {
    Tween(paintBoomScale, 1.0f, toolScaleTime);
    // For a picture the board must also let go of its tool object; cancelling the pot has no such
    // step.
    if (!is3D) Board()->paintTool = nullptr;
}

void UGUI_NormalRun::PaintTool_PaintBoomReset() {
    if (AutoScale* s = paintBoomScale.get()) s->PausuAt(1.0f);
}

void UGUI_NormalRun::SelectPaintPot() {
    curUseColorId = kPaintPot;
    if (is3D)
        DudiRuz3DManager::m_Instance()->SelectPaintPot();
    else
        Board()->SelectPaintPot();
}

void UGUI_NormalRun::SelectPaintBoom() {
    curUseColorId = kPaintBoom;
    if (is3D)
        DudiRuz3DManager::m_Instance()->SelectPaintBoom();
    else
        Board()->SelectPaintBoom();
}

void UGUI_NormalRun::CancelPaintPot() {
    // Nothing is chosen afterwards. The colour used before the tool is not remembered, so the
    // player has to pick one again.
    curUseColorId = kNothing;
    if (is3D)
        DudiRuz3DManager::m_Instance()->CancelPaintPot();
    else
        Board()->CancelPaintPot();
}

void UGUI_NormalRun::CancelPaintBoom() {
    curUseColorId = kNothing;
    if (is3D)
        DudiRuz3DManager::m_Instance()->CancelPaintBoom();
    else
        Board()->CancelPaintBoom();
}

int UGUI_NormalRun::OwnedPaintPots() {
    // A negative stored count is read as 0, so a grant of 10 on top of a stored -1 ends at 10 and
    // not at 9.
    return std::max(0, Player()->PaintPotNum());
}

int UGUI_NormalRun::OwnedPaintBooms() {
    return std::max(0, Player()->PaintBoomNum());
}

void UGUI_NormalRun::SetPaintPot() {
    if (!paintPotTimeDes) return;
    // The number appears only in the Time state, so a method that changes the stock must bring
    // curPaintPotState up to date before calling this.
    paintPotTimeDes->setText(curPaintPotState == PaintPotState::Time ? std::to_string(OwnedPaintPots()) : "+");
}

void UGUI_NormalRun::SetPaintBoom() {
    if (!paintBoomTimeDes) return;
    const int owned = OwnedPaintBooms();
    paintBoomTimeDes->setText(owned == 0 ? "+" : std::to_string(owned));
}

void UGUI_NormalRun::ResetPaintPot() {
    // The state repeats whether any pots are owned. GrantTools, AfterAwardToPaintPot and
    // AfterUsePaintPotDeal have to keep it in step with the stock, because the button goes by the
    // state and not by the count.
    curPaintPotState = OwnedPaintPots() > 0 ? PaintPotState::Time : PaintPotState::NoUse;
    SetPaintPot();
}

void UGUI_NormalRun::SetTipsIsEnable(bool isEnable) {
    SetSprite(tipsImage, isEnable ? "tips" : "tips2");
}

void UGUI_NormalRun::SetMask(int colorIndex, bool isCtrlTips) {
    if (colorIndex < 1 || colorIndex > static_cast<int>(itemList.size())) return;
    // Without a packet IsColourComplete would answer false and the mask would be taken off, so the
    // item is left as it is.
    if (!packet && !modelPacket) return;
    const bool complete = IsColourComplete(colorIndex);
    SetActive(maskList[static_cast<std::size_t>(colorIndex - 1)].get(), complete);
    if (eng::Text* text = textList[static_cast<std::size_t>(colorIndex - 1)].get())
        text->gameObject()->SetActive(!complete);
    if (isCtrlTips && !is3D) SetTipsIsEnable(!complete);
}

void UGUI_NormalRun::ClickPaintPotButton() {
    if (CheckIsLock() || curUseColorId == kPaintPot) return;
    // With pots in stock the tap takes up the tool. Without them it goes on to pause the game and
    // open the offer page.
    if (curPaintPotState == PaintPotState::Time) {
        DudiRuz3DManager::m_Instance()->isPaintTips = false;
        if (paintToolManager) paintToolManager->Choose(PaintToolType::PaintPot);
        return;
    }
    PauseGame();
    if (is3D)
        DudiRuz3DManager::m_Instance()->isPaintTips = false;
    else
        Board()->isPaintTips = false;
    PlayerData* pd = Player();
    if (!pd->IsFirstEnterPaintBoard()) {
        pd->IsFirstEnterPaintBoard(true);
        pd->SaveData();
    }
    // PauseGame has locked the page, and the offer page resumes the game when it closes. If it
    // could not open there is no close to wait for, so the game is resumed here.
    if (!Pages()->OpenUI<UGUI_PaintPot>("UGUI_PaintPot", false, nullptr, 1.0f, true)) ResumeGame();
}

void UGUI_NormalRun::ClickPaintBoomButton() {
    if (CheckIsLock() || curUseColorId == kPaintBoom) return;
    // OwnedPaintBooms is never below 0, so this means at least one boom is there to use.
    if (OwnedPaintBooms() != 0) {
        DudiRuz3DManager::m_Instance()->isPaintTips = false;
        if (paintToolManager) paintToolManager->Choose(PaintToolType::PaintBoom);
        return;
    }
    PauseGame();
    if (is3D)
        DudiRuz3DManager::m_Instance()->isPaintTips = false;
    else
        Board()->isPaintTips = false;
    if (!Pages()->OpenUI<UGUI_PaintBoom>("UGUI_PaintBoom", false, nullptr, 1.0f, true)) ResumeGame();
}

// Opens the offer only, and only when no pots are left; taking up the tool is left to
// ClickPaintPotButton.
void UGUI_NormalRun::ClickPaintPot() {
    if (CheckIsLock() || curUseColorId == kPaintPot) return;
    if (curPaintPotState != PaintPotState::NoUse) return;
    PauseGame();
    if (!Pages()->OpenUI<UGUI_PaintPot>("UGUI_PaintPot", false, nullptr, 1.0f, true)) ResumeGame();
}

void UGUI_NormalRun::ClickPaintBoom() {
    if (CheckIsLock() || curUseColorId == kPaintBoom) return;
    // Owned booms never open the offer.
    if (OwnedPaintBooms() > 0) return;
    PauseGame();
    if (!Pages()->OpenUI<UGUI_PaintBoom>("UGUI_PaintBoom", false, nullptr, 1.0f, true)) ResumeGame();
}

void UGUI_NormalRun::PauseGame() {
    // The pause has two halves: the lock holds back this page's buttons, and the flag or control
    // below stops work on the board or model. ResumeGame undoes both, so a path that pauses must
    // end in it.
    Lock();
    if (is3D)
        DudiRuz3DManager::m_Instance()->CloseControl();
    else
        Board()->isClick = false;
}

void UGUI_NormalRun::ResumeGame() {
    UnLock();
    if (is3D)
        DudiRuz3DManager::m_Instance()->OpenControl();
    else
        Board()->isClick = true;
}

bool UGUI_NormalRun::IsColourComplete(int colorNumber) const {
    if (is3D) return modelPacket && modelPacket->CheckColorIsFinish(colorNumber);
    return packet && packet->CheckSandColorIsFinish(colorNumber);
}

void UGUI_NormalRun::AfterUsePaintPotDeal() {
    if (curPaintPotState != PaintPotState::Time) return;
    PlayerData* pd = Player();
    // From 5 pots the count goes to 4 and the tool stays in hand. From 1 it goes to 0: the state
    // becomes NoUse, the button shows a plus and the tool is put down, so the next tap on it leads
    // to the offer.
    pd->PaintPotNum(OwnedPaintPots() - 1);
    if (pd->PaintPotNum() <= 0) {
        curPaintPotState = PaintPotState::NoUse;
        if (paintPotTimeDes) paintPotTimeDes->setText("+");
        CancelPaintPot();
        if (paintToolManager) paintToolManager->Reset();
    } else {
        SetPaintPot();
    }
    // Saved after each use, so that a spent pot does not come back when the app is closed right
    // afterwards.
    pd->SaveData();
}

void UGUI_NormalRun::AfterUsePaintBoomDeal() {
    PlayerData* pd = Player();
    pd->PaintBoomNum(OwnedPaintBooms() - 1);
    if (pd->PaintBoomNum() <= 0) {
        // A call with no boom owned would have stored 0 - 1 = -1, so the count is set back to 0
        // before it is shown and saved.
        pd->PaintBoomNum(0);
        Tween(paintBoomScale, 1.0f, toolScaleTime);
        CancelPaintBoom();
        if (paintToolManager) paintToolManager->Reset();
    }
    SetPaintBoom();
    pd->SaveData();
}

// The callers pass 1 for pots and 2 for booms. The board's tip is dropped only if it is about the
// tool just granted; the model manager's flag is cleared for either.
void UGUI_NormalRun::ClearPendingTipFor(int tipsIndex) {
    DudiRuzManager* board = Board();
    if (board->isPaintTips && board->tipsIndex == tipsIndex) board->isPaintTips = false;
    DudiRuz3DManager::m_Instance()->isPaintTips = false;
}

// Unlike GrantTools, this also takes up the tool and does not save the player data, so the caller
// has to save.
void UGUI_NormalRun::AfterAwardToPaintPot() {
    PlayerData* pd = Player();
    pd->PaintPotNum(OwnedPaintPots() + Global::m_Instance()->PaintPotAwardNum);
    // Comes before SetPaintPot, which would draw a plus in the NoUse state even though the stock
    // has just grown.
    curPaintPotState = PaintPotState::Time;
    ClearPendingTipFor(1);
    SetPaintPot();
    if (paintToolManager) paintToolManager->Choose(PaintToolType::PaintPot);
}

void UGUI_NormalRun::AfterAwardToPaintBoom() {
    PlayerData* pd = Player();
    pd->PaintBoomNum(OwnedPaintBooms() + Global::m_Instance()->PaintBoomAwardNum);
    ClearPendingTipFor(2);
    SetPaintBoom();
    if (paintToolManager) paintToolManager->Choose(PaintToolType::PaintBoom);
}

// ---- Prop-video badge ----

void UGUI_NormalRun::PropVideoInit() {
    mPropVideoRoot = Find("propVideo");
    mPropVideoBtn = Find("propVideo/root/board");
    if (eng::GameObject* badge = mPropVideoRoot.get()) mPropVideoAmt = badge->GetComponent<eng::Animator>();
    if (eng::GameObject* ring = Find("propVideo/root/board/pro")) mPropVideoProgress = ring->GetComponent<eng::Image>();
    mPropVideoPaintPot = Find("propVideo/root/board/paintPot");
    mPropVideoPaintBoom = Find("propVideo/root/board/paintBoom");
    if (eng::GameObject* fly = Find("propGetMono")) mPropVideoGetMono = fly->GetComponent<UIMono_GetProp>();
    if (UIMono_GetProp* fly = mPropVideoGetMono.get()) {
        std::weak_ptr<UIBase> weak = weak_from_this();
        fly->mFinishCallBack = [weak] {
            if (auto page = std::static_pointer_cast<UGUI_NormalRun>(weak.lock())) page->PropFlyLanded();
        };
    }
    if (eng::GameObject* press = mPropVideoBtn.get()) {
        std::weak_ptr<UIBase> weak = weak_from_this();
        Extension::AttachUGUIOnClick(press, [weak](eng::GameObject*) {
            if (auto page = std::static_pointer_cast<UGUI_NormalRun>(weak.lock())) page->ClickPropVideo();
        });
    }
    mPropVideoState = PropVideoState::eNone;
    SetActive(mPropVideoRoot.get(), false);
}

// Begins the badge's round: eEnter while the entry animation plays, eUpdate while the ring runs
// down, then eNone again. The timer is held still until PropVideoUpdate sees the animation end, so
// the animation takes nothing off the offer's time.
void UGUI_NormalRun::PropVideoPlay() {
    mPropVideoState = PropVideoState::eEnter;
    ProVideoSetProgress(1.0f);
    SetActive(mPropVideoRoot.get(), true);
    if (eng::Animator* anim = mPropVideoAmt.get()) anim->Play("ad_enter", 0, 0.0f);
    mPropVideoTimer.reset();
    mPropVideoTimer.mbIsStarted = false;
    // Drawn once and kept, so that the icon on the badge, the tools granted for the video and the
    // flight after it are all of the same kind.
    isPropVideoGetPaintPot = eng::Random::Range(0, 2) == 1;
    SetActive(mPropVideoPaintPot.get(), isPropVideoGetPaintPot);
    SetActive(mPropVideoPaintBoom.get(), !isPropVideoGetPaintPot);
}

void UGUI_NormalRun::PropVideoUpdate(float SecTime) {
    if (mPropVideoState == PropVideoState::eEnter) {
        eng::Animator* anim = mPropVideoAmt.get();
        // A normalized time of 1 means that the entry clip has played through once. Without an
        // animator the badge goes straight on to its countdown.
        if (anim && anim->GetCurrentAnimatorStateInfo(0).normalizedTime < 1.0f) return;
        if (anim) anim->Play("ad_idle", 0, 0.0f);
        mPropVideoState = PropVideoState::eUpdate;
        mPropVideoTimer.reset();
        mPropVideoTimer.mbIsStarted = true;
        return;
    }
    if (mPropVideoState != PropVideoState::eUpdate || !mPropVideoTimer.mbIsStarted) return;
    mPropVideoTimer.fRun(SecTime);
    // The ring empties as time passes: with a quarter of the time gone it is filled to 0.75.
    ProVideoSetProgress(1.0f - mPropVideoTimer.getRate());
    if (!mPropVideoTimer.isFinished()) return;
    mPropVideoTimer.mbIsStarted = false;
    PropVideoHide();
    // Reached only when the badge ran out without being used. One that was tapped or closed by
    // leaving the game does not ask for the next check here.
    Global::m_Instance()->AddPropVideoCheckEvent(300.0f);
}

void UGUI_NormalRun::PropVideoHide() {
    mPropVideoState = PropVideoState::eNone;
    SetActive(mPropVideoRoot.get(), false);
    mPropVideoTimer.mbIsStarted = false;
}

void UGUI_NormalRun::ProVideoSetProgress(float rate) {
    if (eng::Image* ring = mPropVideoProgress.get()) ring->setFillAmount(rate);
}

void UGUI_NormalRun::ClickPropVideo() {
    // Taps during the entry animation do not count, since the offer starts with eUpdate.
    if (CheckIsLock() || mPropVideoState != PropVideoState::eUpdate) return;
    if (!LineAdsManager::m_Instance()->CheckReward("")) return;
    Lock();
    // Neither answer of the video unlocks the page in this code, so the timed unlock has to open
    // it again.
    AutoUnlock(4.0f);
    PropVideoHide();
    Global::m_Instance()->resumeNeedPlayBigAd = false;
    // Set before the video is requested, because the receiver made in Init drops an answer that
    // finds the flag unset, even one that comes at once.
    isWaitPropVideo = true;
    SDKManager::m_Instance()->ShowAwardVideoWithPlaceMent("", kRewardPropVideo);
}

void UGUI_NormalRun::WatchPropVideoSuccess() {
    // Cleared first, so that a second answer to the same video is turned away by the receiver and
    // grants nothing.
    isWaitPropVideo = false;
    // The tools are the player's as soon as the video was watched; the flight only shows them arrive.
    PropVideoGet();
    // The tools were granted just above. If the flag were still set from a flight begun by
    // StartKeyFly, the landing would grant a second time.
    grantOnLanding_ = false;
    UIMono_GetProp* fly = mPropVideoGetMono.get();
    // A page that was left meanwhile shows no flight: its next entry shows the new counts.
    if (fly && resource && resource->activeInHierarchy())
        fly->StartAnimation(isPropVideoGetPaintPot);
    else
        RefreshPropVideoCounters();
}

void UGUI_NormalRun::StartKeyFly(bool isPaintPot) {
    UIMono_GetProp* fly = mPropVideoGetMono.get();
    // These flights grant on landing, so without the object that flies nothing is granted either,
    // and the flag must not be left set.
    if (!fly) return;
    grantOnLanding_ = true;
    fly->StartAnimation(isPaintPot);
}

void UGUI_NormalRun::PropFlyLanded() {
    // Both kinds of flight end here. One begun by StartKeyFly still has its tools to grant; one
    // after a watched video was paid before it started. The flag is cleared before the grant, so
    // one flight pays at most once.
    if (grantOnLanding_) {
        grantOnLanding_ = false;
        PropVideoGet();
    }
    // The counters are redrawn at the landing and not at the grant, so the number goes up when the
    // tools are seen to arrive.
    RefreshPropVideoCounters();
}

void UGUI_NormalRun::PropVideoGet() {
    GrantTools(isPropVideoGetPaintPot, kPropVideoAward);
}

// Adds to the stock and saves, but neither takes up the tool nor redraws a counter. Callers follow
// it with SetPaintPot and SetPaintBoom, at once or when the flight lands.
void UGUI_NormalRun::GrantTools(bool isPaintPot, int count) {
    PlayerData* pd = Player();
    if (isPaintPot) {
        pd->PaintPotNum(OwnedPaintPots() + count);
        // Without this the pots would be owned, yet the button would still show a plus and lead to
        // the offer.
        if (curPaintPotState == PaintPotState::NoUse) curPaintPotState = PaintPotState::Time;
        ClearPendingTipFor(1);
    } else {
        pd->PaintBoomNum(OwnedPaintBooms() + count);
        ClearPendingTipFor(2);
    }
    pd->SaveData();
}

void UGUI_NormalRun::RefreshPropVideoCounters() {
    SetPaintPot();
    SetPaintBoom();
}
