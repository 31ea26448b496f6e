#pragma once
// A box collider: an oriented box given by a centre and size in the object's local space, so it follows
// the object's position, rotation and scale. Ray casts see it on its object's layer while it is enabled
// and its object active.
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/ray.h"

namespace eng {

class BoxCollider : public Component {
public:
    Vec3 center;
    Vec3 size = Vec3::one();

    // Distance along the ray (world units) to where it enters the box, with the world normal of the face
    // it enters through; empty when it misses, when the box is behind the origin, or when the origin is
    // inside the box (a ray does not hit a box it starts in).
    struct Entry {
        float distance;
        Vec3 normal;
    };
    std::optional<Entry> intersect(const Ray& ray) const;

    static void registerType();
};

}  // namespace eng
