/*
 * Checks that rectangles, canvas scale and world matrices follow from anchors, pivots, sizes and
 * parents. The RectLayout tests place one child in a parent of known size and read its world
 * corners straight after the setters, without running a frame. The canvas tests change the screen
 * size and scaler fields and read the resulting scale factor in the same way. The last test builds
 * a deep chain of transforms and compares each world matrix with a product computed separately,
 * bit for bit.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"
#include "ui_fixture.h"

namespace {

using eng::RectTransform;
using eng::Vec2;

// Inputs for the child and the corners they must give. The size is the span between the anchors
// plus sizeDelta; the pivot lies at its own fraction of that span, moved by anchoredPosition.
struct LayoutCase {
    const char* label;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Vec2 bottomLeft, topRight;
};
// GoogleTest finds this by argument lookup, so it must stay in the namespace of LayoutCase. It
// makes a failing case print its label instead of the bytes of the struct.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.label;
}

// Parent: a 1000 x 500 rectangle with its lower-left corner at the world origin.
class RectLayout : public ::testing::TestWithParam<LayoutCase> {
protected:
    void SetUp() override {
        eng::World::reset();
        parent = eng::World::current().createObject("parent");
        auto* prt = parent->AddComponent<RectTransform>();
        // With the pivot in the corner, the parent's local origin is its lower-left corner, so
        // expected values are plain offsets from 0 and a scale on the parent leaves that corner in
        // place.
        prt->setPivot({0, 0});
        prt->setSizeDelta({1000, 500});
        child = eng::World::current().createObject("child", parent)->AddComponent<RectTransform>();
    }
    eng::GameObject* parent = nullptr;
    RectTransform* child = nullptr;
};

TEST_P(RectLayout, WorldCornersFollowAnchorsPivotAndSize) {
    const LayoutCase& c = GetParam();
    child->setAnchorMin(c.anchorMin);
    child->setAnchorMax(c.anchorMax);
    child->setPivot(c.pivot);
    child->setAnchoredPosition(c.anchoredPosition);
    child->setSizeDelta(c.sizeDelta);
    uitest::expectCorners(child, c.bottomLeft, c.topRight, c.label);
    // The rectangle in the object's own space starts at -pivot x size.
    Vec2 size = c.topRight - c.bottomLeft;
    // Nothing in the chain is scaled or turned here, so the size taken from world corners equals
    // the local one. For "centred", x is -0.5 * 100 = -50.
    EXPECT_NEAR(child->rect().x, -c.pivot.x * size.x, 1e-3f) << c.label;
    EXPECT_NEAR(child->rect().height, size.y, 1e-3f) << c.label;
}

// In "stretched inset" the width is 1000 - 20 = 980 around a pivot at 500 + 5 = 505, giving 15 to
// 995. In "row stretch, pivot top" the pivot is on the top edge at y = 250, so a height of 80
// reaches down to 170. In "stretched pivot off centre" the anchors span 200 to 600, and the height
// is 500 - 100 = 400 from the bottom.
INSTANTIATE_TEST_SUITE_P(
    Cases, RectLayout,
    ::testing::Values(
        LayoutCase{"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {450, 225}, {550, 275}},
        LayoutCase{"stretched", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0}, {1000, 500}},
        LayoutCase{"stretched inset", {0, 0}, {1, 1}, {0.5f, 0.5f}, {5, 0}, {-20, -10}, {15, 5}, {995, 495}},
        LayoutCase{"top-left", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {10, 430}, {110, 480}},
        LayoutCase{"bottom-right", {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {200, 100}, {790, 10}, {990, 110}},
        LayoutCase{
            "row stretch, pivot top", {0, 0.5f}, {1, 0.5f}, {0.5f, 1}, {0, 0}, {-100, 80}, {50, 170}, {950, 250}},
        LayoutCase{"pivot at corner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {100, 100}, {500, 250}, {600, 350}},
        LayoutCase{
            "stretched pivot off centre", {0.2f, 0}, {0.6f, 1}, {0, 0}, {0, 0}, {0, -100}, {200, 0}, {600, 400}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) {
        // Test names may hold only letters, digits and underscores, and must differ within the
        // suite. "top-left" becomes "top_left"; labels that differ only in the replaced characters
        // would clash.
        std::string name = info.param.label;
        for (auto& ch : name)
            if (ch == ' ' || ch == '-' || ch == ',') ch = '_';
        return name;
    });

// This uses the parameterised fixture through TEST_F, so there is no parameter and GetParam() must
// not be called.
TEST_F(RectLayout, OffsetsMoveOneCornerAndLayoutIsCurrentOnRead) {
    child->setAnchorMin({0, 0});
    child->setAnchorMax({1, 1});
    child->setSizeDelta({0, 0});
    // Moving the lower-left corner must leave the upper-right one at (1000, 500), so position and
    // size both have to change.
    child->setOffsetMin({10, 20});
    uitest::expectCorners(child, {10, 20}, {1000, 500}, "offsetMin");
    child->setOffsetMax({-30, -40});
    uitest::expectCorners(child, {10, 20}, {970, 460}, "offsetMax");
    EXPECT_EQ(child->offsetMin(), Vec2(10, 20));
    EXPECT_EQ(child->offsetMax(), Vec2(-30, -40));

    // A change of the parent shows at once in the child.
    parent->transform()->setLocalPosition({100, 0, 0});
    // The cast holds because adding the RectTransform in SetUp made it the object's transform. The
    // child's left edge becomes 100 + 10 = 110 and its right edge 100 + 2000 - 30 = 2070.
    static_cast<RectTransform*>(parent->transform())->setSizeDelta({2000, 500});
    uitest::expectCorners(child, {110, 20}, {2070, 460}, "after parent change");

    // Local position round trip through the anchors.
    child->setLocalPosition({7, 9, 3});
    EXPECT_NEAR(child->localPosition().x, 7, 1e-4f);
    EXPECT_NEAR(child->localPosition().y, 9, 1e-4f);
    EXPECT_FLOAT_EQ(child->anchoredPosition3D().z, 3);
}

TEST_F(RectLayout, ScaleRotationAndEdgeInsets) {
    // The inset is measured inwards from the named edge: the top is at 500 - 10 = 490 and the
    // bottom 100 below it. Each call settles one axis, so the two together fix the whole
    // rectangle.
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 10, 100);
    child->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Left, 20, 200);
    uitest::expectCorners(child, {20, 390}, {220, 490}, "inset");
    parent->transform()->setLocalScale({2, 2, 1});
    uitest::expectCorners(child, {40, 780}, {440, 980}, "scaled parent");
    parent->transform()->setLocalScale({1, 1, 1});
    // A quarter turn about the child's pivot (its centre).
    child->setLocalEulerAngles({0, 0, 90});
    eng::Vec3 c[4];
    child->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, 170, 1e-3f);  // bottom-left corner went to the right
    EXPECT_NEAR(c[0].y, 340, 1e-3f);
}

TEST(RectTransformCopy, ReplacingAPlainTransformKeepsThePlace) {
    eng::World::reset();
    auto* go = eng::World::current().createObject("o");
    go->transform()->setLocalPosition({3, 4, 5});
    go->transform()->setLocalScale({2, 2, 2});
    // The new component takes over as the object's transform, so pointers fetched with transform()
    // before this call should not be used after it.
    auto* rt = go->AddComponent<RectTransform>();
    EXPECT_EQ(go->transform(), rt);
    EXPECT_EQ(rt->localPosition(), eng::Vec3(3, 4, 5));
    EXPECT_EQ(rt->localScale(), eng::Vec3(2, 2, 2));
}

class CanvasScaling : public uitest::UiFixture {};

TEST_F(CanvasScaling, RootCanvasFollowsTheScreenAndTheScaler) {
    auto* rt = static_cast<RectTransform*>(canvasObject->transform());
    uitest::expectCorners(rt, {0, 0}, {1080, 1920}, "reference screen");
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);

    // Half the reference: everything keeps its layout units and shrinks by half on screen.
    eng::Screen::setSize(540, 960);
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    EXPECT_EQ(rt->rect().size(), Vec2(1080, 1920));
    uitest::expectCorners(rt, {0, 0}, {540, 960}, "half screen");
    auto* corner = box("corner", nullptr, {0, 0, 10, 10})->GetComponent<RectTransform>();
    // Both anchors meet in the canvas's top right corner, and the pivot is the box's own corner.
    // Its 10 units become 5 pixels at scale 0.5, hence 535 to 540.
    corner->setAnchorMin({1, 1});
    corner->setAnchorMax({1, 1});
    corner->setPivot({1, 1});
    corner->setAnchoredPosition({0, 0});
    uitest::expectCorners(corner, {535, 955}, {540, 960}, "corner child");

    // Wider than the reference, matching height: the height decides.
    eng::Screen::setSize(2160, 1920);
    auto* scaler = canvasObject->GetComponent<eng::CanvasScaler>();
    // The screen is 2 times the reference width and 1 times its height. A match of 1 takes the
    // height ratio and 0 the width ratio; Expand below takes the smaller of the two and Shrink the
    // larger.
    scaler->matchWidthOrHeight = 1.0f;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    scaler->matchWidthOrHeight = 0.0f;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
    scaler->screenMatchMode = eng::CanvasScaler::ScreenMatchMode::Expand;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 1.0f);
    scaler->screenMatchMode = eng::CanvasScaler::ScreenMatchMode::Shrink;
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2.0f);
}

}  // namespace

namespace {

// The product localMatrix() * ... up the chain, each level reading its parents' rectangles on its own.
eng::Mat4 productUpTheChain(const eng::Transform* t) {
    eng::Mat4 m = t->localMatrix();
    // Each parent is multiplied on from the left, so a point passes through the child's matrix
    // first and the root's last.
    for (const eng::Transform* p = t->parent(); p; p = p->parent())
        m = p->localMatrix() * m;
    return m;
}

void expectSameBits(const eng::Mat4& a, const eng::Mat4& b, const std::string& label) {
    // Comparing bytes is stricter than comparing floats: 0.0f and -0.0f are equal as numbers but
    // differ here.
    EXPECT_EQ(std::memcmp(a.m, b.m, sizeof(a.m)), 0) << label;
}

}  // namespace

class WorldMatrix : public uitest::UiFixture {};

// The world matrix reads each rectangle of the chain once, from the root canvas down; its bits must be
// those of the level-by-level product, through plain transforms, scaled and turned levels and a chain
// deeper than the one kept on the stack.
TEST_F(WorldMatrix, HasTheBitsOfTheLocalMatricesUpTheChain) {
    // Uneven sizes, angles and scales make rounding matter, so a product formed in another order
    // would be likely to differ in its last bits.
    eng::Screen::setSize(540, 977);
    auto* panel = box("panel", nullptr, {13.3f, 7.1f, 700.7f, 901.9f})->GetComponent<RectTransform>();
    panel->setLocalEulerAngles({0, 0, 7.5f});
    panel->setLocalScale({0.9f, 1.1f, 1});
    // A transform without a rectangle in mid-chain means the RectTransform below it has no parent
    // rectangle to anchor to.
    auto* plain = eng::World::current().createObject("plain", panel->gameObject());
    plain->transform()->setLocalPosition({3.7f, -2.2f, 0});
    auto* under = eng::World::current().createObject("under", plain)->AddComponent<RectTransform>();
    under->setSizeDelta({310.3f, 170.9f});
    eng::GameObject* parent = under->gameObject();
    std::vector<RectTransform*> levels;
    for (int i = 0; i < 40; ++i) {
        auto* rt = eng::World::current().createObject("level", parent)->AddComponent<RectTransform>();
        rt->setAnchorMin({0.1f, 0.05f});
        rt->setAnchorMax({0.93f, 0.97f});
        rt->setPivot({0.3f, 0.7f});
        rt->setAnchoredPosition({1.3f * static_cast<float>(i % 3), -0.7f});
        rt->setSizeDelta({-1.9f, 2.3f});
        // Turns levels 3, 10, 17, 24, 31 and 38, so rotations lie between long runs of unturned
        // levels.
        if (i % 7 == 3) rt->setLocalEulerAngles({0, 0, -3.25f});
        levels.push_back(rt);
        parent = rt->gameObject();
    }
    // Samples the canvas, both sides of the plain transform, and shallow, deep and last levels, so
    // a mismatch points to the part of the chain where it begins.
    const eng::Transform* checked[] = {canvasObject->transform(), panel, plain->transform(), under,
                                       levels[5],                 levels[30], levels.back()};
    for (const eng::Transform* t : checked) {
        const std::string label = t->gameObject()->path();
        expectSameBits(t->localToWorldMatrix(), productUpTheChain(t), label);
    }
    // The position must also agree exactly with the route through the parent, not just within a
    // tolerance.
    EXPECT_EQ(levels.back()->position(), levels.back()->parent()->TransformPoint(levels.back()->localPosition()));
}
