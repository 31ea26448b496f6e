/*
 * Scales the UI drag threshold with the screen's density when the component starts; without a
 * current event system nothing changes.
 */
#include "game/colouring/DragThresholdUtil.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "engine/ui/event_system.h"

int DragThresholdUtil::ThresholdFor(int threshold, float dpi) {
    const float scaled = dpi * static_cast<float>(threshold) / 160.0f;
    // With a threshold of 10, 480 dpi gives 480 x 10 / 160 = 30, while 0 or non-finite dpi keeps
    // 10.
    if (!std::isfinite(scaled) || scaled <= static_cast<float>(threshold)) return threshold;
    return std::max(threshold, static_cast<int>(std::min(scaled, 100000.0f)));
}

void DragThresholdUtil::Start() {
    eng::ui::EventSystem* es = eng::ui::EventSystem::current();
    if (!es) return;
    es->pixelDragThreshold = ThresholdFor(es->pixelDragThreshold, eng::Screen::dpi());
    eng::Log::info("Have Fixed Drag Hold Value:" + std::to_string(es->pixelDragThreshold));
}
