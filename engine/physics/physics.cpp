/*
 * Answers ray casts by two routes that share the same input check. The indexed calls take
 * unordered hits from ColliderIndex and order them here, by distance and then by scene order; the
 * unindexed call walks the world from its roots and gets scene order from the walk itself. A ray
 * that fails the check gives an empty result before either route is tried.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider_index.h"

namespace eng {
namespace {

void collect(const GameObject& o, const Ray& ray, float maxDistance, int mask, std::vector<RaycastHit>& out) {
    // An inactive or destroyed object ends its whole branch, while a layer outside the mask skips
    // just this object's own boxes and still visits its children.
    if (o.destroyed() || !o.activeInHierarchy()) return;
    if (mask & (1 << (o.layer() & 31)))
        for (const auto& c : o.components()) {
            auto* box = componentCast<BoxCollider>(c.get());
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
    // An infinite maxDistance passes, but NaN and negative values do not; a zero direction is
    // refused because no distance can be measured along it.
    return std::isfinite(o.x) && std::isfinite(o.y) && std::isfinite(o.z) && std::isfinite(d.x) && std::isfinite(d.y) &&
           std::isfinite(d.z) && d.sqrMagnitude() > 0.0f && !std::isnan(maxDistance) && maxDistance >= 0.0f;
}

}  // namespace

namespace {

// Scene order of a collider: the sibling places from the root down, then its place among the object's
// components, so that ties in distance come out as a walk of the scene would give them.
std::vector<int> sceneKey(const BoxCollider* box) {
    std::vector<int> key;
    const GameObject* o = box->gameObject();
    for (const GameObject* a = o; a; a = a->parent()) key.push_back(a->siblingIndex());
    std::reverse(key.begin(), key.end());
    // The -1 puts an object's own boxes before those of its children: {0, -1, 3} sorts ahead of
    // {0, 2, -1, 0}.
    key.push_back(-1);
    int place = 0;
    for (const auto& c : o->components()) {
        if (c.get() == box) break;
        ++place;
    }
    key.push_back(place);
    return key;
}

void sortHits(std::vector<RaycastHit>& hits) {
    std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
        if (a.distance != b.distance) return a.distance < b.distance;
        if (a.collider == b.collider) return false;
        // Keys are built only for ties in distance, since each one walks up the parents and
        // through the components.
        return sceneKey(a.collider) < sceneKey(b.collider);
    });
}

}  // namespace

std::vector<RaycastHit> Physics::RaycastAllUnindexed(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    if (!usable(ray, maxDistance)) return hits;
    // Distances are in world units along a unit direction, whatever the caller put in the ray.
    const Ray unit(ray.origin, ray.direction);
    for (const auto& root : World::current().roots())
        collect(*root, unit, maxDistance, layerMask, hits);
    // collect appends hits in scene order, so a stable sort by distance is enough to keep ties in
    // that order.
    std::stable_sort(hits.begin(), hits.end(),
                     [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    return hits;
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask) {
    std::vector<RaycastHit> hits;
    if (!usable(ray, maxDistance)) return hits;
    ColliderIndex::instance().cast(Ray(ray.origin, ray.direction), maxDistance, layerMask, false, hits);
    sortHits(hits);
    return hits;
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask) {
    if (!usable(ray, maxDistance)) return std::nullopt;
    std::vector<RaycastHit> hits;
    ColliderIndex::instance().cast(Ray(ray.origin, ray.direction), maxDistance, layerMask, true, hits);
    if (hits.empty()) return std::nullopt;
    auto best = std::min_element(hits.begin(), hits.end(),
                                 [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    const float d = best->distance;
    // Hits at 2, 5 and 2 leave the two at 2, and scene order picks between them; the farther one
    // never needs a key.
    std::vector<RaycastHit> nearest;
    for (const RaycastHit& h : hits)
        if (h.distance == d) nearest.push_back(h);
    sortHits(nearest);
    return nearest.front();
}

void registerPhysicsComponents() {
    BoxCollider::registerType();
}

}  // namespace eng
