#pragma once
// The whole game booted from the main scene in a fresh data folder on a small 9:16 screen (270 x 480), up to
// the home page, with the simulated phone's profile chosen by the test; pages are driven by taps on
// their objects through the event system.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/core.h"
#include "engine/platform/platform.h"
#include "game/common/page_driver.h"
#include "game/frame/ABUIManagerDepend.h"
#include "support/temp_dir.h"

namespace services_test {

inline constexpr float kFrame = 1.0f / 60.0f;

class ServicePagesTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Set before BootGame.
    eng::NativeDeviceProfile profile;

    // Loads the main scene with that profile, runs frames until the home page is up and sets the
    // first-run prompts aside.
    void BootGame();
    static void Frames(int n, float dt = kFrame);
    static void Seconds(float s, float dt = kFrame);
    template <class Pred>
    static bool Until(Pred pred, float limit = 10.0f) {
        return page_driver::Until(pred, limit, kFrame);
    }
    // Runs frames until no visible page is entering or leaving.
    static void Settle();
    // The object at a path of an open page; fails the test when there is none.
    static eng::GameObject* At(const std::string& page, const std::string& path);
    static void Tap(const eng::GameObject* obj);
    static void TapScreen(eng::Vec2 screen);
    static void BackKey();
    static eng::Vec2 ScreenOf(const eng::GameObject* obj);
    static std::size_t Calls(const std::string& method) { return eng::NativeDevice::shared().callCount(method); }
    // The properties of every analytics event of that name, in order.
    static std::vector<std::string> Events(const std::string& name);
    static ABUIManagerDepend& pages() { return *ABUIManagerDepend::m_Instance(); }
    std::filesystem::path PlayerFile() const;

    std::unique_ptr<testing_support::TempDir> data_;
};

}  // namespace services_test
