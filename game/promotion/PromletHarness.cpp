/*
 * Drives the promotion by hand in a development scene: buttons and keys call Promlet, and its
 * callbacks are mostly logged. test keeps show requests as flags, because Promlet may not be ready
 * when a button is clicked; Update retries them each frame until Promlet accepts. Start connects
 * the buttons before InitPromlet hands the callbacks to the shared Promlet instance. PromletTest
 * is independent of that and only swaps skeleton assets, while RegisterPromotionComponents
 * registers these types and their fields by name.
 */
#include "game/promotion/PromletHarness.h"

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "game/promotion/KestrinWebView.h"
#include "game/promotion/Promlet.h"
#include "game/promotion/PromletAnimation.h"
#include "game/promotion/PromotionComponents.h"

namespace promletsdk {

namespace {

// A missing child or button is logged and skipped, so an incomplete scene still starts.
void OnClick(eng::GameObject* root, const char* child, std::function<void()> fn) {
    eng::GameObject* o = root->FindChild(child);
    auto* button = o ? o->GetComponent<eng::Button>() : nullptr;
    if (!button) {
        eng::Log::warning(std::string("promlet harness: no button ") + child);
        return;
    }
    button->onClick.AddListener(std::move(fn));
}

}  // namespace

void test::Start() {
    eng::GameObject* self = gameObject();
    OnClick(self, "HideFullBtn", [this] { HidePromlet(); });
    OnClick(self, "ShowWindowBtn", [this] { ShowWindowPromlet(transform(), {0, 0, 0}); });
    OnClick(self, "ShowFullBtn", [this] { mCanShowBigPromlet = true; });
    InitPromlet();
}

void test::InitPromlet() {
    Promlet& p = Promlet::GetInstance();
    p.windowGameClick = &test::OnSmallPromletClick;
    p.gameClick = &test::OnBigPromletClick;
    p.gameIsInstallApp = &test::IsInstallApp;
    // The one callback that needs the instance, since closing also hides the promotion and clears
    // its request.
    p.gameClose = [this](const std::string& name, const std::string& iosAppID) { OnPromletClose(name, iosAppID); };
    p.logLevel = Promlet::LogLevel_Debug;
}

// Only records the request; a second call before it is served replaces parent and position.
void test::ShowWindowPromlet(eng::Transform* parent, eng::Vec3 position) {
    if (!parent) return;
    mWindowPromletParent = eng::Ref<eng::Transform>(parent);
    mWindowPromletPos = position;
    mCanShowWindowPromlet = true;
}

void test::HidePromlet() {
    // Drops a pending full-screen request, which would otherwise reopen the promotion in a later
    // frame. A pending window request stays.
    mCanShowBigPromlet = false;
    Promlet::GetInstance().HideAndRefresh();
    eng::Log::info("promlet harness: hidden");
}

void test::OnSmallPromletClick(const std::string& name, const std::string& iosAppID) {
    eng::Log::info("promlet harness: window click " + name + " " + iosAppID);
}

void test::OnBigPromletClick(const std::string& name, const std::string& iosAppID) {
    eng::Log::info("promlet harness: playable click " + name + " " + iosAppID);
}

// Reports every package as 1, whatever its name.
int test::IsInstallApp(const std::string&) { return 1; }

void test::OnPromletClose(const std::string& name, const std::string& iosAppID) {
    HidePromlet();
    eng::Log::info("promlet harness: playable closed " + name + " " + iosAppID);
}

void test::UpdateShowPromlet() {
    Promlet& p = Promlet::GetInstance();
    if (mCanShowWindowPromlet && p.IsCanShow()) {
        // Cleared before the attempt, so a window that cannot be built is tried once and not again
        // every frame.
        mCanShowWindowPromlet = false;
        eng::GameObject* window = p.GetWindowGame(true);
        if (window) {
            mWindowPromletObject = eng::Ref<eng::GameObject>(window);
            if (mWindowPromletParent && window->transform()->parent() != mWindowPromletParent.get())
                window->transform()->SetParent(mWindowPromletParent.get(), false);
            window->transform()->SetAsLastSibling();
            window->SetActive(true);
            // Set after the parent, because the position is relative to it.
            window->transform()->setLocalPosition(mWindowPromletPos);
            eng::Log::info("promlet harness: window shown");
        } else {
            eng::Log::info("promlet harness: no window");
        }
    }
    // The request waits here until the full-screen promotion is ready and the current game names a
    // playable page.
    if (mCanShowBigPromlet && p.IsFullScreenCanShow()) {
        mCanShowBigPromlet = false;
        p.Show();
        eng::Log::info("promlet harness: playable shown");
    }
}

void test::Update() {
    UpdateShowPromlet();
    Promlet& p = Promlet::GetInstance();
    using eng::Input;
    using eng::KeyCode;
    if (Input::GetKeyDown(KeyCode::A)) p.ForceClickGame();
    if (Input::GetKeyDown(KeyCode::B)) eng::Log::info("promlet harness: window game " + p.GetCurrentGameName(true));
    if (Input::GetKeyDown(KeyCode::C)) eng::Log::info("promlet harness: full-screen game " + p.GetCurrentGameName(false));
    // True moves the rotation on before the window is filled, false loads the current game again.
    if (Input::GetKeyDown(KeyCode::D)) p.GetWindowGame(true);
    if (Input::GetKeyDown(KeyCode::E)) p.GetWindowGame(false);
    // F leaves the full-screen rotation where it is, G also moves it on.
    if (Input::GetKeyDown(KeyCode::F)) p.Hide();
    if (Input::GetKeyDown(KeyCode::G)) p.HideAndRefresh();
}

}  // namespace promletsdk

void PromletTest::Apply(const std::shared_ptr<eng::SkeletonDataAsset>& d, const std::shared_ptr<eng::Material>& m) {
    if (!sk) return;
    sk->skeletonDataAsset = d;
    sk->material = m;
    sk->initialSkinName = "default";
    sk->startingAnimation = "animation";
    sk->startingLoop = true;
    // Comes last, so it rebuilds from the asset, material, skin and animation set above.
    sk->Initialize(true);
}

void PromletTest::Update() {
    if (eng::Input::GetKeyDown(eng::KeyCode::A)) Apply(data, mat);
    if (eng::Input::GetKeyDown(eng::KeyCode::S)) Apply(data2, mat2);
}

void RegisterPromotionComponents() {
    quorvane::KestrinWebView::KestrinWebView::RegisterType();
    promletsdk::RegisterAnimationTypes();
    eng::ComponentRegistry::add<promletsdk::test>("test")
        .field("mWindowPromletParent", &promletsdk::test::mWindowPromletParent)
        .field("mWindowPromletPos", &promletsdk::test::mWindowPromletPos);
    eng::ComponentRegistry::add<PromletTest>("PromletTest")
        .field("sk", &PromletTest::sk)
        .field("data", &PromletTest::data)
        .field("data2", &PromletTest::data2)
        .field("mat", &PromletTest::mat)
        .field("mat2", &PromletTest::mat2);
}
