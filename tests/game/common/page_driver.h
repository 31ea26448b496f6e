#pragma once
// What the tests of whole roads share: a fresh run on a fixed clock, the engine booted on a small 9:16
// screen (cheap software frames), the game booted from the main scene up to the home page, frames of
// 1/60 s, taps at the centre of UI objects through the event system, and whether a visible page is still
// entering or leaving.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <string>

#include "engine/assets/prefab_document.h"
#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/rect_transform.h"
#include "game/colouring/BoardComponents.h"
#include "game/colouring/InGameComponents.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/CoroutineHelper.h"
#include "game/frame/GameBoot.h"
#include "game/frame/Global.h"
#include "game/frame/TimeTaskManager.h"
#include "game/home/ThreadLoadManager.h"
#include "game/model3d/ThreadLoad3DManager.h"
#include "game/state/PlayerData.h"

namespace page_driver {

// No input held, saves in `dataRoot`, 14 March 2026 10:00 UTC, and the simulated phone as it comes.
inline void FreshRun(const std::filesystem::path& dataRoot) {
    eng::Input::reset();
    eng::DataFolders::setRoot(dataRoot);
    eng::Clock::setTimeZone(eng::TimeZone::fixed(0));
    eng::Clock::setFixed(*eng::DateTime::fromParts(2026, 3, 14, 10, 0, 0, 0, eng::DateTimeKind::Utc));
    eng::NativeDevice::resetShared();
}

inline void BootSmallScreen() {
    eng::EngineOptions options;
    options.contentDir = std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path();
    options.screenWidth = 270;
    options.screenHeight = 480;
    eng::bootEngine(options);
    RegisterGameComponents();
    LoadGameFonts();
}

// The small screen with a banner of a phone's share of it, and the board's and in-game page's components.
inline void BootPlayScreen() {
    eng::NativeDeviceProfile profile = eng::NativeDevice::shared().profile();
    profile.bannerHeightPx = 38;
    eng::NativeDevice::shared().setProfile(profile);
    BootSmallScreen();
    RegisterBoardComponents();
    RegisterInGameComponents();
}

inline void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) eng::World::current().frame(dt);
}

inline eng::Vec2 ScreenOf(const eng::GameObject* obj) {
    auto* rt = obj ? dynamic_cast<const eng::RectTransform*>(obj->transform()) : nullptr;
    if (!rt) return {};
    eng::Vec3 corners[4];
    rt->GetWorldCorners(corners);
    return {(corners[0].x + corners[2].x) / 2.0f, (corners[0].y + corners[2].y) / 2.0f};
}

// One frame down, one frame up.
inline void TapScreen(eng::Vec2 screen) {
    eng::Input::touchDown(0, screen);
    Frames(1);
    eng::Input::touchUp(0, screen);
    Frames(1);
}

inline bool AnyPageMoving() {
    for (const auto& [name, page] : ABUIManagerDepend::m_Instance()->InstanceList) {
        (void)name;
        if (!page->resource || !page->resource->activeSelf()) continue;
        if (page->state == UIBase::UIState::Enter || page->state == UIBase::UIState::Exit ||
            page->state == UIBase::UIState::Destroy || page->state == UIBase::UIState::DontDestroy)
            return true;
    }
    return false;
}

// Frames of dt until the condition holds; false after `limit` seconds.
template <class Pred>
bool Until(Pred pred, float limit = 10.0f, float dt = 1.0f / 60.0f) {
    for (float t = 0.0f; t < limit; t += dt) {
        if (pred()) return true;
        Frames(1, dt);
    }
    return pred();
}

// Frames until no visible page is entering or leaving.
inline void Settle() {
    Frames(1);
    EXPECT_TRUE(Until([] { return !AnyPageMoving(); }, 5.0f)) << "a page kept moving";
}

// What a first run offers once, set aside so that a test meets only the pages it is about: the first
// game's help counts as seen, the game as rated and this run's calendar as offered. The tests of those
// prompts set their own flag back.
inline void SetFirstRunPromptsAside() {
    PlayerData& player = *PlayerData::m_Instance();
    player.IsTutorial(true);
    player.IsShowRate = true;
    player.isShowCalendar = true;
}

// The main scene loaded and run until the home page stands, then the first-run prompts set aside.
inline void BootGame() {
    auto roots = eng::PrefabDocument::loadSceneFile(
        (std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path() / "scenes" / "main.scene.json").string());
    ASSERT_FALSE(roots.empty());
    ASSERT_TRUE(Until([] { return Global::HaveEnterGame && ABUIManagerDepend::m_Instance()->CheckIsActive("UGUI_Home"); },
                      30.0f))
        << "the home page never came";
    Settle();
    SetFirstRunPromptsAside();
}

// Frames until the home's thumbnails and model pictures are all made, then a second more.
inline bool LoadersDone() {
    const bool done = Until([] {
        return ThreadLoadManager::m_Instance()->GetCurLoadQueueCount() == 0 &&
               ThreadLoad3DManager::m_Instance()->GetCurLoadQueueCount() == 0;
    }, 30.0f);
    Frames(60);
    return done;
}

// What the run holds in its long-lived lists: scene objects, components, routines, delayed calls, timer
// tasks and events. A visit to a picture or a model made again must leave these as the first visit did.
inline std::map<std::string, std::size_t> Leftovers() {
    const auto objects = [](const auto& self, const eng::GameObject& o) -> std::size_t {
        std::size_t n = 1;
        for (const auto& c : o.children()) n += self(self, *c);
        return n;
    };
    eng::World& world = eng::World::current();
    std::size_t objectCount = 0;
    for (const auto& r : world.roots()) objectCount += objects(objects, *r);
    Global* g = Global::m_Instance();
    std::size_t keyed = 0;
    for (const char* key : {"propVideo", "checkBanner", "switchIn", "switchOut", "finish", "resume"})
        if (const NormalEventContainer* list = g->NE_Map_Container.Find(key)) keyed += list->Count();
    return {{"objects", objectCount},
            {"components", world.componentCount()},
            {"routines", world.routines().count()},
            {"delayed calls", CoroutineHelper::Instance()->PendingCount()},
            {"timer tasks", TimeTaskManager::m_Instance()->TaskCount()},
            {"events", g->NE_Container->Count()},
            {"keyed events", keyed}};
}

// Visits twice more after a first visit and expects the lists as the first left them, but for the
// app-tracking check that each home entry queues and that waits for the rest of the run.
template <class Visit>
void ExpectRepeatedVisitsLeaveNothingMore(Visit visit) {
    visit();
    if (::testing::Test::HasFatalFailure()) return;
    const auto first = Leftovers();
    for (int round = 0; round < 2; ++round) visit();
    auto after = Leftovers();
    after["events"] -= 2;
    EXPECT_EQ(after, first);
}

}  // namespace page_driver
