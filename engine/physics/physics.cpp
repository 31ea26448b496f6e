#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace eng {
namespace {

void collect(const GameObject& o, const Ray& ray, float maxDistance, int mask, std::vector<RaycastHit>& out) {
    if (o.destroyed() || !o.activeInHierarchy()) return;
    if (mask & (1 << (o.layer() & 31)))
        for (const auto& c : o.components()) {
            auto* box = dynamic_cast<BoxCollider*>(c.get());
            if (!box || box->destroyed() || !box->enabled()) continue;
            const auto e = box->intersect(ray);
            if (!e || e->distance > maxDistance) continue;
            out.push_back({box, ray.GetPoint(e->distance), e->normal, e->distance});
        }
    for (const auto& ch : o.children())
        collect(*ch, ray, maxDistance, mask, out);
}

bool usable(const Ray& ray, float maxDistance) {
    const Vec3 o = ray.origin, d = ray.direction;
    return std::isfinite(o.x) && std::isfinite(o.y) && std::isfinite(o.z) && std::isfinite(d.x) && std::isfinite(d.y) &&
           std::isfinite(d.z) && d.sqrMagnitude() > 0.0f && !std::isnan(maxDistance) && maxDistance >= 0.0f;
}

}  // namespace

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    if (!usable(ray, maxDistance)) return hits;
    // Distances are in world units along a unit direction, whatever the caller put in the ray.
    const Ray unit(ray.origin, ray.direction);
    for (const auto& root : World::current().roots())
        collect(*root, unit, maxDistance, layerMask, hits);
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, layerMask);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

void registerPhysicsComponents() {
    BoxCollider::registerType();
}

}  // namespace eng
