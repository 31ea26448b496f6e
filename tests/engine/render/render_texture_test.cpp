#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/render/render_texture.h"

namespace {

using eng::Color32;
using eng::RenderTexture;

TEST(RenderTexturePool, AGivenBackTargetComesBackClearedAtItsSize) {
    auto a = RenderTexture::GetTemporary(64, 32, 24);
    ASSERT_TRUE(a);
    a->frameBuffer().clear({9, 8, 7, 255});
    a->frameBuffer().depth()[5] = 0.25f;
    RenderTexture::ReleaseTemporary(a);
    RenderTexture::ReleaseTemporary(a);  // twice is harmless
    EXPECT_EQ(RenderTexture::pooledCount(), 1);

    // Another size or no depth buffer: a new target of that kind.
    auto other = RenderTexture::GetTemporary(32, 64, 24);
    auto flat = RenderTexture::GetTemporary(64, 32, 0);
    ASSERT_TRUE(other && flat);
    EXPECT_NE(other, a);
    EXPECT_NE(flat, a);
    EXPECT_EQ(other->width(), 32);
    EXPECT_EQ(other->height(), 64);
    EXPECT_FALSE(flat->frameBuffer().hasDepth());

    // The same kind: the pooled target, its pixels cleared.
    auto again = RenderTexture::GetTemporary(64, 32, 24);
    EXPECT_EQ(again, a);
    EXPECT_EQ(RenderTexture::pooledCount(), 0);
    ASSERT_EQ(again->frameBuffer().width(), 64);
    ASSERT_EQ(again->frameBuffer().height(), 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(again->frameBuffer().pixel(x, y), (Color32{0, 0, 0, 0})) << x << "," << y;
    EXPECT_EQ(again->frameBuffer().depth()[5], 1.0f);
}

TEST(RenderTexturePool, HoldsAFewTargetsAndFreesTheRest) {
    std::vector<std::shared_ptr<RenderTexture>> held;
    for (int i = 0; i < RenderTexture::kPoolSize + 3; ++i) held.push_back(RenderTexture::GetTemporary(8 + i, 8, 0));
    for (auto& rt : held) RenderTexture::ReleaseTemporary(rt);
    EXPECT_EQ(RenderTexture::pooledCount(), RenderTexture::kPoolSize);
    // A target made by Create is not pooled: giving it back frees its pixels.
    auto own = RenderTexture::Create(16, 16, 0);
    RenderTexture::ReleaseTemporary(own);
    EXPECT_TRUE(own->frameBuffer().empty());
    EXPECT_EQ(RenderTexture::pooledCount(), RenderTexture::kPoolSize);
}

}  // namespace
