/*
 * Translates the property names used by clip curves into enum values, and turns a normalised play
 * position into a time within the clip.
 */
#include "engine/anim/animation_clip.h"

#include <cmath>

namespace eng {

std::optional<AnimProperty> animPropertyFromName(const std::string& n) {
    struct Entry {
        const char* name;
        AnimProperty p;
    };
    // Names must match exactly, including case; an unlisted name yields an empty result, not a
    // default property.
    static const Entry table[] = {
        {"position.x", AnimProperty::PositionX},
        {"position.y", AnimProperty::PositionY},
        {"position.z", AnimProperty::PositionZ},
        {"anchoredPosition.x", AnimProperty::AnchoredX},
        {"anchoredPosition.y", AnimProperty::AnchoredY},
        {"sizeDelta.x", AnimProperty::SizeDeltaX},
        {"sizeDelta.y", AnimProperty::SizeDeltaY},
        {"scale", AnimProperty::Scale},
        {"scale.x", AnimProperty::ScaleX},
        {"scale.y", AnimProperty::ScaleY},
        {"scale.z", AnimProperty::ScaleZ},
        {"rotation.x", AnimProperty::RotationX},
        {"rotation.y", AnimProperty::RotationY},
        {"rotation.z", AnimProperty::RotationZ},
        {"alpha", AnimProperty::Alpha},
        {"canvasGroup.alpha", AnimProperty::CanvasGroupAlpha},
        {"color.r", AnimProperty::ColorR},
        {"color.g", AnimProperty::ColorG},
        {"color.b", AnimProperty::ColorB},
        {"color.a", AnimProperty::ColorA},
        {"fillAmount", AnimProperty::FillAmount},
        {"active", AnimProperty::Active},
    };
    for (const auto& e : table)
        if (n == e.name) return e.p;
    return std::nullopt;
}

float AnimationClip::timeAt(float n) const {
    // An empty clip or a NaN or infinite position gives the start, so no NaN reaches the curves.
    if (length <= 0.0f || !std::isfinite(n)) return 0.0f;
    if (loop) {
        // floor, unlike truncation, also wraps negative positions forwards: -0.25 in a clip of
        // length 2 gives 0.75, so time 1.5. A whole number such as 1 gives the start, not the end.
        float f = n - std::floor(n);
        return f * length;
    }
    return (n < 0.0f ? 0.0f : (n > 1.0f ? 1.0f : n)) * length;
}

}  // namespace eng
