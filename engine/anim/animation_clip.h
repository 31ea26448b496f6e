#pragma once
// An animation clip: curves that key properties of the animated object or of objects below it.
//
// A curve names an object by slash path from the animator's object ("" is that object itself,
// inactive objects included) and one property:
//   position.x|y|z          local position (for UI objects the anchored position follows)
//   anchoredPosition.x|y    a RectTransform's anchored position
//   sizeDelta.x|y           a RectTransform's size delta
//   scale                   uniform local scale (x, y and z);  scale.x|y|z one axis
//   rotation.x|y|z          one local Euler angle, degrees
//   alpha                   the object's CanvasGroup alpha, else its Graphic's colour alpha, else its
//                           SpriteRenderer's colour alpha
//   canvasGroup.alpha       the CanvasGroup's alpha
//   color.r|g|b|a           the Graphic's (else the SpriteRenderer's) colour channel
//   fillAmount              an Image's fill amount
//   active                  the object's active flag (on at values of 0.5 and above)
// A clip's time runs from 0 to `length`; a looping clip repeats, others hold their end.
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animation_curve.h"

namespace eng {

enum class AnimProperty {
    PositionX,
    PositionY,
    PositionZ,
    AnchoredX,
    AnchoredY,
    SizeDeltaX,
    SizeDeltaY,
    Scale,
    ScaleX,
    ScaleY,
    ScaleZ,
    RotationX,
    RotationY,
    RotationZ,
    Alpha,
    CanvasGroupAlpha,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    FillAmount,
    Active,
};

std::optional<AnimProperty> animPropertyFromName(const std::string& name);

struct ClipCurve {
    std::string path;
    std::string propertyName;
    AnimProperty property = AnimProperty::PositionX;
    AnimationCurve curve;
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;
    bool loop = false;
    std::vector<ClipCurve> curves;

    // Clip time for a normalised time: looping clips wrap, others clamp to 0..length.
    float timeAt(float normalizedTime) const;
};

}  // namespace eng
