#pragma once
// engine/physics: box colliders (box_collider.h) and ray casts over the colliders of the current world.
//
// A ray cast considers every enabled BoxCollider on an active object whose layer is in `layerMask` (bit n for
// layer n), hit from outside within maxDistance. Raycast gives the nearest hit (ties: scene order);
// RaycastAll gives every hit, nearest first. Both go through the ray-cast index (collider_index.h);
// RaycastAllUnindexed walks the scene and tests every collider, with the same results (the reference
// for tests and benchmarks).
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/box_collider.h"
#include "engine/render/ray.h"

namespace eng {

struct RaycastHit {
    BoxCollider* collider = nullptr;
    Vec3 point;
    Vec3 normal;
    float distance = 0;
};

class Physics {
public:
    static constexpr int DefaultRaycastLayers = -1;

    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = std::numeric_limits<float>::infinity(),
                                             int layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit> RaycastAll(const Ray& ray,
                                              float maxDistance = std::numeric_limits<float>::infinity(),
                                              int layerMask = DefaultRaycastLayers);
    static std::vector<RaycastHit> RaycastAllUnindexed(const Ray& ray,
                                                       float maxDistance = std::numeric_limits<float>::infinity(),
                                                       int layerMask = DefaultRaycastLayers);
};

// Registers BoxCollider with its fields. Calling it twice is harmless.
void registerPhysicsComponents();

}  // namespace eng
