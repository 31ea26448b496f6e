/*
 * Walks from an object up through its parents to combine the canvas groups on the way, giving
 * drawing an alpha and selectables a yes or no. Both walks skip disabled groups and end after an
 * object whose group ignores its parents. Raycasts don't use the walks: a group answers them as a
 * filter, for itself alone.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"
#include "engine/core/redraw.h"
#include "engine/core/registry.h"

namespace eng {

namespace {

// Leaves out interactable and blocksRaycasts, since neither enters groupAlpha.
uint64_t canvasGroupLook(const Component& c) {
    const auto& g = static_cast<const CanvasGroup&>(c);
    return Redraw::look(g.alpha, g.ignoreParentGroups);
}

}  // namespace

CanvasGroup::CanvasGroup() {
    Redraw::watch(this, canvasGroupLook);
}

CanvasGroup::~CanvasGroup() {
    Redraw::unwatch(this);
}

bool CanvasGroup::IsRaycastLocationValid(Vec2, Camera*) const {
    return blocksRaycasts;
}

// Groups of 0.5 on a parent and 0.5 on its child give 0.25, or 0.5 when the child's ignores its
// parents.
float CanvasGroup::groupAlpha(const GameObject* object) {
    float a = 1.0f;
    for (const GameObject* o = object; o; o = o->parent()) {
        bool stop = false;
        for (CanvasGroup* g : o->GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            a *= g->alpha;
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    return a;
}

bool CanvasGroup::groupsAllowInteraction(const GameObject* object) {
    for (const GameObject* o = object; o; o = o->parent()) {
        bool stop = false, allow = true;
        o->forEachComponent<CanvasGroup>([&](CanvasGroup* g) {
            if (!g->enabled() || !allow) return;
            if (!g->interactable) allow = false;
            if (g->ignoreParentGroups) stop = true;
        });
        // Tested before stop, so a blocking group wins even when it ignores its parents.
        if (!allow) return false;
        if (stop) break;
    }
    return true;
}

void CanvasGroup::registerType() {
    ComponentRegistry::add<CanvasGroup>("CanvasGroup")
        .field("alpha", &CanvasGroup::alpha)
        .field("interactable", &CanvasGroup::interactable)
        .field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

}  // namespace eng
