#pragma once
// Draws the mesh of the MeshFilter on the same object with its material (see material.h for shading):
// opaque materials with depth test and write, transparent ones after them, back to front.
#include "engine/render/renderer.h"

namespace eng {

class MeshRenderer : public Renderer {
public:
    static void registerType();
};

}  // namespace eng
