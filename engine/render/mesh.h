#pragma once
// A triangle mesh: positions, optional per-vertex colours and texture coordinates, 32-bit indices (three
// per triangle). Front faces wind clockwise as seen by the camera.
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace eng {

struct Bounds {
    Vec3 center;
    Vec3 extents;  // half the size
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
};

class Mesh : public Object {
public:
    static constexpr const char* kTypeName = "Mesh";

    const std::vector<Vec3>& vertices() const { return vertices_; }
    void setVertices(std::vector<Vec3> v) { vertices_ = std::move(v); }
    // One per vertex, or empty (white).
    const std::vector<Color32>& colors32() const { return colors_; }
    void setColors32(std::vector<Color32> c) { colors_ = std::move(c); }
    void setColors(std::span<const Color> c);
    // In place, for changing a few vertex colours without copying them all.
    std::vector<Color32>& mutableColors32() { return colors_; }
    // One per vertex, or empty; kept for callers that work on faces (not used in shading).
    const std::vector<Vec3>& normals() const { return normals_; }
    void setNormals(std::vector<Vec3> n) { normals_ = std::move(n); }
    // One per vertex, or empty (0, 0).
    const std::vector<Vec2>& uv() const { return uv_; }
    void setUv(std::vector<Vec2> uv) { uv_ = std::move(uv); }
    const std::vector<uint32_t>& triangles() const { return indices_; }
    // Refused (log line, mesh unchanged) when the count is not a multiple of 3 or an index is out of
    // range of the vertices set before.
    bool setTriangles(std::vector<uint32_t> indices);
    void Clear();

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Vertex attributes whose count does not match the vertices are ignored when drawing.
    bool colorsUsable() const { return colors_.size() == vertices_.size(); }
    bool uvUsable() const { return uv_.size() == vertices_.size(); }

private:
    std::vector<Vec3> vertices_;
    std::vector<Color32> colors_;
    std::vector<Vec3> normals_;
    std::vector<Vec2> uv_;
    std::vector<uint32_t> indices_;
    Bounds bounds_;
};

}  // namespace eng
