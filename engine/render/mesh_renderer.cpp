#include "engine/render/mesh_renderer.h"

#include "engine/core/registry.h"

namespace eng {

void MeshRenderer::registerType() {
    ComponentRegistry::add<MeshRenderer>("MeshRenderer").inherit<Renderer>();
}

}  // namespace eng
