#pragma once
// Draws the mesh of the MeshFilter on the same object with its material (see material.h for shading):
// opaque materials with depth test and write, transparent ones after them, back to front.
#include "engine/render/renderer.h"

namespace eng {

class MeshFilter;

class MeshRenderer : public Renderer {
public:
    MeshRenderer() : Renderer(Kind::Mesh) {}
    // The MeshFilter on the same object (looked up again only when the one found last is gone).
    MeshFilter* filter();

    static void registerType();

private:
    Ref<MeshFilter> filter_;
};

}  // namespace eng
