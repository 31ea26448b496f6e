#pragma once
// A material: a shader name and named properties (colours, textures, floats, vectors), kept by
// renderers. Copying a material (Material::Copy, Renderer::material()) copies its properties; textures
// are shared, not copied.
//
// Built-in shading (the rasteriser's, chosen by shader name):
// - "Unlit/Texture" (the default): colour = _MainTex sample x "_Color" x vertex colour.
// - "Unlit/NumberOverlay": base = "_Color" x vertex colour; the "_MainTex" sample is laid over it with
//   the sample's alpha x "_NumAlpha" (number textures on coloured cubes that fade with distance).
// Missing properties read as white "_Color", no texture (white) and "_NumAlpha" 1.
// Blending: `transparent` materials blend (src-alpha, one-minus-src-alpha) and do not write depth;
// others are opaque and write depth. Sprites and immediate-mode drawing always blend.
#include <map>
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/redraw.h"
#include "engine/render/texture.h"

namespace eng {

enum class CullMode { Off, Back, Front };

class Material : public Object {
public:
    static constexpr const char* kTypeName = "Material";

    Material() = default;
    explicit Material(std::string shader) : shader_(std::move(shader)) {}
    // A new material with the same shader and properties, named as the source.
    static std::shared_ptr<Material> Copy(const Material& source);

    const std::string& shader() const { return shader_; }
    void setShader(std::string s) {
        shader_ = std::move(s);
        Redraw::mark();
    }

    void SetColor(const std::string& name, Color c) {
        colors_[name] = c;
        Redraw::mark();
    }
    Color GetColor(const std::string& name) const;
    bool HasColor(const std::string& name) const { return colors_.count(name) != 0; }
    void SetTexture(const std::string& name, std::shared_ptr<Texture> t) {
        textures_[name] = std::move(t);
        Redraw::mark();
    }
    std::shared_ptr<Texture> GetTexture(const std::string& name) const;
    void SetFloat(const std::string& name, float v) {
        floats_[name] = v;
        Redraw::mark();
    }
    float GetFloat(const std::string& name) const;
    bool HasFloat(const std::string& name) const { return floats_.count(name) != 0; }
    void SetVector(const std::string& name, Vec4 v) { vectors_[name] = v; }
    Vec4 GetVector(const std::string& name) const;

    // "_Color" and "_MainTex".
    Color color() const { return GetColor("_Color"); }
    void setColor(Color c) { SetColor("_Color", c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    void setMainTexture(std::shared_ptr<Texture> t) { SetTexture("_MainTex", std::move(t)); }

    bool transparent = false;
    CullMode cull = CullMode::Back;
    int renderQueue = 2000;  // drawing order among meshes of one kind; higher draws later

    // Makes this the material of eng::GL drawing until the next SetPass.
    bool SetPass(int pass = 0);

private:
    std::string shader_ = "Unlit/Texture";
    std::map<std::string, Color> colors_;
    std::map<std::string, std::shared_ptr<Texture>> textures_;
    std::map<std::string, float> floats_;
    std::map<std::string, Vec4> vectors_;
};

}  // namespace eng
