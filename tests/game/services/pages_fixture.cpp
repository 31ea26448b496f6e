/*
 * Boots the whole game for page tests and gives them helpers to wait, tap and look things up.
 * SetUp opens a fresh data folder and reads the device's profile; the test may then edit that
 * copy, and BootGame installs it before loading, so later edits have no effect. Frame stepping and
 * taps go through page_driver.
 */
#include "pages_fixture.h"

#include <filesystem>

#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/rect_transform.h"
#include "game/common/page_driver.h"
#include "game/frame/GameBoot.h"
#include "game/frame/Global.h"
#include "game/toolkit/Extension.h"

namespace services_test {

void ServicePagesTest::SetUp() {
    data_ = std::make_unique<testing_support::TempDir>();
    page_driver::FreshRun(data_->path());
    profile = eng::NativeDevice::shared().profile();
    page_driver::BootSmallScreen();
}

// Runs while data_ still exists, since members are destroyed after TearDown.
void ServicePagesTest::TearDown() { FinishPendingSaves(); }

void ServicePagesTest::BootGame() {
    eng::NativeDevice::shared().setProfile(profile);
    page_driver::BootGame();
}

void ServicePagesTest::Frames(int n, float dt) { page_driver::Frames(n, dt); }

void ServicePagesTest::Seconds(float s, float dt) {
    for (float t = 0.0f; t < s; t += dt) Frames(1, dt);
}

void ServicePagesTest::Settle() { page_driver::Settle(); }

eng::GameObject* ServicePagesTest::At(const std::string& page, const std::string& path) {
    auto p = pages().Find(page);
    // A missing page or path records a failure and yields null, so the test goes on until Tap
    // asserts.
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
    // Press and release get a frame each, so the game can see both.
    eng::Input::keyDown(eng::KeyCode::Escape);
    Frames(1);
    eng::Input::keyUp(eng::KeyCode::Escape);
    Frames(1);
}

std::vector<std::string> ServicePagesTest::Events(const std::string& name) {
    std::vector<std::string> found;
    // The size is checked before std::get, so TGE calls of another shape are skipped.
    for (const eng::NativeCall& c : eng::NativeDevice::shared().callLog())
        if (c.method == "TGE" && c.args.size() == 2 && std::get<std::string>(c.args[0]) == name)
            found.push_back(std::get<std::string>(c.args[1]));
    return found;
}

std::filesystem::path ServicePagesTest::PlayerFile() const { return eng::DataFolders::internal() / "Data" / "data.txt"; }

}  // namespace services_test
