#include "engine/render/mesh_renderer.h"

#include "engine/core/registry.h"
#include "engine/render/mesh_filter.h"

namespace eng {

MeshFilter* MeshRenderer::filter() {
    MeshFilter* f = filter_.get();
    if (!f || f->gameObject() != gameObject()) {
        f = GetComponent<MeshFilter>();
        filter_ = f;
    }
    return f;
}

void MeshRenderer::registerType() {
    ComponentRegistry::add<MeshRenderer>("MeshRenderer").inherit<Renderer>();
}

}  // namespace eng
