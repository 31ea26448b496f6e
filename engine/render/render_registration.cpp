/*
 * Turns the bytes of image and JSON assets into textures, sprites, materials and meshes, and
 * enters the loaders and component types in their registries. A loader gets the file's bytes, its
 * asset name and a reader for files beside it, and returns named assets; a file it cannot use
 * gives an empty list. JSON goes through parseJson first, and number lists through numbers, before
 * values reach an engine object. Damage is handled by kind: an atlas drops the bad sprite, a
 * material drops the bad property, and a mesh with a malformed vertex, normal or uv list is
 * refused whole.
 */
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/assets/asset_loaders.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/sprite.h"
#include "engine/render/particle_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

namespace eng {
namespace {

using nlohmann::json;

// A returned value is always a JSON object, so callers can look up keys without testing the top
// level again. `what` opens the log line, as in "atlas icons: not a JSON object".
std::optional<json> parseJson(const std::vector<uint8_t>& bytes, const std::string& what) {
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which the next test catches together with valid JSON of another shape, such as an array.
    json j = json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::error(what + ": not a JSON object");
        return std::nullopt;
    }
    return j;
}

// A list of exactly n finite numbers.
bool numbers(const json& j, size_t n, float* out) {
    if (!j.is_array() || j.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!j[i].is_number()) return false;
        out[i] = j[i].get<float>();
        // Tested after narrowing to float, because 1e39 is a valid JSON number but too large for a
        // float. On failure `out` may already be partly written, so callers use it only when the
        // result is true.
        if (!std::isfinite(out[i])) return false;
    }
    return true;
}

// With textureToo the texture and the sprite go out under the same name, texture first. If the
// sprite cannot be made, the texture is still returned.
std::vector<LoadedAsset> loadPng(const std::vector<uint8_t>& bytes, const std::string& name, bool textureToo) {
    auto tex = Texture2D::FromImageBytes(bytes, name);
    if (!tex) return {};
    // The sprite covers the whole picture: a 64 x 32 image gives the rect 0, 0, 64, 32.
    auto sprite = Sprite::Create(tex, Rect{0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())});
    std::vector<LoadedAsset> out;
    if (textureToo) out.push_back({name, tex});
    if (sprite) {
        sprite->setName(name);
        out.push_back({name, sprite});
    }
    return out;
}

// {"pixelsPerUnit": 100?, "sprites": [{"name", "rect": [x, y, w, h], "pivot": [x, y]?, "border": [l, b, r, t]?,
//  "pixelsPerUnit"?}]} over the .png of the same name; rects in texels with y from the bottom row.
std::vector<LoadedAsset> loadAtlas(const std::vector<uint8_t>& bytes, const std::string& name,
                                   const SiblingReader& siblings) {
    const std::string what = "atlas " + name;
    std::optional<json> doc = parseJson(bytes, what);
    if (!doc) return {};
    const std::vector<uint8_t>* png = siblings ? siblings(name + ".png") : nullptr;
    if (!png) {
        Log::error(what + ": no " + name + ".png beside it");
        return {};
    }
    // Decoded once and shared by the sprites cut from it below. The texture itself is not among
    // the returned assets.
    auto tex = Texture2D::FromImageBytes(*png, name);
    if (!tex) return {};
    float atlasPpu = 100.0f;
    if (doc->contains("pixelsPerUnit") && (*doc)["pixelsPerUnit"].is_number())
        atlasPpu = (*doc)["pixelsPerUnit"].get<float>();
    // `doc` is not const, so a missing "sprites" key is inserted as null here and then fails the
    // array test instead of being an invalid lookup.
    const json& list = (*doc)["sprites"];
    if (!list.is_array()) {
        Log::error(what + ": no sprite list");
        return {};
    }
    std::vector<LoadedAsset> out;
    for (const json& e : list) {
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string()) {
            Log::error(what + ": an entry without a name is skipped");
            continue;
        }
        const std::string spriteName = e["name"].get<std::string>();
        // The middle pivot and zero border stand only when their keys are absent. A key that is
        // present but malformed rejects the sprite, so a half-read array is never used.
        float r[4], pv[2] = {0.5f, 0.5f}, b[4] = {0, 0, 0, 0};
        if (!e.contains("rect") || !numbers(e["rect"], 4, r) || (e.contains("pivot") && !numbers(e["pivot"], 2, pv)) ||
            (e.contains("border") && !numbers(e["border"], 4, b))) {
            Log::error(what + ": sprite " + spriteName + " has a bad rect, pivot or border");
            continue;
        }
        float ppu = atlasPpu;
        // The sprite's own value wins over the atlas's, which wins over 100: with 50 at the top
        // and 200 in the entry, the sprite gets 200. A value that is not a number is passed over
        // without a log line.
        if (e.contains("pixelsPerUnit") && e["pixelsPerUnit"].is_number()) ppu = e["pixelsPerUnit"].get<float>();
        auto s = Sprite::Create(tex, Rect{r[0], r[1], r[2], r[3]}, {pv[0], pv[1]}, ppu, Vec4{b[0], b[1], b[2], b[3]});
        if (!s) {
            Log::error(what + ": sprite " + spriteName + " refused");
            continue;
        }
        s->setName(spriteName);
        out.push_back({spriteName, s});
    }
    return out;
}

// {"shader": "Unlit/Texture"?, "color": [r, g, b, a]?, "colors": {"_X": [r, g, b, a]}?, "floats": {"_NumAlpha": 1}?,
//  "texture": "<name of a .png in the same bundle>"?, "transparent": false?, "cull": "back" | "front" | "off"?,
//  "renderQueue": 2000?}
std::vector<LoadedAsset> loadMaterial(const std::vector<uint8_t>& bytes, const std::string& name,
                                      const SiblingReader& siblings) {
    // Once the JSON is an object a material is always returned: properties that are absent or bad
    // leave what the new Material started with.
    const std::string what = "material " + name;
    std::optional<json> doc = parseJson(bytes, what);
    if (!doc) return {};
    // Through a const reference operator[] must not be given a missing key, hence the contains()
    // test before each lookup.
    const json& d = *doc;
    auto m = makeObject<Material>();
    m->setName(name);
    float c[4];
    if (d.contains("shader") && d["shader"].is_string()) m->setShader(d["shader"].get<std::string>());
    if (d.contains("color")) {
        if (numbers(d["color"], 4, c))
            m->SetColor("_Color", {c[0], c[1], c[2], c[3]});
        else
            Log::error(what + ": bad color");
    }
    // Applied after "color", so a "_Color" entry in this table replaces the colour set above.
    if (d.contains("colors") && d["colors"].is_object())
        for (const auto& [k, v] : d["colors"].items()) {
            if (numbers(v, 4, c))
                m->SetColor(k, {c[0], c[1], c[2], c[3]});
            else
                Log::error(what + ": bad colour " + k);
        }
    if (d.contains("floats") && d["floats"].is_object())
        for (const auto& [k, v] : d["floats"].items()) {
            if (v.is_number() && std::isfinite(v.get<float>()))
                m->SetFloat(k, v.get<float>());
            else
                Log::error(what + ": bad float " + k);
        }
    if (d.contains("texture") && d["texture"].is_string()) {
        const std::string texName = d["texture"].get<std::string>();
        // The JSON names the texture without its extension. No reader, no such file and
        // undecodable bytes all leave `tex` null and end in the same log line, and the material is
        // still returned.
        const std::vector<uint8_t>* png = siblings ? siblings(texName + ".png") : nullptr;
        std::shared_ptr<Texture2D> tex = png ? Texture2D::FromImageBytes(*png, texName) : nullptr;
        if (tex)
            m->setMainTexture(tex);
        else
            Log::error(what + ": texture " + texName + " not found beside it");
    }
    if (d.contains("transparent") && d["transparent"].is_boolean()) m->transparent = d["transparent"].get<bool>();
    if (d.contains("cull") && d["cull"].is_string()) {
        const std::string cull = d["cull"].get<std::string>();
        if (cull == "off")
            m->cull = CullMode::Off;
        else if (cull == "front")
            m->cull = CullMode::Front;
        else if (cull == "back")
            m->cull = CullMode::Back;
        else
            Log::error(what + ": unknown cull " + cull);
    }
    // 2000.0 is not an integer to the parser, so a queue written with a decimal point is ignored.
    if (d.contains("renderQueue") && d["renderQueue"].is_number_integer()) m->renderQueue = d["renderQueue"].get<int>();
    return {{name, m}};
}

// {"vertices": [[x, y, z], ...], "uv": [[u, v], ...]?, "normals": [[x, y, z], ...]?, "triangles": [i, ...]}
std::vector<LoadedAsset> loadMesh(const std::vector<uint8_t>& bytes, const std::string& name, const SiblingReader&) {
    const std::string what = "mesh " + name;
    std::optional<json> doc = parseJson(bytes, what);
    if (!doc) return {};
    const json& d = *doc;
    // Passes each element of the array under `key` to `push` as n floats. An absent key counts as
    // success with nothing pushed, which is what makes normals and uv optional. n must not exceed
    // 3, the size of `v`.
    auto list = [&](const char* key, size_t n, auto push) {
        if (!d.contains(key)) return true;
        if (!d[key].is_array()) return false;
        float v[3];
        for (const auto& e : d[key]) {
            if (!numbers(e, n, v)) return false;
            push(v);
        }
        return true;
    };
    std::vector<Vec3> vertices, normals;
    std::vector<Vec2> uv;
    // The chain stops at the first malformed list. `ok` then keeps the triangles from being read
    // or set, and the mesh is refused below.
    const bool ok = list("vertices", 3, [&](float* v) { vertices.push_back({v[0], v[1], v[2]}); }) &&
                    list("normals", 3, [&](float* v) { normals.push_back({v[0], v[1], v[2]}); }) &&
                    list("uv", 2, [&](float* v) { uv.push_back({v[0], v[1]}); });
    std::vector<uint32_t> triangles;
    if (ok && d.contains("triangles") && d["triangles"].is_array())
        for (const auto& t : d["triangles"])
            if (t.is_number_unsigned()) triangles.push_back(t.get<uint32_t>());
    auto m = makeObject<Mesh>();
    m->setName(name);
    m->setVertices(std::move(vertices));
    m->setNormals(std::move(normals));
    m->setUv(std::move(uv));
    if (!ok || !m->setTriangles(std::move(triangles))) {
        Log::error(what + ": bad vertices or triangles");
        return {};
    }
    // Bounds depend on the vertices, so they are computed once those are in place and the
    // triangles have been accepted.
    m->RecalculateBounds();
    return {{name, m}};
}

}  // namespace

// Both picture suffixes share loadPng: ".png" yields a texture and a sprite, ".sprite.png" the
// sprite alone.
void registerRenderAssetLoaders() {
    AssetLoaders::add(".png", [](const std::vector<uint8_t>& b, const std::string& n, const SiblingReader&) {
        return loadPng(b, n, true);
    });
    AssetLoaders::add(".sprite.png", [](const std::vector<uint8_t>& b, const std::string& n, const SiblingReader&) {
        return loadPng(b, n, false);
    });
    AssetLoaders::add(".atlas.json", loadAtlas);
    AssetLoaders::add(".mat.json", loadMaterial);
    AssetLoaders::add(".mesh.json", loadMesh);
}

// Registers the asset loaders too, so a caller that uses this needs no separate call for them.
void registerRenderComponents() {
    Camera::registerType();
    Renderer::registerType();
    SpriteRenderer::registerType();
    ParticleSystemRenderer::registerType();
    MeshFilter::registerType();
    MeshRenderer::registerType();
    registerRenderAssetLoaders();
}

}  // namespace eng
