/*
 * Narrows a ray down to the few boxes worth an exact test. add and remove keep the set of listed
 * boxes and move the spatial epoch on; cast compares that epoch with the one of the last build and
 * calls rebuild when they differ. rebuild sorts the boxes into one tree per parent plus a loose
 * list, and castGroup walks each tree in its parent's space. Candidates from both end in test,
 * which checks flags and layer and runs the box's own intersect.
 */
#include "engine/physics/collider_index.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics.h"

namespace eng {
namespace {

constexpr int kLeafSize = 4;

Vec3 lower(const Vec3& a, const Vec3& b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vec3 upper(const Vec3& a, const Vec3& b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }

// The boxes' bounds are made in another order of operations than the exact test: they are widened by
// this share of their size and place so that rounding never drops a box the exact test would hit.
float slack(const Vec3& lo, const Vec3& hi) {
    const float m = std::max({std::fabs(lo.x), std::fabs(lo.y), std::fabs(lo.z), std::fabs(hi.x), std::fabs(hi.y),
                              std::fabs(hi.z)});
    // Bounds reaching out to 10 are widened by 1e-4 * 11 = 0.0011; the added 1 keeps a margin for
    // boxes near the origin.
    return 1e-4f * (1.0f + m);
}

// Entry and exit parameters of a ray on an axis-aligned box; false when it misses.
bool slab(const Vec3& o, const Vec3& d, const Vec3& lo, const Vec3& hi, float& t0, float& t1) {
    t0 = -std::numeric_limits<float>::infinity();
    t1 = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this pair of faces would divide by zero: it misses when it starts
        // outside them, else the other axes decide.
        if (d[i] == 0.0f) {
            if (o[i] < lo[i] || o[i] > hi[i]) return false;
            continue;
        }
        float a = (lo[i] - o[i]) / d[i], b = (hi[i] - o[i]) / d[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (!(t0 <= t1)) return false;
    }
    return true;
}

bool reachable(const GameObject* o, int layerMask) {
    if (!o->inWorld() || !o->activeInHierarchy() || !(layerMask & (1 << (o->layer() & 31)))) return false;
    // A destroyed ancestor rules the box out, as it does in the unindexed walk.
    for (const GameObject* a = o; a; a = a->parent())
        if (a->destroyed()) return false;
    return true;
}

void test(BoxCollider* box, const Ray& ray, float maxDistance, int layerMask, std::vector<RaycastHit>& out) {
    if (box->destroyed() || !box->enabled()) return;
    const GameObject* o = box->gameObject();
    if (!o || !reachable(o, layerMask)) return;
    const auto e = box->intersect(ray);
    if (!e || e->distance > maxDistance) return;
    out.push_back({box, ray.GetPoint(e->distance), e->normal, e->distance});
}

}  // namespace

ColliderIndex& ColliderIndex::instance() {
    static ColliderIndex index;
    return index;
}

void ColliderIndex::add(BoxCollider* box, Transform* t) {
    // A box already listed stops here, so its transform's watcher count rises once per listing and
    // matches the single decrement in remove.
    if (!boxes_.insert(box).second) return;
    if (t) ++t->spatialWatchers;
    Transform::touchSpatialEpoch();
}

void ColliderIndex::remove(BoxCollider* box, Transform* t) {
    if (!boxes_.erase(box)) return;
    if (t && t->spatialWatchers > 0) --t->spatialWatchers;
    Transform::touchSpatialEpoch();
    // Nothing may point at a freed collider, even before the next rebuild.
    for (Group& g : groups_)
        for (Item& it : g.items)
            if (it.box == box) it.box = nullptr;
    // A group's slot is emptied rather than erased because leaves refer to items by position;
    // loose_ has no such ranges and can shrink.
    loose_.erase(std::remove(loose_.begin(), loose_.end(), box), loose_.end());
}

// Needs a count of at least 1, since it reads the item at start. Reorders the items within its
// range and returns the new node's position; the outermost call's node is 0, where castGroup
// starts.
int ColliderIndex::build(Group& g, int start, int count) {
    Node node;
    node.lo = g.items[static_cast<size_t>(start)].lo;
    node.hi = g.items[static_cast<size_t>(start)].hi;
    Vec3 clo = (node.lo + node.hi) * 0.5f, chi = clo;
    for (int i = start; i < start + count; ++i) {
        const Item& it = g.items[static_cast<size_t>(i)];
        node.lo = lower(node.lo, it.lo);
        node.hi = upper(node.hi, it.hi);
        const Vec3 c = (it.lo + it.hi) * 0.5f;
        clo = lower(clo, c);
        chi = upper(chi, c);
    }
    // Kept as a position, not a reference: the recursive calls push more nodes and may move the
    // vector's storage.
    const int at = static_cast<int>(g.nodes.size());
    g.nodes.push_back(node);
    if (count <= kLeafSize) {
        g.nodes[static_cast<size_t>(at)].start = start;
        g.nodes[static_cast<size_t>(at)].count = count;
        return at;
    }
    const Vec3 ext = chi - clo;
    const int axis = ext.x >= ext.y && ext.x >= ext.z ? 0 : (ext.y >= ext.z ? 1 : 2);
    // Splitting by count leaves both halves non-empty even when all centres coincide, so the
    // recursion ends: 5 items give leaves of 2 and 3.
    const int half = count / 2;
    auto first = g.items.begin() + start;
    std::nth_element(first, first + half, first + count, [axis](const Item& a, const Item& b) {
        return a.lo[axis] + a.hi[axis] < b.lo[axis] + b.hi[axis];
    });
    const int left = build(g, start, half);
    const int right = build(g, start + half, count - half);
    g.nodes[static_cast<size_t>(at)].left = left;
    g.nodes[static_cast<size_t>(at)].right = right;
    return at;
}

void ColliderIndex::rebuild() {
    groups_.clear();
    loose_.clear();
    std::vector<std::pair<GameObject*, BoxCollider*>> byParent;
    byParent.reserve(boxes_.size());
    for (BoxCollider* box : boxes_) {
        GameObject* o = box->gameObject();
        Transform* t = o ? o->transform() : nullptr;
        // The exact type is compared, so an object whose transform is of a class derived from
        // Transform also goes to loose_.
        if (!t || typeid(*t) != typeid(Transform))
            loose_.push_back(box);
        else
            byParent.emplace_back(o->parent(), box);
    }
    // Brings the boxes of one parent together so that the loop below can cut them into groups in
    // one pass; std::less gives unrelated pointers a consistent order.
    std::sort(byParent.begin(), byParent.end(),
              [](const auto& a, const auto& b) { return std::less<GameObject*>()(a.first, b.first); });
    for (size_t i = 0; i < byParent.size();) {
        Group g;
        g.parent = byParent[i].first;
        for (; i < byParent.size() && byParent[i].first == g.parent; ++i) {
            BoxCollider* box = byParent[i].second;
            // The box's corners in the parent's space.
            const Mat4 m = box->transform()->localMatrix();
            const Vec3 s = box->size();
            const Vec3 h{std::fabs(s.x) * 0.5f, std::fabs(s.y) * 0.5f, std::fabs(s.z) * 0.5f};
            const Vec3 c = box->center();
            Vec3 lo, hi;
            // The low three bits of k choose the signs: k = 5 gives the corner at +x, -y, +z.
            for (int k = 0; k < 8; ++k) {
                const Vec3 corner{c.x + (k & 1 ? h.x : -h.x), c.y + (k & 2 ? h.y : -h.y), c.z + (k & 4 ? h.z : -h.z)};
                const Vec3 p = m.MultiplyPoint3x4(corner);
                lo = k ? lower(lo, p) : p;
                hi = k ? upper(hi, p) : p;
            }
            const float e = slack(lo, hi);
            g.items.push_back({box, lo - Vec3{e, e, e}, hi + Vec3{e, e, e}});
        }
        build(g, 0, static_cast<int>(g.items.size()));
        groups_.push_back(std::move(g));
    }
    builtEpoch_ = Transform::spatialEpoch();
    built_ = true;
    ++rebuilds_;
}

void ColliderIndex::castGroup(const Group& g, const Ray& unitRay, float maxDistance, int layerMask, float* bound,
                              std::vector<RaycastHit>& out) const {
    if (g.nodes.empty()) return;
    // The ray in the parent's space keeps its parameter: t there is the world distance.
    Vec3 o = unitRay.origin, d = unitRay.direction;
    if (g.parent) {
        if (g.parent->destroyed()) return;
        const Mat4 toLocal = g.parent->transform()->localToWorldMatrix().inverse();
        o = toLocal.MultiplyPoint3x4(o);
        d = toLocal.MultiplyVector(d);
    }
    // Worked out afresh at each use because *bound shrinks as hits are found. The margin keeps
    // boxes tied with the best hit: a bound of 10 becomes 10.0011.
    auto limit = [&] {
        const float b = bound ? std::min(*bound, maxDistance) : maxDistance;
        return b + 1e-4f * (1.0f + std::fabs(b));
    };
    static thread_local std::vector<int> stack;
    stack.clear();
    stack.push_back(0);
    while (!stack.empty()) {
        const Node& n = g.nodes[static_cast<size_t>(stack.back())];
        stack.pop_back();
        float t0 = 0, t1 = 0;
        // With t1 below 0 the bounds lie wholly behind the origin; a negative t0 alone is no
        // reason to skip, since the origin may be inside them.
        if (!slab(o, d, n.lo, n.hi, t0, t1) || t1 < 0.0f || t0 > limit()) continue;
        if (n.left < 0) {
            for (int i = n.start; i < n.start + n.count; ++i) {
                const Item& it = g.items[static_cast<size_t>(i)];
                if (!it.box) continue;
                if (!slab(o, d, it.lo, it.hi, t0, t1) || t1 < 0.0f || t0 > limit()) continue;
                const size_t before = out.size();
                test(it.box, unitRay, maxDistance, layerMask, out);
                // The bound is shared by all groups of one cast, so a hit here also prunes the
                // groups that come later.
                if (bound && out.size() > before) *bound = std::min(*bound, out.back().distance);
            }
            continue;
        }
        stack.push_back(n.right);
        stack.push_back(n.left);
    }
}

void ColliderIndex::cast(const Ray& unitRay, float maxDistance, int layerMask, bool nearest,
                         std::vector<RaycastHit>& out) {
    if (!built_ || builtEpoch_ != Transform::spatialEpoch()) rebuild();
    float best = std::numeric_limits<float>::infinity();
    for (const Group& g : groups_)
        castGroup(g, unitRay, maxDistance, layerMask, nearest ? &best : nullptr, out);
    // Loose boxes are tested against maxDistance alone, so even with nearest the output can hold
    // farther hits, and the caller has to pick the smallest distance.
    for (BoxCollider* box : loose_)
        test(box, unitRay, maxDistance, layerMask, out);
}

}  // namespace eng
