/*
 * Finds the mesh filter beside a renderer and registers the renderer type.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/registry.h"
#include "engine/render/mesh_filter.h"

namespace eng {

MeshFilter* MeshRenderer::filter() {
    MeshFilter* f = filter_.get();
    // Holding the pointer keeps a destroyed filter's memory valid, so it can still be asked here.
    if (!f || f->destroyed() || f->gameObject() != gameObject()) {
        f = GetComponent<MeshFilter>();
        filter_ = f ? std::static_pointer_cast<MeshFilter>(f->shared_from_this()) : nullptr;
    }
    return f;
}

void MeshRenderer::registerType() {
    ComponentRegistry::add<MeshRenderer>("MeshRenderer").inherit<Renderer>();
}

}  // namespace eng
