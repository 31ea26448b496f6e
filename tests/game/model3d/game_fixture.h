#pragma once
// The whole game booted from the main scene in a fresh data folder on a small 9:16 screen, up to the
// home page, with the model game played through its input panel and the in-game page.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/render/screen.h"
#include "game/colouring/DudiRuzManager.h"
#include "game/colouring/UGUI_NormalRun.h"
#include "game/common/page_driver.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/model3d/DudiRuz3DManager.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/Extension.h"
#include "support/temp_dir.h"

namespace model_game_test {

// The content model with the fewest cubes.
inline constexpr int kSmallestModel = 51;
inline constexpr float kFrame = 1.0f / 60.0f;

class ModelGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        page_driver::FreshRun(data.path());
        // The banner leaves the model the upper half of the screen and more.
        page_driver::BootPlayScreen();
    }
    void TearDown() override { Global::m_Instance()->FinishPendingSaves(); }

    void BootGame() { page_driver::BootGame(); }

    // Opens a model as the loading page does once the home has gone.
    std::shared_ptr<UGUI_NormalRun> Open(int id) {
        pages().CloseUI("UGUI_Home", false, false, nullptr, 1.0f);
        models().StartGame(id);
        Settle();
        return Page();
    }

    static void Frames(int n, float dt = kFrame) { page_driver::Frames(n, dt); }
    static void Seconds(float s, float dt = kFrame) {
        for (float t = 0.0f; t < s; t += dt) Frames(1, dt);
    }
    // Frames of dt until the condition holds; false after `limit` seconds.
    template <class Pred>
    static bool Until(Pred pred, float limit = 10.0f, float dt = kFrame) {
        return page_driver::Until(pred, limit, dt);
    }
    static void Settle() { page_driver::Settle(); }

    static ABUIManagerDepend& pages() { return *ABUIManagerDepend::m_Instance(); }
    static DudiRuz3DManager& models() { return *DudiRuz3DManager::m_Instance(); }
    static PlayerData& player() { return *PlayerData::m_Instance(); }
    static std::shared_ptr<UGUI_NormalRun> Page() { return pages().GetUI<UGUI_NormalRun>("UGUI_NormalRun"); }
    static eng::GameObject* At(const std::string& path) {
        auto page = Page();
        eng::Transform* t = page ? Extension::ExtFindChild(page->resource.get(), path) : nullptr;
        EXPECT_TRUE(t) << "no " << path << " on the in-game page";
        return t ? t->gameObject() : nullptr;
    }
    static void Tap(const eng::GameObject* obj) {
        ASSERT_TRUE(obj);
        page_driver::TapScreen(page_driver::ScreenOf(obj));
    }
    // The screen point of a cube's centre.
    static eng::Vec2 ScreenOfCube(const DudiRuz3DUnit& cube) {
        const eng::Vec3 s = models().mainCamera->WorldToScreenPoint(cube.mCube->transform()->position());
        return {s.x, s.y};
    }
    // An unfinished cube (of `number`, or any when 0) that the model camera sees first at its own screen
    // point, in the open middle of the screen; null when there is none.
    static DudiRuz3DUnit* VisibleCube(int number = 0) {
        const float h = static_cast<float>(eng::Screen::height());
        for (auto& [k, c] : *models().cubeList) {
            if (c->mIsFinish || (number != 0 && c->mRightColorIndex != number)) continue;
            const eng::Vec2 s = ScreenOfCube(*c);
            if (s.y < 0.35f * h || s.y > 0.8f * h || s.x < 10.0f || s.x > static_cast<float>(eng::Screen::width()) - 10.0f)
                continue;
            const eng::Ray ray = models().mainCamera->ScreenPointToRay({s.x, s.y, 0.0f});
            const auto hit = eng::Physics::Raycast(ray, 200.0f, eng::LayerMask::GetMask({"mode"}));
            if (hit && hit->collider && hit->collider->gameObject() == c->mCube.get()) return c.get();
        }
        return nullptr;
    }
    // A drag of one finger over `frames` frames.
    static void Drag(eng::Vec2 from, eng::Vec2 to, int frames = 10) {
        eng::Input::touchDown(0, from);
        Frames(1);
        for (int i = 1; i <= frames; ++i) {
            eng::Input::touchMove(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            Frames(1);
        }
        eng::Input::touchUp(0, to);
        Frames(2);
    }
    // Paints every cube right through the painting itself.
    static void PaintAllRight() {
        std::vector<std::uint16_t> keys;
        for (auto& [k, c] : *models().cubeList)
            if (!c->mIsFinish) keys.push_back(k);
        for (std::uint16_t k : keys) {
            DudiRuz3DUnit* c = models().CubeAt(k);
            if (!c || c->mIsFinish) continue;
            models().curColorIndex = c->mRightColorIndex;
            models().ClickCube(k);
        }
    }
    static std::filesystem::path ModelFile(int id, const char* name) { return models().ModelFolder(id) / name; }
    static int NativeCalls(const std::string& method) {
        int n = 0;
        for (const eng::NativeCall& call : eng::NativeDevice::shared().callLog())
            if (call.method == method) ++n;
        return n;
    }

    testing_support::TempDir data;
};

}  // namespace model_game_test
