/*
 * Feeds bytes made in memory to the asset loaders and checks the textures, sprites and materials
 * that come back. The load helper picks a loader by file ending and stands in for a bundle with a
 * map of sibling files, which atlas and material documents use to reach their pictures. Two tests
 * cover the decode memo, which works through the lifetime of a LoaderMemo object: it keeps decodes
 * while one exists and nothing afterwards. The last test checks that the render components are
 * registered by name and that Instantiate copies their settings.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/assets/asset_loaders.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "support/log_capture.h"

namespace {

std::vector<uint8_t> bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}

// Only the corner pixel is set, as a mark to look for after decoding; the rest stay as Create
// leaves them.
std::vector<uint8_t> pngOf(int w, int h) {
    auto t = eng::Texture2D::Create(w, h);
    t->SetPixel32(0, 0, {9, 8, 7, 255});
    return t->EncodeToPNG();
}

// An ending without a loader gives an empty list, the same as a loader that refuses its bytes.
std::vector<eng::LoadedAsset> load(const std::string& file, const std::vector<uint8_t>& bytes,
                                   const std::map<std::string, std::vector<uint8_t>>& bundle = {}) {
    std::string ending;
    const eng::AssetLoader* loader = eng::AssetLoaders::find(file, &ending);
    if (!loader) return {};
    // find reports the ending it matched, which may have several parts: "digits.atlas.json" has to
    // become "digits" for the sibling "digits.png" to be found.
    const std::string name = file.substr(0, file.size() - ending.size());
    // Returns a pointer into the caller's map, or null for a file the bundle lacks; it is good
    // only while that map lives.
    return (*loader)(bytes, name, [&](const std::string& f) -> const std::vector<uint8_t>* {
        auto it = bundle.find(f);
        return it == bundle.end() ? nullptr : &it->second;
    });
}

class RenderAssets : public testing::Test {
protected:
    void SetUp() override { eng::registerRenderComponents(); }
};

TEST_F(RenderAssets, PngGivesATextureAndAFullSpriteOfTheSameName) {
    const auto assets = load("icon.png", pngOf(20, 10));
    ASSERT_EQ(assets.size(), 2u);
    // The order is part of what is checked: the texture comes first, then the sprite over it.
    auto tex = std::dynamic_pointer_cast<eng::Texture2D>(assets[0].object);
    auto sprite = std::dynamic_pointer_cast<eng::Sprite>(assets[1].object);
    ASSERT_TRUE(tex && sprite);
    EXPECT_EQ(assets[0].name, "icon");
    EXPECT_EQ(assets[1].name, "icon");
    EXPECT_EQ(tex->GetPixel32(0, 0), (eng::Color32{9, 8, 7, 255}));
    EXPECT_EQ(sprite->rect(), (eng::Rect{0, 0, 20, 10}));
    EXPECT_EQ(sprite->pivot(), (eng::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(sprite->pixelsPerUnit(), 100.0f);
    EXPECT_EQ(sprite->texture(), tex);
    // The longer ending must win over plain .png, giving the sprite alone.
    const auto single = load("btn.sprite.png", pngOf(4, 4));
    ASSERT_EQ(single.size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<eng::Sprite>(single[0].object));
    // Capturing starts after the good loads, so the message found belongs to the bad file.
    testing_support::LogCapture log;
    EXPECT_TRUE(load("bad.png", bytesOf("not a png")).empty());
    EXPECT_TRUE(log.contains("LoadImage"));
}

TEST_F(RenderAssets, AtlasGivesOneSpritePerGoodEntry) {
    testing_support::LogCapture log;
    // The sheet is 32 x 16. "panel" ends exactly at the edge (8 + 24 = 32) and is kept; "outside"
    // would reach 30 + 8 = 38, "broken" has three numbers and the last entry has no name, so those
    // three are dropped.
    const std::string doc = R"({"sprites": [
        {"name": "0", "rect": [0, 0, 8, 16], "pivot": [0.5, 0.5]},
        {"name": "panel", "rect": [8, 0, 24, 16], "border": [4, 4, 4, 4], "pixelsPerUnit": 50},
        {"name": "outside", "rect": [30, 0, 8, 8]},
        {"name": "broken", "rect": [0, 0, 8]},
        {"rect": [0, 0, 1, 1]}]})";
    const auto assets = load("digits.atlas.json", bytesOf(doc), {{"digits.png", pngOf(32, 16)}});
    ASSERT_EQ(assets.size(), 2u);
    auto zero = std::dynamic_pointer_cast<eng::Sprite>(assets[0].object);
    auto panel = std::dynamic_pointer_cast<eng::Sprite>(assets[1].object);
    ASSERT_TRUE(zero && panel);
    EXPECT_EQ(assets[0].name, "0");
    EXPECT_EQ(zero->name(), "0");
    EXPECT_EQ(panel->border(), (eng::Vec4{4, 4, 4, 4}));
    EXPECT_EQ(panel->pixelsPerUnit(), 50.0f);
    EXPECT_EQ(zero->texture(), panel->texture());
    EXPECT_TRUE(log.contains("outside"));
    EXPECT_TRUE(log.contains("broken"));
    EXPECT_TRUE(load("digits.atlas.json", bytesOf(doc)).empty());  // no sibling png
    // The picture is present here, so the cut-off JSON is the sole reason for the empty result.
    EXPECT_TRUE(load("digits.atlas.json", bytesOf("[1,2"), {{"digits.png", pngOf(32, 16)}}).empty());
}

// While a bundle loads, a .png decoded for one loader is kept for the others over the same bytes: each
// still gets a texture of its own with the same pixels, and other bytes, even at the same place, decode
// afresh.
TEST_F(RenderAssets, LoadersOverOnePngShareItsDecodeButNotItsTexture) {
    std::vector<uint8_t> png = pngOf(32, 16);
    const std::string doc = R"({"sprites": [{"name": "0", "rect": [0, 0, 8, 16]}]})";
    // Has to exist before the loads and through the find below; it is used by being alive, and
    // find reaches what it keeps through a static call.
    const eng::LoaderMemo memo;
    const auto plain = load("digits.png", png);
    // The map holds a copy of png, so the two loaders see equal bytes at different addresses.
    const auto atlas = load("digits.atlas.json", bytesOf(doc), {{"digits.png", png}});
    ASSERT_EQ(plain.size(), 2u);
    ASSERT_EQ(atlas.size(), 1u);
    auto tex = std::dynamic_pointer_cast<eng::Texture2D>(plain[0].object);
    auto sheet = std::dynamic_pointer_cast<eng::Sprite>(atlas[0].object)->texture();
    ASSERT_TRUE(tex && sheet);
    EXPECT_NE(tex.get(), sheet.get());
    EXPECT_EQ(sheet->GetPixel32(0, 0), (eng::Color32{9, 8, 7, 255}));
    // Block writes that apply in place (glyph atlases) leave the other textures of the decode alone.
    const std::vector<eng::Color32> block{{5, 5, 5, 255}};
    // Also serves as the expected value for (2, 0), since pngOf set neither pixel. Each texture is
    // then written at a different place and checked at the other's.
    const eng::Color32 was = tex->GetPixel32(1, 0);
    ASSERT_TRUE(sheet->SetPixels32AndApply(1, 0, 1, 1, block));
    ASSERT_TRUE(tex->SetPixels32AndApply(2, 0, 1, 1, block));
    EXPECT_EQ(tex->GetPixel32(1, 0), was);
    EXPECT_EQ(sheet->GetPixel32(2, 0), was);
    EXPECT_EQ(sheet->GetPixel32(1, 0), block[0]);
    EXPECT_EQ(tex->GetPixel32(2, 0), block[0]);
    // Repeats the check for a plain pixel write, which takes another path than the block write.
    tex->SetPixel32(0, 0, {1, 1, 1, 255});
    EXPECT_EQ(sheet->GetPixel32(0, 0), (eng::Color32{9, 8, 7, 255}));
    EXPECT_NE(eng::LoaderMemo::find(png), nullptr);

    // Other bytes in the same vector are not the ones kept.
    auto other = eng::Texture2D::Create(32, 16);
    other->SetPixel32(0, 0, {200, 100, 50, 255});
    const std::vector<uint8_t> otherPng = other->EncodeToPNG();
    // Assignment can reuse the vector's storage, so a match by address alone could return the old
    // picture; the pixel checked below would then be 9, 8, 7.
    png = otherPng;
    const auto again = load("digits.png", png);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(std::dynamic_pointer_cast<eng::Texture2D>(again[0].object)->GetPixel32(0, 0),
              (eng::Color32{200, 100, 50, 255}));
}

TEST_F(RenderAssets, NothingIsKeptOutsideABundleLoad) {
    // The same vector serves throughout, so a null from find cannot come from changed bytes.
    const std::vector<uint8_t> png = pngOf(4, 4);
    {
        const eng::LoaderMemo memo;
        ASSERT_EQ(load("a.png", png).size(), 2u);
    }
    EXPECT_EQ(eng::LoaderMemo::find(png), nullptr);
    ASSERT_EQ(load("a.png", png).size(), 2u);
    EXPECT_EQ(eng::LoaderMemo::find(png), nullptr);
}

TEST_F(RenderAssets, MaterialDocumentSetsShaderPropertiesAndTexture) {
    // The texture is named without its ending, and "num1" must be found as "num1.png". The numbers
    // are exact in binary, so the checks can compare for equality.
    const std::string doc = R"({"shader": "Unlit/NumberOverlay", "color": [1, 0.5, 0, 1], "floats": {"_NumAlpha": 0.25},
        "colors": {"_Tint": [0, 0, 1, 1]}, "texture": "num1", "transparent": true, "cull": "off", "renderQueue": 3000})";
    const auto assets = load("cube.mat.json", bytesOf(doc), {{"num1.png", pngOf(2, 2)}});
    ASSERT_EQ(assets.size(), 1u);
    auto m = std::dynamic_pointer_cast<eng::Material>(assets[0].object);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->shader(), "Unlit/NumberOverlay");
    EXPECT_EQ(m->GetColor("_Color"), (eng::Color{1, 0.5f, 0, 1}));
    EXPECT_EQ(m->GetColor("_Tint"), (eng::Color{0, 0, 1, 1}));
    EXPECT_EQ(m->GetFloat("_NumAlpha"), 0.25f);
    ASSERT_TRUE(m->mainTexture());
    EXPECT_EQ(m->mainTexture()->width(), 2);
    EXPECT_TRUE(m->transparent);
    EXPECT_EQ(m->cull, eng::CullMode::Off);
    EXPECT_EQ(m->renderQueue, 3000);
}

TEST_F(RenderAssets, ComponentsAreRegisteredAndCopiedByInstantiate) {
    for (const char* n : {"Camera", "SpriteRenderer", "MeshFilter", "MeshRenderer"})
        EXPECT_NE(eng::ComponentRegistry::find(n), nullptr) << n;
    auto tex = eng::Texture2D::Create(4, 4);
    // The template stays outside the world and is held by src; Instantiate gives back a plain
    // pointer to the copy.
    auto src = eng::GameObject::CreateDetached("tpl");
    auto* sr = src->AddComponent<eng::SpriteRenderer>();
    sr->sprite = eng::Sprite::Create(tex, {0, 0, 4, 4});
    sr->color = {0.5f, 0.25f, 1, 1};
    sr->flipX = true;
    sr->sortingOrder = 7;
    sr->setSharedMaterial(eng::makeObject<eng::Material>());
    auto* cam = src->AddComponent<eng::Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 0.75f;
    cam->clearFlags = eng::CameraClearFlags::Depth;
    eng::GameObject* copy = eng::GameObject::Instantiate(src.get());
    auto* sr2 = copy->GetComponent<eng::SpriteRenderer>();
    ASSERT_TRUE(sr2);
    // The sprite and the material are shared with the template, not duplicated: the same pointers
    // are expected.
    EXPECT_EQ(sr2->sprite, sr->sprite);
    EXPECT_EQ(sr2->color, sr->color);
    EXPECT_TRUE(sr2->flipX);
    EXPECT_EQ(sr2->sortingOrder, 7);
    EXPECT_EQ(sr2->sharedMaterial(), sr->sharedMaterial());
    auto* cam2 = copy->GetComponent<eng::Camera>();
    ASSERT_TRUE(cam2);
    EXPECT_TRUE(cam2->orthographic);
    EXPECT_EQ(cam2->orthographicSize, 0.75f);
    EXPECT_EQ(cam2->clearFlags, eng::CameraClearFlags::Depth);
}

}  // namespace
