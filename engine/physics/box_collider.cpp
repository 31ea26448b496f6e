/*
 * Keeps a box listed in the ray-cast index between Awake and OnDestroy, and works out where a ray
 * enters it. The listed_ flag pairs the two calls, and the destructor drops a listing that is
 * still open. intersect takes the ray into local space, clips it against the three pairs of faces
 * and turns the entry face's normal back to world space.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/physics/collider_index.h"

namespace eng {

BoxCollider::~BoxCollider() {
    // The transform may be gone by now: only the listing is dropped.
    if (listed_) ColliderIndex::instance().remove(this, nullptr);
}

void BoxCollider::Awake() {
    if (listed_) return;
    listed_ = true;
    ColliderIndex::instance().add(this, transform());
}

void BoxCollider::OnDestroy() {
    if (!listed_) return;
    listed_ = false;
    ColliderIndex::instance().remove(this, transform());
}

void BoxCollider::setCenter(Vec3 c) {
    center_ = c;
    // An unlisted box needs no epoch change here, because add moves the epoch on when the box is
    // listed.
    if (listed_) Transform::touchSpatialEpoch();
}

void BoxCollider::setSize(Vec3 s) {
    size_ = s;
    if (listed_) Transform::touchSpatialEpoch();
}

std::optional<BoxCollider::Entry> BoxCollider::intersect(const Ray& ray) const {
    const Transform* t = transform();
    if (!t) return std::nullopt;
    const Mat4 toWorld = t->localToWorldMatrix();
    const Mat4 toLocal = toWorld.inverse();
    // An affine map keeps the ray parameter, so t along the local ray is the world distance.
    const Vec3 o = toLocal.MultiplyPoint3x4(ray.origin);
    // The direction must not be renormalized: at scale 2 a unit direction becomes 0.5 long, so a
    // face 5 local units away is still reached at 10.
    const Vec3 d = toLocal.MultiplyVector(ray.direction);
    const Vec3 half = Vec3{std::fabs(size_.x), std::fabs(size_.y), std::fabs(size_.z)} * 0.5f;
    const Vec3 lo = center_ - half, hi = center_ + half;
    float tNear = -std::numeric_limits<float>::infinity(), tFar = std::numeric_limits<float>::infinity();
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        const float oi = o[i], di = d[i], l = lo[i], h = hi[i];
        if (di == 0.0f) {
            if (oi < l || oi > h) return std::nullopt;
            continue;
        }
        // With faces at -0.5 and 0.5, origin 5 and direction -1, t0 is 5.5 and t1 is 4.5; the swap
        // makes 4.5 the entry, through the high face.
        float t0 = (l - oi) / di, t1 = (h - oi) / di;
        float s = -1.0f;  // entering through the low face
        if (t0 > t1) {
            std::swap(t0, t1);
            s = 1.0f;
        }
        if (t0 > tNear) {
            tNear = t0;
            axis = i;
            sign = s;
        }
        tFar = std::min(tFar, t1);
        if (tNear > tFar) return std::nullopt;
    }
    // A negative tNear means the box is behind or the origin is inside it; an entry at exactly 0
    // still counts as a hit.
    if (axis < 0 || !(tNear >= 0.0f) || !std::isfinite(tNear)) return std::nullopt;
    Vec3 n;
    if (axis == 0)
        n = {sign, 0, 0};
    else if (axis == 1)
        n = {0, sign, 0};
    else
        n = {0, 0, sign};
    // Normals go back to world space through the inverse transpose.
    const Vec3 wn{toLocal.at(0, 0) * n.x + toLocal.at(1, 0) * n.y + toLocal.at(2, 0) * n.z,
                  toLocal.at(0, 1) * n.x + toLocal.at(1, 1) * n.y + toLocal.at(2, 1) * n.z,
                  toLocal.at(0, 2) * n.x + toLocal.at(1, 2) * n.y + toLocal.at(2, 2) * n.z};
    return Entry{tNear, wn.normalized()};
}

void BoxCollider::registerType() {
    ComponentRegistry::add<BoxCollider>("BoxCollider")
        .property("center", &BoxCollider::center, &BoxCollider::setCenter)
        .property("size", &BoxCollider::size, &BoxCollider::setSize);
}

}  // namespace eng
