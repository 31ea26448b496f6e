/*
 * Gives a renderer its own material on demand and registers the fields shared by renderers.
 */
#include "engine/render/renderer.h"

#include "engine/core/registry.h"

namespace eng {

Material* Renderer::material() {
    if (!instanced_) {
        std::shared_ptr<Material> copy = shared_ ? Material::Copy(*shared_) : makeObject<Material>();
        copy->setName((shared_ ? shared_->name() : std::string("Default-Material")) + " (Instance)");
        // Assigned directly: setSharedMaterial would clear instanced_, and each call would copy
        // again.
        shared_ = std::move(copy);
        instanced_ = true;
    }
    return shared_.get();
}

void Renderer::registerType() {
    ComponentRegistry::addAbstract<Renderer>("Renderer")
        .field("sharedMaterial", &Renderer::shared_)
        .field("sortingOrder", &Renderer::sortingOrder);
}

}  // namespace eng
