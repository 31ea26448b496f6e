/*
 * Checks that a camera maps between world, viewport and screen space consistently in both
 * directions, for orthographic and perspective views, upright and turned. The parameterised
 * fixture sets the screen size first, and each test then places cameras in the current world and
 * compares mapped points with positions worked out by hand from the view size and aspect. In all
 * of these points z is the distance ahead of the camera, and screen y grows upwards. Two plain
 * tests at the end cover the exact form of the orthographic matrix and a camera that draws to a
 * texture.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"

namespace {

using eng::Vec3;

struct ScreenSize {
    int width, height;
    // GoogleTest finds this by argument-dependent lookup and uses it to show the parameter as
    // 1080x1920 instead of raw bytes.
    friend void PrintTo(const ScreenSize& s, std::ostream* os) { *os << s.width << "x" << s.height; }
};

class CameraMapping : public testing::TestWithParam<ScreenSize> {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no mapping is checked against
    // a wrong screen size.
    void SetUp() override { ASSERT_TRUE(eng::Screen::setSize(GetParam().width, GetParam().height)); }
    eng::Camera* camera(Vec3 pos, Vec3 euler) {
        eng::GameObject* o = eng::World::current().createObject("cam");
        o->transform()->setPosition(pos);
        o->transform()->setEulerAngles(euler);
        return o->AddComponent<eng::Camera>();
    }
    float w() const { return static_cast<float>(GetParam().width); }
    float h() const { return static_cast<float>(GetParam().height); }
};

void expectNear(Vec3 a, Vec3 b, float tol) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
    EXPECT_NEAR(a.z, b.z, tol);
}

TEST_P(CameraMapping, OrthographicSizeIsHalfTheHeightAndScreenPointsRoundTrip) {
    eng::Camera* cam = camera({1, 2, -10}, {0, 0, 0});
    cam->orthographic = true;
    cam->orthographicSize = 5;
    // The size covers half the height, so the half width follows from the aspect: on 1080x1920 it
    // is 5 * 1080 / 1920 = 2.8125.
    const float halfW = 5.0f * w() / h();
    expectNear(cam->WorldToScreenPoint({1, 2, 0}), {w() / 2, h() / 2, 10}, 1e-3f);
    // The top left corner: y is 2 + 5 = 7, and z is 3 - (-10) = 13 ahead of the camera.
    expectNear(cam->WorldToScreenPoint({1 - halfW, 7, 3}), {0, h(), 13}, 1e-2f);
    expectNear(cam->WorldToViewportPoint({1 + halfW, -3, 0}), {1, 0, 10}, 1e-5f);
    expectNear(cam->ScreenToWorldPoint({0, 0, 10}), {1 - halfW, -3, 0}, 1e-4f);
    // Viewport x 0.5 is the middle and y 1 the top edge; a distance of 4 from z -10 lands at -6.
    expectNear(cam->ViewportToWorldPoint({0.5f, 1, 4}), {1, 7, -6}, 1e-5f);
    const Vec3 screen{w() * 0.3f, h() * 0.8f, 7};
    expectNear(cam->WorldToScreenPoint(cam->ScreenToWorldPoint(screen)), screen, 1e-2f);
    const eng::Ray ray = cam->ScreenPointToRay({w() / 2, h() / 2, 0});
    expectNear(ray.direction, {0, 0, 1}, 1e-6f);
    // A ray starts on the near plane, not at the camera's own position.
    expectNear(ray.origin, {1, 2, -10 + cam->nearClipPlane}, 1e-5f);
}

TEST_P(CameraMapping, PerspectiveFieldOfViewIsVerticalAndRaysGoThroughThePoint) {
    eng::Camera* cam = camera({0, 0, -10}, {0, 0, 0});
    cam->fieldOfView = 60;
    const float t = std::tan(30.0f * eng::Mathf::Deg2Rad);
    // At distance 10 the top edge of the view is 10 * tan(30 degrees) up, the right edge that times the aspect.
    expectNear(cam->WorldToScreenPoint({0, 10 * t, 0}), {w() / 2, h(), 10}, 0.05f);
    expectNear(cam->WorldToScreenPoint({10 * t * w() / h(), 0, 0}), {w(), h() / 2, 10}, 0.05f);
    // At twice the distance the visible extents double, and the world z is -10 + 20 = 10.
    expectNear(cam->ScreenToWorldPoint({w(), h(), 20}), {20 * t * w() / h(), 20 * t, 10}, 1e-3f);
    const eng::Ray ray = cam->ViewportPointToRay({1, 1, 0});
    const Vec3 far = cam->ViewportToWorldPoint({1, 1, 50});
    // The far point is compared from the ray's own origin, so the check does not depend on where
    // along the line the ray starts.
    expectNear(ray.direction, (far - ray.origin).normalized(), 1e-5f);
}

TEST_P(CameraMapping, TurnedCamerasMapThroughTheirRotation) {
    eng::Camera* persp = camera({3, -2, 5}, {-22.748f, 42.686f, -19.628f});
    persp->fieldOfView = 45;
    eng::Camera* ortho = camera({-4, 1, 2}, {30, 200, 10});
    ortho->orthographic = true;
    ortho->orthographicSize = 3;
    for (eng::Camera* cam : {persp, ortho}) {
        const Vec3 ahead = cam->transform()->position() + cam->transform()->forward() * 12.0f;
        expectNear(cam->WorldToScreenPoint(ahead), {w() / 2, h() / 2, 12}, 0.05f);
        const Vec3 up = ahead + cam->transform()->up() * 0.5f;
        // A step along the camera's own up or right must raise screen y or x, which a mirrored
        // axis would fail even though the centre point still matched.
        EXPECT_GT(cam->WorldToScreenPoint(up).y, h() / 2);
        const Vec3 right = ahead + cam->transform()->right() * 0.5f;
        EXPECT_GT(cam->WorldToScreenPoint(right).x, w() / 2);
        for (Vec3 s : {Vec3{0, 0, 3}, Vec3{w(), h() * 0.25f, 40}, Vec3{w() * 0.6f, h(), 1}}) {
            const Vec3 world = cam->ScreenToWorldPoint(s);
            expectNear(cam->WorldToScreenPoint(world), s, 0.05f);
            // The ray through a screen point passes through its world point.
            const eng::Ray ray = cam->ScreenPointToRay(s);
            const Vec3 toPoint = world - ray.origin;
            // Parallel vectors have a zero cross product; normalising first keeps the tolerance
            // the same for points 1 and 40 away.
            expectNear(Vec3::Cross(ray.direction, toPoint.normalized()), {0, 0, 0}, 1e-3f);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ratios, CameraMapping,
                         testing::Values(ScreenSize{1080, 1920}, ScreenSize{1920, 1080}, ScreenSize{1440, 3200},
                                         ScreenSize{768, 1024}, ScreenSize{100, 100}),
                         [](const auto& info) {
                             // Instance names may hold only letters, digits and underscores and
                             // must be unique, so a size may be listed only once.
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST(Camera, OrthographicClipSpaceIsExactlyAffine) {
    // Orthographic sprites and immediate-mode quads take the 2D paths only when w is exactly 1.
    eng::GameObject* o = eng::World::current().createObject("cam");
    auto* cam = o->AddComponent<eng::Camera>();
    cam->orthographic = true;
    for (Vec3 pos : {Vec3{0.37f, -12.9f, -10}, Vec3{1234.5f, 0.001f, 3}, Vec3{-7, 41, 0.1f}})
        for (Vec3 euler : {Vec3{0, 0, 0}, Vec3{0, 0, 33}, Vec3{17, 250, 3}}) {
            o->transform()->setPosition(pos);
            o->transform()->setEulerAngles(euler);
            // Row 3 of the matrix gives clip w, so it has to be exactly 0, 0, 0, 1 for w to be 1
            // at every point. The comparisons are exact because a rounding error left by the
            // rotations or large offsets would already break that.
            const eng::Mat4 vp = cam->viewProjectionMatrix();
            EXPECT_EQ(vp.at(3, 0), 0.0f);
            EXPECT_EQ(vp.at(3, 1), 0.0f);
            EXPECT_EQ(vp.at(3, 2), 0.0f);
            EXPECT_EQ(vp.at(3, 3), 1.0f);
        }
}

TEST(Camera, TargetTextureSetsTheScreenSpace) {
    // A portrait screen, so that the expected aspect of 2 can come only from the 512x256 target.
    eng::Screen::setSize(1080, 1920);
    eng::GameObject* o = eng::World::current().createObject("cam");
    auto* cam = o->AddComponent<eng::Camera>();
    cam->orthographic = true;
    cam->setTargetTexture(eng::RenderTexture::Create(512, 256));
    EXPECT_EQ(cam->pixelWidth(), 512);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    EXPECT_NEAR(cam->WorldToScreenPoint({0, 0, 1}).x, 256.0f, 1e-3f);
    // In x the rect spans -1 to 2 and is cut to 0 to 1, the full 512 pixels. In y it starts at
    // 0.25 * 256 = 64 and is 0.5 * 256 = 128 high.
    cam->rect = {-1, 0.25f, 3, 0.5f};  // clamped to the target
    EXPECT_EQ(cam->pixelRect(), (eng::Rect{0, 64, 512, 128}));
}

}  // namespace
