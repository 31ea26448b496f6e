#include "pages_fixture.h"

#include <filesystem>

#include "engine/assets/prefab_document.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/rect_transform.h"
#include "game/frame/GameBoot.h"
#include "game/frame/Global.h"
#include "game/toolkit/Extension.h"

namespace services_test {

void ServicePagesTest::SetUp() {
    eng::Input::reset();
    data_ = std::make_unique<testing_support::TempDir>();
    eng::DataFolders::setRoot(data_->path());
    eng::Clock::setTimeZone(eng::TimeZone::fixed(0));
    eng::Clock::setFixed(*eng::DateTime::fromParts(2026, 3, 14, 10, 0, 0, 0, eng::DateTimeKind::Utc));
    eng::NativeDevice::resetShared();
    profile = eng::NativeDevice::shared().profile();
    eng::EngineOptions options;
    options.contentDir = std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path();
    options.screenWidth = 270;
    options.screenHeight = 480;
    eng::bootEngine(options);
    RegisterGameComponents();
    LoadGameFonts();
}

void ServicePagesTest::TearDown() { FinishPendingSaves(); }

void ServicePagesTest::BootGame() {
    eng::NativeDevice::shared().setProfile(profile);
    auto roots = eng::PrefabDocument::loadSceneFile(
        (std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path() / "scenes" / "main.scene.json").string());
    ASSERT_FALSE(roots.empty());
    ASSERT_TRUE(Until([] { return Global::HaveEnterGame && pages().CheckIsActive("UGUI_Home"); }, 30.0f))
        << "the home page never came";
    Settle();
}

void ServicePagesTest::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) eng::World::current().frame(dt);
}

void ServicePagesTest::Seconds(float s, float dt) {
    for (float t = 0.0f; t < s; t += dt) Frames(1, dt);
}

void ServicePagesTest::Settle() {
    auto busy = [] {
        for (const auto& [name, page] : pages().InstanceList) {
            (void)name;
            if (!page->resource || !page->resource->activeSelf()) continue;
            if (page->state == UIBase::UIState::Enter || page->state == UIBase::UIState::Exit ||
                page->state == UIBase::UIState::Destroy || page->state == UIBase::UIState::DontDestroy)
                return true;
        }
        return false;
    };
    Frames(1);
    EXPECT_TRUE(Until([&] { return !busy(); }, 5.0f)) << "a page kept moving";
}

eng::GameObject* ServicePagesTest::At(const std::string& page, const std::string& path) {
    auto p = pages().Find(page);
    eng::Transform* t = p ? Extension::ExtFindChild(p->resource.get(), path) : nullptr;
    EXPECT_TRUE(t) << "no " << path << " on " << page;
    return t ? t->gameObject() : nullptr;
}

eng::Vec2 ServicePagesTest::ScreenOf(const eng::GameObject* obj) {
    auto* rt = obj ? dynamic_cast<const eng::RectTransform*>(obj->transform()) : nullptr;
    if (!rt) return {};
    eng::Vec3 corners[4];
    rt->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
}

void ServicePagesTest::TapScreen(eng::Vec2 screen) {
    eng::Input::touchDown(0, screen);
    Frames(1);
    eng::Input::touchUp(0, screen);
    Frames(1);
}

void ServicePagesTest::Tap(const eng::GameObject* obj) {
    ASSERT_TRUE(obj);
    TapScreen(ScreenOf(obj));
}

void ServicePagesTest::BackKey() {
    eng::Input::keyDown(eng::KeyCode::Escape);
    Frames(1);
    eng::Input::keyUp(eng::KeyCode::Escape);
    Frames(1);
}

std::vector<std::string> ServicePagesTest::Events(const std::string& name) {
    std::vector<std::string> found;
    for (const eng::NativeCall& c : eng::NativeDevice::shared().callLog())
        if (c.method == "TGE" && c.args.size() == 2 && std::get<std::string>(c.args[0]) == name)
            found.push_back(std::get<std::string>(c.args[1]));
    return found;
}

std::filesystem::path ServicePagesTest::PlayerFile() const { return eng::DataFolders::internal() / "Data" / "data.txt"; }

}  // namespace services_test
