#pragma once
// A group setting for a UI subtree: alpha multiplies the drawn alpha of every graphic below (itself
// included), interactable false makes the selectables below non-interactable, blocksRaycasts false
// lets pointers pass through the graphics below. ignoreParentGroups stops the groups above from
// applying (alpha starts again from this group's alpha). A disabled group has no effect.
#include "engine/core/component.h"
#include "engine/ui/raycast_filter.h"

namespace eng {

class CanvasGroup : public Component, public ui::ICanvasRaycastFilter {
public:
    CanvasGroup();
    ~CanvasGroup() override;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    bool IsRaycastLocationValid(Vec2 screenPoint, Camera* eventCamera) const override;

    // Alpha of the groups above and at `object`, as drawing applies it.
    static float groupAlpha(const GameObject* object);
    // Whether the groups above and at `object` allow interaction.
    static bool groupsAllowInteraction(const GameObject* object);

    static void registerType();
};

}  // namespace eng
