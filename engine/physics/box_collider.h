#pragma once
// A box collider: an oriented box given by a centre and size in the object's local space, so it follows
// the object's position, rotation and scale. Ray casts see it on its object's layer while it is enabled
// and its object active.
//
// Once awake it is listed in the ray-cast index (physics.h) and watches its transform there; changes of
// its centre or size go through the setters so that the index sees them.
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/ray.h"

namespace eng {

class BoxCollider : public Component {
public:
    ~BoxCollider() override;

    Vec3 center() const { return center_; }
    void setCenter(Vec3 c);
    Vec3 size() const { return size_; }
    void setSize(Vec3 s);

    // Distance along the ray (world units) to where it enters the box, with the world normal of the face
    // it enters through; empty when it misses, when the box is behind the origin, or when the origin is
    // inside the box (a ray does not hit a box it starts in).
    struct Entry {
        float distance;
        Vec3 normal;
    };
    std::optional<Entry> intersect(const Ray& ray) const;

    void Awake() override;
    void OnDestroy() override;

    static void registerType();

private:
    Vec3 center_;
    Vec3 size_ = Vec3::one();
    bool listed_ = false;
};

}  // namespace eng
