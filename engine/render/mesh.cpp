/*
 * Fills and empties a mesh's arrays and measures its box. Vertices go in before triangles, since
 * indices are checked against the vertices present at that moment. Bounds change only in Clear and
 * RecalculateBounds, so call the latter after changing vertices.
 */
#include "engine/render/mesh.h"

#include <string>

#include "engine/core/log.h"

namespace eng {

void Mesh::setColors(std::span<const Color> c) {
    colors_.clear();
    colors_.reserve(c.size());
    for (const Color& x : c)
        colors_.push_back(Color32::FromColor(x));
}

bool Mesh::setTriangles(std::vector<uint32_t> indices) {
    if (indices.size() % 3 != 0) {
        Log::error("Mesh::setTriangles: " + std::to_string(indices.size()) + " indices is not whole triangles");
        return false;
    }
    // With 4 vertices, index 3 passes and 4 is refused.
    for (uint32_t i : indices)
        if (i >= vertices_.size()) {
            Log::error("Mesh::setTriangles: index " + std::to_string(i) + " beyond " +
                       std::to_string(vertices_.size()) + " vertices");
            return false;
        }
    indices_ = std::move(indices);
    return true;
}

void Mesh::Clear() {
    vertices_.clear();
    colors_.clear();
    normals_.clear();
    uv_.clear();
    indices_.clear();
    bounds_ = {};
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
        return;
    }
    // Starts from a real vertex: starting from zero would pull the origin into the box.
    Vec3 lo = vertices_[0], hi = vertices_[0];
    for (const Vec3& v : vertices_) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
    }
    // x running from 2 to 6 gives center 4 and extent 2.
    bounds_.center = (lo + hi) * 0.5f;
    bounds_.extents = (hi - lo) * 0.5f;
}

}  // namespace eng
