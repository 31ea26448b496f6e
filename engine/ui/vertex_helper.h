#pragma once
// The mesh of one UI graphic: quads of four vertices (bottom-left, top-left, top-right, bottom-right)
// in the graphic's local space, with texture coordinates and vertex colours. A quad may name its own
// texture (text glyphs on several atlas pages); a quad without one uses the graphic's main texture.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/renderer_2d.h"
#include "engine/render/texture.h"

namespace eng {

class VertexHelper {
public:
    void Clear() {
        vertices_.clear();
        textures_.clear();
    }
    int currentVertCount() const { return static_cast<int>(vertices_.size()); }
    int quadCount() const { return static_cast<int>(vertices_.size() / 4); }

    void AddQuad(const UIVertex v[4], std::shared_ptr<Texture> texture = nullptr) {
        for (int i = 0; i < 4; ++i)
            vertices_.push_back(v[i]);
        textures_.push_back(std::move(texture));
    }
    // An axis-aligned quad over `r` showing `uv` of the texture.
    void AddQuad(Rect r, Rect uv, Color32 color, std::shared_ptr<Texture> texture = nullptr) {
        UIVertex v[4];
        v[0] = {{r.xMin(), r.yMin()}, {uv.xMin(), uv.yMin()}, color};
        v[1] = {{r.xMin(), r.yMax()}, {uv.xMin(), uv.yMax()}, color};
        v[2] = {{r.xMax(), r.yMax()}, {uv.xMax(), uv.yMax()}, color};
        v[3] = {{r.xMax(), r.yMin()}, {uv.xMax(), uv.yMin()}, color};
        AddQuad(v, std::move(texture));
    }
    // A triangle, as a quad whose last corner repeats the third.
    void AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c,
                     std::shared_ptr<Texture> texture = nullptr) {
        UIVertex v[4] = {a, b, c, c};
        AddQuad(v, std::move(texture));
    }

    UIVertex& vertex(int i) { return vertices_[static_cast<size_t>(i)]; }
    const UIVertex& vertex(int i) const { return vertices_[static_cast<size_t>(i)]; }
    const std::vector<UIVertex>& vertices() const { return vertices_; }
    // Texture of quad q (null: the graphic's main texture).
    const std::shared_ptr<Texture>& quadTexture(int q) const { return textures_[static_cast<size_t>(q)]; }

private:
    std::vector<UIVertex> vertices_;
    std::vector<std::shared_ptr<Texture>> textures_;
};

}  // namespace eng
