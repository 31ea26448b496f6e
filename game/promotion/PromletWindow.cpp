// The window promotion and the full-screen playable promotion of Promlet (main thread only).
#include <algorithm>

#include "engine/anim/skeleton_graphic.h"
#include "engine/core/log.h"
#include "engine/platform/files.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/promotion/KestrinWebView.h"
#include "game/promotion/Promlet.h"
#include "game/promotion/PromletCommon.h"
#include "game/promotion/PromletConfig.h"

using quorvane::KestrinWebView::KestrinWebView;

namespace {

// Builds one UI object with unit scale. A null parent makes it the top of a new tree, as
// CreateWindowGame does for the window itself. The RectTransform comes first because position,
// size and scale are set through it.
eng::GameObject* MakeChild(const char* name, eng::GameObject* parent, eng::Vec2 position, eng::Vec2 size) {
    eng::GameObject* o = eng::GameObject::Create(name, parent);
    auto* rt = o->AddComponent<eng::RectTransform>();
    rt->setAnchoredPosition(position);
    rt->setSizeDelta(size);
    rt->setLocalScale({1, 1, 1});
    return o;
}

// A missing file, an unreadable one and bytes that do not decode all give null, so the caller has
// one test to make.
std::shared_ptr<eng::Texture2D> DecodeCardImage(const std::string& path) {
    const std::optional<std::vector<std::uint8_t>> bytes = eng::Files::isFile(path) ? eng::Files::readBytes(path) : std::nullopt;
    auto texture = std::make_shared<eng::Texture2D>();
    if (!bytes || !PromletCommon::LoadImage(texture.get(), *bytes)) return nullptr;
    return texture;
}

// Needs a texture that is not null, since its size is read for a sprite covering the whole image.
// The image takes no clicks by default; the play button turns that on again for its own.
eng::Image* AddCardImage(eng::GameObject* o, const std::shared_ptr<eng::Texture2D>& texture) {
    auto* image = o->AddComponent<eng::Image>();
    image->setSprite(eng::Sprite::Create(
        texture, eng::Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()))));
    image->raycastTarget = false;
    return image;
}

eng::Text* AddLabel(eng::GameObject* o, const std::string& text, eng::Color colour, eng::TextAnchor anchor) {
    auto* label = o->AddComponent<eng::Text>();
    label->setFontSize(20);
    label->setColor(colour);
    label->setAlignment(anchor);
    // Labels lie over buttons, so they must not catch the clicks meant for them.
    label->raycastTarget = false;
    label->setText(text);
    return label;
}

// The animation of one loaded game, or nothing when its texture or texts are refused.
struct BuiltAnimation {
    std::shared_ptr<eng::SkeletonDataAsset> data;
    std::shared_ptr<eng::Material> material;
};

// Builds in dependency order: texture, then the atlas that uses it, then the skeleton that uses
// the atlas. The first refusal ends the build with nothing; only the texture failure is logged
// here.
std::optional<BuiltAnimation> BuildAnimation(const Promlet::SkeletonAsset& asset, const std::string& shaderName) {
    auto texture = std::make_shared<eng::Texture2D>();
    if (!PromletCommon::LoadImage(texture.get(), asset.skeletonTexture)) {
        eng::Log::warning("promlet: the animation texture of " + asset.skeletonName + " does not decode");
        return std::nullopt;
    }
    texture->setName(asset.skeletonName);
    texture->setWrapMode(eng::WrapMode::Clamp);
    auto atlas = eng::SkeletonAtlasAsset::CreateRuntimeInstance(asset.skeletonAtlas, {texture}, shaderName);
    if (!atlas) return std::nullopt;
    auto data = eng::SkeletonDataAsset::CreateRuntimeInstance(asset.skeletonJson, atlas, 0.01f);
    if (!data) return std::nullopt;
    return BuiltAnimation{data, PromletCommon::GetFirstMaterial(data.get())};
}

// The assets must be on the graphic before Initialize, which rebuilds it from them. False means it
// came out without an animation state; the graphic then already carries the new assets, as nothing
// is rolled back.
bool PlayAnimation(eng::SkeletonGraphic* graphic, const BuiltAnimation& built, const std::string& animationName) {
    graphic->skeletonDataAsset = built.data;
    graphic->material = built.material;
    graphic->Initialize(true);
    if (!graphic->AnimationState()) return false;
    graphic->AnimationState()->SetAnimation(0, animationName, true);
    graphic->Update(0.0f);
    return true;
}

}  // namespace

// Hands out the one window object, made on first success and reused afterwards. Null comes back
// when the promotion is not initialised, not ready, switched off or the first build fails; a
// refresh that fails still returns the existing window. With ifRefresh the rotation moves on
// before the content is chosen, without it the current game is loaded again.
eng::GameObject* Promlet::GetWindowGame(bool ifRefresh) {
    if (!promletCanvasObj) {
        eng::Log::warning("promlet: not initialised");
        return nullptr;
    }
    if (!IsCanShow()) {
        Debug("not ready");
        return nullptr;
    }
    if (!openSmall) {
        Debug("the window promotion is switched off");
        return nullptr;
    }
    if (ifRefresh) RefreshNextWindowIndex();
    if (!windowObj) {
        CreateWindowGame();
    } else {
        RefreshWindowGame();
    }
    return windowObj.get();
}

void Promlet::CreateWindowGame() {
    if (!PositionValid(currentWindowIndex)) return;
    // Two different indexes are in play: currentWindowIndex is a place in listSkeletonAssets,
    // while asset.index points into the list of games. If the first loaded asset has index 2,
    // position 0 shows game 2.
    const SkeletonAsset& asset = listSkeletonAssets[static_cast<std::size_t>(currentWindowIndex)];
    const std::string name = GetCurrentGameNameOrigin(asset.index);
    const std::string folder = rootPath + "/" + name + "/";
    auto bg = DecodeCardImage(folder + "promletbg.png");
    auto play = DecodeCardImage(folder + "videoplay.png");
    auto circle = DecodeCardImage(folder + "promletcircle.png");
    std::optional<BuiltAnimation> built = BuildAnimation(asset, shaderName);
    // All inputs are checked before any object exists, so this exit has nothing to destroy.
    if (!bg || !play || !circle || !built) {
        eng::Log::warning("promlet: the window of " + name + " cannot be built");
        return;
    }
    // Built aside and kept only when complete, so no half-built window is ever handed out.
    eng::GameObject* window = MakeChild("window", nullptr, {0, 0}, {230, 230});
    window->transform()->setLocalPosition({0, 0, 0});
    AddCardImage(MakeChild("promletBg", window, {0, -20}, {259.7f, 306.5f}), bg);
    eng::GameObject* animParent = MakeChild("animParent", window, {0, 0}, {230, 230});
    auto* graphic = animParent->AddComponent<eng::SkeletonGraphic>();
    auto* animButton = animParent->AddComponent<eng::Button>();
    animButton->targetGraphic = eng::Ref<eng::Graphic>(graphic);
    eng::GameObject* adBg = MakeChild("adTextBg", window, {103.3f, 107}, {37, 37});
    AddCardImage(adBg, circle);
    AddLabel(MakeChild("textAd", adBg, {0, 2.5f}, {37, 30}), "Ad", eng::Color(0.5f, 0.5f, 0.5f, 1),
             eng::TextAnchor::MiddleCenter);
    eng::Text* title = AddLabel(MakeChild("textname", window, {-55, -130}, {110, 30}), name, eng::Color(0, 0, 0, 1),
                                eng::TextAnchor::MiddleLeft);
    title->setHorizontalOverflow(eng::HorizontalWrapMode::Overflow);
    eng::GameObject* playBtn = MakeChild("playbtn", window, {69, -133}, {71.2f, 32});
    eng::Image* playImage = AddCardImage(playBtn, play);
    playImage->raycastTarget = true;
    auto* playButton = playBtn->AddComponent<eng::Button>();
    playButton->targetGraphic = eng::Ref<eng::Graphic>(playImage);
    AddLabel(MakeChild("play", playBtn, {0, 2}, {71.2f, 32}), "Play", eng::Color(0, 0, 0, 1),
             eng::TextAnchor::MiddleCenter);
    if (!PlayAnimation(graphic, *built, animationName)) {
        eng::Log::warning("promlet: the animation of " + name + " does not play");
        // Destroys the whole tree; windowObj is still empty, so the next GetWindowGame builds from
        // the start.
        eng::DestroyImmediate(window);
        return;
    }
    // Both buttons read currentWindowIndex at the time of the click, so after a refresh they
    // report the new game without being connected again.
    animButton->onClick.AddListener([this] { ForeceClickWindowGame(); });
    playButton->onClick.AddListener([this] { ForeceClickWindowGame(); });
    windowObj = eng::Ref<eng::GameObject>(window);
}

// Changes animation and title inside the existing window, which keeps its parent, position and
// button listeners.
void Promlet::RefreshWindowGame() {
    if (!PositionValid(currentWindowIndex) || !windowObj) return;
    const SkeletonAsset& asset = listSkeletonAssets[static_cast<std::size_t>(currentWindowIndex)];
    eng::GameObject* animParent = windowObj->FindChild("animParent");
    auto* graphic = animParent ? animParent->GetComponent<eng::SkeletonGraphic>() : nullptr;
    if (!graphic) return;
    std::optional<BuiltAnimation> built = BuildAnimation(asset, shaderName);
    if (!built) return;  // the old animation stays
    if (!PlayAnimation(graphic, *built, animationName))
        eng::Log::warning("promlet: the animation of " + asset.skeletonName + " does not play");
    if (eng::GameObject* t = windowObj->FindChild("textname"))
        if (auto* text = t->GetComponent<eng::Text>()) text->setText(GetCurrentGameNameOrigin(asset.index));
}

// ---- Playable promotion ----

bool Promlet::IsFullScreenCanShow() {
    if (!promletCanvasObj || !IsCanShow() || !openFullScreen) return false;
    // The check is not passive: the first call that gets this far moves the rotation. Show shares
    // the flag, so whichever runs first does it once, and polling every frame does not keep
    // switching games.
    if (isFirstShowFull) {
        isFirstShowFull = false;
        RefreshNextFullIndex();
    }
    if (!PositionValid(currentFullIndex)) return false;
    const auto index = static_cast<std::size_t>(listSkeletonAssets[static_cast<std::size_t>(currentFullIndex)].index);
    return index < listGame.size() && !PromletConfig::Text(listGame[index], "playable").empty();
}

void Promlet::Show() {
    if (!promletCanvasObj) {
        eng::Log::warning("promlet: not initialised");
        return;
    }
    if (!IsCanShow()) {
        Debug("not ready");
        return;
    }
    if (!openFullScreen) {
        Debug("the full-screen promotion is switched off");
        return;
    }
    if (isFirstShowFull) {
        isFirstShowFull = false;
        RefreshNextFullIndex();
    }
    if (!PositionValid(currentFullIndex)) return;
    const auto index = static_cast<std::size_t>(listSkeletonAssets[static_cast<std::size_t>(currentFullIndex)].index);
    const std::string playable = PromletConfig::Text(listGame[index], "playable");
    // Without a playable text no page is loaded and only the canvas is activated.
    if (!playable.empty()) {
        // The page path is outside input: it must stay inside the game's folder.
        if (!PromletConfig::IsSafeRelativePath(playable) ||
            !PreparePlayable(PromletConfig::Text(listGame[index], "name") + "/" + playable)) {
            eng::Log::warning("promlet: the playable page cannot be shown");
            return;
        }
    }
    promletCanvasObj->SetActive(true);
}

bool Promlet::PreparePlayable(const std::string& path) {
    if (!promletCanvasObj) {
        eng::Log::warning("promlet: not initialised");
        return false;
    }
    // The view is made once and reused; its two page callbacks are registered only here, so later
    // calls do not add them twice.
    if (!playableObj) {
        eng::GameObject* o = eng::GameObject::Create("playable", promletCanvasObj.get());
        auto* rt = o->AddComponent<eng::RectTransform>();
        rt->setLocalPosition({0, 0, 0});
        rt->setLocalScale({1, 1, 1});
        auto* view = o->AddComponent<KestrinWebView>();
        view->InitKestrin(isPlatformIOS);
        view->RegistJsInterfaceAction("OpenStore", [this](const std::optional<std::string>& a) { OnPlayableClick(a.value_or("")); });
        view->RegistJsInterfaceAction("CloseWebView", [this](const std::optional<std::string>& a) { OnPlayableClose(a.value_or("")); });
        playableObj = eng::Ref<eng::GameObject>(o);
    }
    auto* view = playableObj->GetComponent<KestrinWebView>();
    if (!view) return false;
    view->Close();
    view->Show();
    view->LoadUrl("file://" + rootPath + "/" + path);
    return true;
}

// Keeps the view object for reuse and leaves the rotation where it is, unlike HideAndRefresh.
void Promlet::Hide() {
    if (!promletCanvasObj) {
        eng::Log::warning("promlet: not initialised");
        return;
    }
    promletCanvasObj->SetActive(false);
    if (playableObj)
        if (auto* view = playableObj->GetComponent<KestrinWebView>()) view->Close();
}

void Promlet::HideAndRefresh() {
    RefreshNextFullIndex();
    // The rotation has just moved; with the flag still set, the next Show would move it again and
    // pass over the game chosen here.
    isFirstShowFull = false;
    Hide();
}

// The page's argument is ignored: the ids handed on come from the config entry of the current
// game.
void Promlet::OnPlayableClick(const std::string& appID) {
    (void)appID;
    ForceClickGame();
}

// Only tells the gameClose handler; hiding the canvas is left to it.
void Promlet::OnPlayableClose(const std::string& msg) {
    (void)msg;
    CallCloseDelegate();
}

namespace {

// The package id and iosAppID of the game at a rotation position, or nothing (logged).
std::optional<std::pair<std::string, std::string>> CurrentIds(const Promlet& p, int position,
                                                                 const std::string& packageKey) {
    // Not being ready or a position outside the list ends quietly; only missing ids are logged
    // further down.
    if (!p.IsCanShow() || position < 0 || static_cast<std::size_t>(position) >= p.listSkeletonAssets.size())
        return std::nullopt;
    const auto index = static_cast<std::size_t>(p.listSkeletonAssets[static_cast<std::size_t>(position)].index);
    if (index >= p.listGame.size()) return std::nullopt;
    const nlohmann::json& entry = p.listGame[index];
    const std::string id = PromletConfig::Text(entry, packageKey.c_str());
    // iosAppID must be present but may be empty or no text, in which case "" is passed on; the
    // package id must be text with content.
    if (id.empty() || !entry.contains("iosAppID")) {
        eng::Log::warning("promlet: game data error: no package id or iosAppID");
        return std::nullopt;
    }
    return std::make_pair(id, PromletConfig::Text(entry, "iosAppID"));
}

}  // namespace

// The package key depends on the platform, and an unset handler makes the click do nothing.
void Promlet::ForeceClickWindowGame() {
    auto ids = CurrentIds(*this, currentWindowIndex, isPlatformIOS ? "packageNameIOS" : "packageName");
    if (ids && windowGameClick) windowGameClick(ids->first, ids->second);
}

void Promlet::ForceClickGame() {
    auto ids = CurrentIds(*this, currentFullIndex, isPlatformIOS ? "packageNameIOS" : "packageName");
    if (ids && gameClick) gameClick(ids->first, ids->second);
}

void Promlet::CallCloseDelegate() {
    auto ids = CurrentIds(*this, currentFullIndex, isPlatformIOS ? "packageNameIOS" : "packageName");
    // The ids are copies, so the handler may call HideAndRefresh, which moves currentFullIndex,
    // and still use its arguments.
    if (ids && gameClose) gameClose(ids->first, ids->second);
}
