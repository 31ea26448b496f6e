#include "pages_fixture.h"

#include <filesystem>

#include "engine/assets/prefab_document.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/rect_transform.h"
#include "game/common/page_driver.h"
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
    page_driver::BootSmallScreen();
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

void ServicePagesTest::Frames(int n, float dt) { page_driver::Frames(n, dt); }

void ServicePagesTest::Seconds(float s, float dt) {
    for (float t = 0.0f; t < s; t += dt) Frames(1, dt);
}

void ServicePagesTest::Settle() {
    Frames(1);
    EXPECT_TRUE(Until([] { return !page_driver::AnyPageMoving(); }, 5.0f)) << "a page kept moving";
}

eng::GameObject* ServicePagesTest::At(const std::string& page, const std::string& path) {
    auto p = pages().Find(page);
    eng::Transform* t = p ? Extension::ExtFindChild(p->resource.get(), path) : nullptr;
    EXPECT_TRUE(t) << "no " << path << " on " << page;
    return t ? t->gameObject() : nullptr;
}

eng::Vec2 ServicePagesTest::ScreenOf(const eng::GameObject* obj) { return page_driver::ScreenOf(obj); }

void ServicePagesTest::TapScreen(eng::Vec2 screen) { page_driver::TapScreen(screen); }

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
