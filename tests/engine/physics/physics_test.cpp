/*
 * Checks ray casts against box colliders: which box is hit, at what distance, with what point and
 * normal, and which boxes drop out through layers, activity or enabling. Scenes are built with
 * box() in the current World, which several tests reset first so that earlier boxes cannot get in
 * the ray's way. Physics::Raycast yields the nearest hit and RaycastAll the list sorted by
 * distance. Both are compared through ExpectSameAsWalk with RaycastAllUnindexed, the reference
 * answer, while a random scene is moved, edited and partly destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider_index.h"
#include "engine/physics/physics.h"

namespace {

using eng::Physics;
using eng::Ray;
using eng::Vec3;

// The position is local, so a parent's transform still applies on top of it. The tests rely on a
// box left at its default size and centre being a unit cube, with its front face 0.5 before pos.z.
eng::BoxCollider* box(const char* name, Vec3 pos, int layer = 0, eng::GameObject* parent = nullptr) {
    eng::GameObject* o = eng::World::current().createObject(name, parent);
    o->transform()->setLocalPosition(pos);
    o->setLayer(layer);
    return o->AddComponent<eng::BoxCollider>();
}

const Ray kForward{{0, 0, -10}, {0, 0, 1}};

// The far box is created before the near one, so creation order cannot pass for distance order.
// The third box spans x from 2.5 to 3.5 and stays off the ray, which leaves two hits, at 9.5 and
// 14.5.
TEST(Physics, RaycastHitsTheNearestBoxAndRaycastAllSortsByDistance) {
    box("far", {0, 0, 5});
    box("near", {0, 0, 0});
    box("aside", {3, 0, 0});
    const auto hit = Physics::Raycast(kForward, 200);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject()->name(), "near");
    EXPECT_FLOAT_EQ(hit->distance, 9.5f);
    EXPECT_EQ(hit->point, (Vec3{0, 0, -0.5f}));
    EXPECT_EQ(hit->normal, (Vec3{0, 0, -1}));
    const auto all = Physics::RaycastAll(kForward, 200);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].collider->gameObject()->name(), "far");
    EXPECT_FLOAT_EQ(all[1].distance, 14.5f);
    // The near face is 9.5 away, so a reach of 9.4 ends just short of it.
    EXPECT_FALSE(Physics::Raycast(kForward, 9.4f));
    // An unnormalised direction still measures world units.
    Ray slow = kForward;
    // The direction has length 0.25. Counting the distance in multiples of it would give 38
    // instead of 9.5.
    slow.direction = {0, 0, 0.25f};
    EXPECT_FLOAT_EQ(Physics::Raycast(slow, 200)->distance, 9.5f);
}

TEST(Physics, LayerMaskSelectsTheLayersConsidered) {
    eng::LayerMask::SetLayerName(9, "mode");
    const int mode = eng::LayerMask::NameToLayer("mode");
    ASSERT_EQ(mode, 9);
    // The box on layer 5 stands in front of the other, so a cast that ignored the mask would
    // return it instead of "cube".
    box("ui", {0, 0, 0}, 5);
    box("cube", {0, 0, 2}, mode);
    const auto hit = Physics::Raycast(kForward, 200, 1 << mode);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject()->name(), "cube");
    EXPECT_EQ(Physics::Raycast(kForward, 200, eng::LayerMask::GetMask({"mode"}))->collider, hit->collider);
    EXPECT_FALSE(Physics::Raycast(kForward, 200, 1 << 3));
    EXPECT_EQ(Physics::Raycast(kForward, 200)->collider->gameObject()->name(), "ui");
}

// Each case gives the expected entry distance from z = -10. With scale z = 4 the half depth is 2,
// so the ray enters after 8. With centre z = 1 and depth 3 the box spans -0.5 to 2.5, giving 9.5.
// In the last case, scale 2 stretches local x to the span 0 to 2, and the 90 degree turn lays that
// along -z, so the ray enters at z = -2, after 8 units.
TEST(Physics, BoxesFollowRotationScaleAndParents) {
    struct Case {
        const char* what;
        Vec3 euler, scale, center, size;
        float distance;
        float normalZ;  // the world normal's z where the ray enters (a corner for the turned box)
    };
    const Case cases[] = {
        {"plain", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, 9.5f, -1},
        {"turned45", {0, 45, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, 10.0f - std::sqrt(0.5f), -std::sqrt(0.5f)},
        {"scaled", {0, 0, 0}, {1, 1, 4}, {0, 0, 0}, {1, 1, 1}, 8.0f, -1},
        {"centreAndSize", {0, 0, 0}, {1, 1, 1}, {0, 0, 1}, {1, 1, 3}, 9.5f, -1},
        {"turnedScaledCentre", {0, 90, 0}, {2, 1, 1}, {0.5f, 0, 0}, {1, 1, 1}, 8.0f, -1},
    };
    for (const Case& c : cases) {
        // The cases share one ray, so a box left from the previous case could be hit first.
        eng::World::reset();
        eng::GameObject* parent = eng::World::current().createObject("root");
        parent->transform()->setPosition({0, 0, 0});
        eng::BoxCollider* b = box(c.what, {0, 0, 0}, 0, parent);
        b->transform()->setLocalEulerAngles(c.euler);
        b->transform()->setLocalScale(c.scale);
        b->setCenter(c.center);
        b->setSize(c.size);
        const auto hit = Physics::Raycast(kForward, 200);
        ASSERT_TRUE(hit) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.what;
        EXPECT_NEAR(hit->normal.z, c.normalZ, 1e-4f) << c.what;
        // Moving the parent moves the box.
        parent->transform()->setPosition({0, 0, 3});
        // The box itself is untouched here, so the extra 3 units can come only through the
        // parent's transform.
        EXPECT_NEAR(Physics::Raycast(kForward, 200)->distance, c.distance + 3.0f, 1e-4f) << c.what;
    }
}

// The box reaches from -1 to 1 on each axis. A height of 1.5 passes over it while 0.999 still hits
// just under the top face. A zero direction, a NaN origin and a negative reach must give no hit.
TEST(Physics, RaysFromInsideBehindOrPastBoxesMiss) {
    eng::BoxCollider* b = box("b", {0, 0, 0});
    b->setSize({2, 2, 2});
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100));      // starts inside
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 5}, {0, 0, 1}), 100));      // box behind
    EXPECT_FALSE(Physics::Raycast(Ray({0, 1.5f, -5}, {0, 0, 1}), 100));  // passes above
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0.999f, -5}, {0, 0, 1}), 100));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, -5}, {0, 0, 0}), 100));  // no direction
    EXPECT_FALSE(Physics::Raycast(Ray({NAN, 0, -5}, {0, 0, 1}), 100));
    EXPECT_FALSE(Physics::Raycast(kForward, -1));
}

// Both boxes in front of "c" are out of play in different ways: one has its collider disabled, the
// other its whole object inactive.
TEST(Physics, DisabledCollidersAndInactiveObjectsAreIgnored) {
    eng::BoxCollider* a = box("a", {0, 0, 0});
    eng::BoxCollider* b = box("b", {0, 0, 2});
    box("c", {0, 0, 4});
    a->setEnabled(false);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Physics::Raycast(kForward, 200)->collider->gameObject()->name(), "c");
}

// The index must give exactly what the walk over every collider gives: same colliders, same order,
// same distances, points and normals.
void ExpectSameAsWalk(const Ray& ray, float maxDistance, int mask) {
    // Results are compared without tolerance, so the index must arrive at the very same floats as
    // the walk. The size check comes first because the loop reads both lists with one subscript. A
    // failed ASSERT leaves just this helper, and the calling test goes on.
    const auto walk = Physics::RaycastAllUnindexed(ray, maxDistance, mask);
    const auto indexed = Physics::RaycastAll(ray, maxDistance, mask);
    ASSERT_EQ(indexed.size(), walk.size());
    for (size_t i = 0; i < walk.size(); ++i) {
        EXPECT_EQ(indexed[i].collider, walk[i].collider) << "hit " << i;
        EXPECT_EQ(indexed[i].distance, walk[i].distance);
        EXPECT_EQ(indexed[i].point, walk[i].point);
        EXPECT_EQ(indexed[i].normal, walk[i].normal);
    }
    const auto nearest = Physics::Raycast(ray, maxDistance, mask);
    // The single nearest cast must agree with the head of the sorted list, including when that
    // list is empty.
    ASSERT_EQ(nearest.has_value(), !walk.empty());
    if (nearest) {
        EXPECT_EQ(nearest->collider, walk.front().collider);
    }
}

TEST(Physics, IndexAgreesWithTheWalkOnRandomScenesAsTheyChange) {
    // A fixed seed repeats the generator's sequence from run to run, so a failure can be replayed.
    std::mt19937 rng(20261227);
    std::uniform_real_distribution<float> u(-1.0f, 1.0f);
    auto vec = [&](float s) { return Vec3{u(rng) * s, u(rng) * s, u(rng) * s}; };
    eng::World::reset();
    // Three groups: a turned, scaled parent; a nested one; world roots.
    eng::GameObject* turned = eng::World::current().createObject("turned");
    turned->transform()->setLocalRotation(eng::Quat::Euler({30, 40, 10}));
    turned->transform()->setLocalScale({1.5f, 0.7f, 1.0f});
    eng::GameObject* nested = eng::World::current().createObject("nested", turned);
    nested->transform()->setLocalPosition({2, 0, 1});
    std::vector<eng::BoxCollider*> boxes;
    eng::GameObject* parents[] = {turned, nested, nullptr};
    for (int i = 0; i < 300; ++i) {
        // The same i % 3 picks layer and parent, so at first each layer matches one group. Later
        // edits mix them.
        eng::BoxCollider* b = box("b", vec(6), i % 3, parents[i % 3]);
        b->transform()->setLocalRotation(eng::Quat::Euler(vec(180)));
        if (i % 7 == 0) b->setCenter(vec(0.5f));
        // The width stays between 0.1 and 0.9, so these boxes start with positive sizes.
        if (i % 5 == 0) b->setSize({0.5f + u(rng) * 0.4f, 1.2f, 0.8f});
        boxes.push_back(b);
    }
    // A grid of touching unit cubes: rays along the shared edges hit two boxes at one distance.
    eng::GameObject* grid = eng::World::current().createObject("grid");
    grid->transform()->setLocalPosition({20, 0, 0});
    for (int x = 0; x < 4; ++x)
        for (int y = 0; y < 4; ++y) box("g", {static_cast<float>(x), static_cast<float>(y), 0}, 0, grid);

    // Masks repeat every three rays and the short reach every four, so 60 rays cover each pairing
    // of mask and reach five times. The direction to - from is not normalised, and an infinite
    // reach must work as well.
    auto castMany = [&] {
        for (int r = 0; r < 60; ++r) {
            const Vec3 from = vec(12) + Vec3{0, 0, -15};
            const Vec3 to = vec(4);
            const int masks[] = {-1, 1 << 1, (1 << 0) | (1 << 2)};
            const float reach = r % 4 == 0 ? 14.0f : std::numeric_limits<float>::infinity();
            ExpectSameAsWalk(Ray(from, to - from), reach, masks[r % 3]);
        }
        // Cube faces lie at halves, so x = 20.5, y = 0.5 runs along the edge where neighbouring
        // cubes meet. Hits there tie at 4.5, which makes the order among equal distances part of
        // the comparison.
        for (float e : {0.5f, 1.5f})
            ExpectSameAsWalk(Ray({20 + e, e, -5}, {0, 0, 1}), 100, -1);
    };
    castMany();
    // Changes the index must follow: moves, parents turning, activity, enabling, layers, reparenting,
    // centre and size, destroying.
    for (int round = 0; round < 6; ++round) {
        for (int k = 0; k < 20; ++k) {
            // One box may be drawn more than once in a round, so edits can pile up on it or cancel
            // out.
            eng::BoxCollider* b = boxes[static_cast<size_t>(rng() % boxes.size())];
            switch (rng() % 8) {
                case 0: b->transform()->setLocalPosition(vec(6)); break;
                case 1: b->gameObject()->SetActive(!b->gameObject()->activeSelf()); break;
                case 2: b->setEnabled(!b->enabled()); break;
                case 3: b->gameObject()->setLayer(static_cast<int>(rng() % 3)); break;
                case 4: b->gameObject()->SetParent(parents[rng() % 3], rng() % 2 == 0); break;
                // The components run from -1.5 to 1.5, so negative sizes occur too, and index and
                // walk must treat them alike.
                case 5: b->setSize(vec(1.5f)); break;
                case 6: b->setCenter(vec(1)); break;
                default: b->transform()->setLocalScale({1 + u(rng) * 0.5f, 1, 1}); break;
            }
        }
        // Turning this parent also carries the nested group, whose activity flips from round to
        // round, so many boxes change without being edited themselves.
        turned->transform()->Rotate({5, 11, 0});
        nested->SetActive(round % 2 == 0);
        castMany();
    }
    // Destroyed boxes leave at once (the walk skips objects marked destroyed) and for good.
    eng::World::current().destroy(boxes[0]->gameObject());
    eng::World::current().destroy(turned);
    castMany();
    // The casts run before and after this frame, so the two paths must agree in both states.
    eng::World::current().frame(0.016f);
    castMany();
}

TEST(Physics, MovingAParentKeepsTheIndexWhileMovingABoxRebuildsIt) {
    eng::World::reset();
    eng::GameObject* root = eng::World::current().createObject("root");
    eng::BoxCollider* b = nullptr;
    // The boxes stand at x = 0, 2, ... 18 under one parent, and b ends up pointing to the last.
    for (int i = 0; i < 10; ++i) b = box("b", {static_cast<float>(i) * 2, 0, 0}, 0, root);
    ASSERT_TRUE(Physics::Raycast(kForward, 100));
    // Read after a first cast, so that building the index for the new boxes is not counted. The
    // checks below are relative to this value.
    const int built = eng::ColliderIndex::instance().rebuildCount();
    root->transform()->setLocalRotation(eng::Quat::Euler({0, 90, 0}));
    root->transform()->setLocalPosition({0, 0, 3});
    // The turned and moved row still has its first box at (0, 0, 3), which this ray along +x meets
    // after 29.5 units.
    ExpectSameAsWalk(Ray({-30, 0, 3}, {1, 0, 0}), 100, -1);
    EXPECT_EQ(eng::ColliderIndex::instance().rebuildCount(), built);
    b->transform()->setLocalPosition({0, 5, 0});
    ExpectSameAsWalk(Ray({-30, 0, 3}, {1, 0, 0}), 100, -1);
    // The helper casts through the index twice after the box moved, yet the count rises by one:
    // the second cast reuses the rebuilt index.
    EXPECT_EQ(eng::ColliderIndex::instance().rebuildCount(), built + 1);
}

TEST(Physics, BoxColliderIsRegisteredWithItsFields) {
    // Registration has to come before the lookup by name, and the null check before the field
    // lookups.
    eng::registerPhysicsComponents();
    const eng::ComponentType* t = eng::ComponentRegistry::find("BoxCollider");
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->field("center"), nullptr);
    EXPECT_NE(t->field("size"), nullptr);
}

}  // namespace
