#pragma once
// The ray-cast index: every awake box collider, grouped by the object its object hangs under (its
// parent, or the world for roots), each group a bounding-volume tree of the boxes in the parent's
// space. A ray goes into each group's space once, so moving or turning a parent (a model being
// rotated) keeps the trees; any change of a listed box's own transform, parent, centre or size moves
// Transform::spatialEpoch() on and the trees are rebuilt at the next ray cast. Activity, layer and
// enabled flags are read at cast time, so they never make the index stale.
//
// Colliders on objects with a transform of another kind (UI rectangles) are tested one by one.
#include <cstdint>
#include <optional>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/ray.h"

namespace eng {

class BoxCollider;
class GameObject;
class Transform;
struct RaycastHit;

class ColliderIndex {
public:
    static ColliderIndex& instance();

    // Listing, by BoxCollider: `t` is the transform it watches (null: leave the transform alone).
    void add(BoxCollider* box, Transform* t);
    void remove(BoxCollider* box, Transform* t);

    // Every hit of a unit ray within maxDistance on the mask, in no particular order. With `nearest`,
    // boxes that cannot be nearer than a hit already found are skipped (the nearest hits are all kept).
    void cast(const Ray& unitRay, float maxDistance, int layerMask, bool nearest, std::vector<RaycastHit>& out);

    // The trees were rebuilt this many times (tests, benchmarks).
    int rebuildCount() const { return rebuilds_; }

private:
    struct Item {
        BoxCollider* box;
        Vec3 lo, hi;
    };
    struct Node {
        Vec3 lo, hi;
        int left = -1, right = -1;  // children, or -1 for a leaf
        int start = 0, count = 0;   // a leaf's items
    };
    struct Group {
        GameObject* parent = nullptr;  // null: world roots
        std::vector<Item> items;
        std::vector<Node> nodes;
    };

    void rebuild();
    static int build(Group& g, int start, int count);
    void castGroup(const Group& g, const Ray& unitRay, float maxDistance, int layerMask, float* bound,
                   std::vector<RaycastHit>& out) const;

    std::unordered_set<BoxCollider*> boxes_;
    std::vector<Group> groups_;
    std::vector<BoxCollider*> loose_;
    std::uint64_t builtEpoch_ = 0;
    bool built_ = false;
    int rebuilds_ = 0;
};

}  // namespace eng
