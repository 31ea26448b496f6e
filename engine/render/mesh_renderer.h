#pragma once
// Draws the mesh of the MeshFilter on the same object with its material (see material.h for shading):
// opaque materials with depth test and write, transparent ones after them, back to front.
#include <memory>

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
    // Held, not watched: the render walk asks for it on thousands of objects each frame, and a held
    // pointer costs no lock. A destroyed filter is let go at the next ask.
    std::shared_ptr<MeshFilter> filter_;
};

}  // namespace eng
