#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/layers.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"

namespace {

using eng::Physics;
using eng::Ray;
using eng::Vec3;

eng::BoxCollider* box(const char* name, Vec3 pos, int layer = 0, eng::GameObject* parent = nullptr) {
    eng::GameObject* o = eng::World::current().createObject(name, parent);
    o->transform()->setLocalPosition(pos);
    o->setLayer(layer);
    return o->AddComponent<eng::BoxCollider>();
}

const Ray kForward{{0, 0, -10}, {0, 0, 1}};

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
    EXPECT_FALSE(Physics::Raycast(kForward, 9.4f));
    // An unnormalised direction still measures world units.
    Ray slow = kForward;
    slow.direction = {0, 0, 0.25f};
    EXPECT_FLOAT_EQ(Physics::Raycast(slow, 200)->distance, 9.5f);
}

TEST(Physics, LayerMaskSelectsTheLayersConsidered) {
    eng::LayerMask::SetLayerName(9, "mode");
    const int mode = eng::LayerMask::NameToLayer("mode");
    ASSERT_EQ(mode, 9);
    box("ui", {0, 0, 0}, 5);
    box("cube", {0, 0, 2}, mode);
    const auto hit = Physics::Raycast(kForward, 200, 1 << mode);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->gameObject()->name(), "cube");
    EXPECT_EQ(Physics::Raycast(kForward, 200, eng::LayerMask::GetMask({"mode"}))->collider, hit->collider);
    EXPECT_FALSE(Physics::Raycast(kForward, 200, 1 << 3));
    EXPECT_EQ(Physics::Raycast(kForward, 200)->collider->gameObject()->name(), "ui");
}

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
        eng::World::reset();
        eng::GameObject* parent = eng::World::current().createObject("root");
        parent->transform()->setPosition({0, 0, 0});
        eng::BoxCollider* b = box(c.what, {0, 0, 0}, 0, parent);
        b->transform()->setLocalEulerAngles(c.euler);
        b->transform()->setLocalScale(c.scale);
        b->center = c.center;
        b->size = c.size;
        const auto hit = Physics::Raycast(kForward, 200);
        ASSERT_TRUE(hit) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, 1e-4f) << c.what;
        EXPECT_NEAR(hit->normal.z, c.normalZ, 1e-4f) << c.what;
        // Moving the parent moves the box.
        parent->transform()->setPosition({0, 0, 3});
        EXPECT_NEAR(Physics::Raycast(kForward, 200)->distance, c.distance + 3.0f, 1e-4f) << c.what;
    }
}

TEST(Physics, RaysFromInsideBehindOrPastBoxesMiss) {
    eng::BoxCollider* b = box("b", {0, 0, 0});
    b->size = {2, 2, 2};
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 100));      // starts inside
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 5}, {0, 0, 1}), 100));      // box behind
    EXPECT_FALSE(Physics::Raycast(Ray({0, 1.5f, -5}, {0, 0, 1}), 100));  // passes above
    EXPECT_TRUE(Physics::Raycast(Ray({0, 0.999f, -5}, {0, 0, 1}), 100));
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, -5}, {0, 0, 0}), 100));  // no direction
    EXPECT_FALSE(Physics::Raycast(Ray({NAN, 0, -5}, {0, 0, 1}), 100));
    EXPECT_FALSE(Physics::Raycast(kForward, -1));
}

TEST(Physics, DisabledCollidersAndInactiveObjectsAreIgnored) {
    eng::BoxCollider* a = box("a", {0, 0, 0});
    eng::BoxCollider* b = box("b", {0, 0, 2});
    box("c", {0, 0, 4});
    a->setEnabled(false);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Physics::Raycast(kForward, 200)->collider->gameObject()->name(), "c");
}

TEST(Physics, BoxColliderIsRegisteredWithItsFields) {
    eng::registerPhysicsComponents();
    const eng::ComponentType* t = eng::ComponentRegistry::find("BoxCollider");
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->field("center"), nullptr);
    EXPECT_NE(t->field("size"), nullptr);
}

}  // namespace
