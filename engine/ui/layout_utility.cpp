/*
 * Resolves one layout size from the enabled components of an object that report one. The public
 * functions choose the getter for the axis, and property() settles competing values by priority.
 */
#include "engine/ui/layout_utility.h"

#include <algorithm>
#include <functional>

#include "engine/core/game_object.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"

namespace eng {
namespace {

float property(const RectTransform* rect, float fallback, const std::function<float(const ILayoutElement&)>& get) {
    if (!rect || !rect->gameObject()) return fallback;
    float value = fallback;
    int bestPriority = -1 << 30;
    bool any = false;
    for (const auto& c : rect->gameObject()->components()) {
        if (c->destroyed() || !c->enabled()) continue;
        auto* e = componentCast<ILayoutElement>(c.get());
        if (!e) continue;
        float v = get(*e);
        // Negative means no opinion, but 0 is an opinion and can win.
        if (v < 0.0f) continue;
        int p = e->layoutPriority();
        // Priority beats size: a preferred width of 64 at priority 0 loses to 40 at priority 1, in
        // whichever order the components come. The flag lets the first opinion in whatever its
        // priority.
        if (!any || p > bestPriority) {
            value = v;
            bestPriority = p;
            any = true;
        } else if (p == bestPriority) {
            value = std::max(value, v);
        }
    }
    return value;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform* r, int axis) {
    return axis == 0 ? property(r, 0.0f, [](const ILayoutElement& e) { return e.minWidth(); })
                     : property(r, 0.0f, [](const ILayoutElement& e) { return e.minHeight(); });
}

float LayoutUtility::GetPreferredSize(const RectTransform* r, int axis) {
    float pref = axis == 0 ? property(r, 0.0f, [](const ILayoutElement& e) { return e.preferredWidth(); })
                           : property(r, 0.0f, [](const ILayoutElement& e) { return e.preferredHeight(); });
    // A preferred size of 40 with a minimum of 50 yields 50.
    return std::max(pref, GetMinSize(r, axis));
}

float LayoutUtility::GetFlexibleSize(const RectTransform* r, int axis) {
    // With no opinion at all the answer is the fallback 0, not the -1 that components report.
    return axis == 0 ? property(r, 0.0f, [](const ILayoutElement& e) { return e.flexibleWidth(); })
                     : property(r, 0.0f, [](const ILayoutElement& e) { return e.flexibleHeight(); });
}

}  // namespace eng
