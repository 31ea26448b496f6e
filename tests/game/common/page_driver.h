#pragma once
// What the tests of whole roads share: the engine booted on a small 9:16 screen (cheap software frames),
// frames of 1/60 s, taps at the centre of UI objects through the event system, and whether a visible
// page is still entering or leaving.
#include <filesystem>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/rect_transform.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/GameBoot.h"

namespace page_driver {

inline void BootSmallScreen() {
    eng::EngineOptions options;
    options.contentDir = std::filesystem::path(DUDIRUZ_BUNDLE_DIR).parent_path();
    options.screenWidth = 270;
    options.screenHeight = 480;
    eng::bootEngine(options);
    RegisterGameComponents();
    LoadGameFonts();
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

}  // namespace page_driver
