/*
 * Copies materials, reads their named properties with a fallback for names never set, and hands a
 * material to GL for immediate-mode drawing. The getters look names up with find, so reading a
 * missing one adds no entry and the Has checks still answer no.
 */
#include "engine/render/material.h"

#include "engine/render/gl.h"

namespace eng {

// Works member by member: a property added to the class must be added here too, or copies keep its
// default.
std::shared_ptr<Material> Material::Copy(const Material& source) {
    auto m = makeObject<Material>(source.shader_);
    m->setName(source.name());
    m->colors_ = source.colors_;
    m->textures_ = source.textures_;
    m->floats_ = source.floats_;
    m->vectors_ = source.vectors_;
    m->transparent = source.transparent;
    m->cull = source.cull;
    m->renderQueue = source.renderQueue;
    return m;
}

Color Material::GetColor(const std::string& name) const {
    auto it = colors_.find(name);
    return it == colors_.end() ? Color::white() : it->second;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second;
}

float Material::GetFloat(const std::string& name) const {
    auto it = floats_.find(name);
    if (it != floats_.end()) return it->second;
    return name == "_NumAlpha" ? 1.0f : 0.0f;
}

Vec4 Material::GetVector(const std::string& name) const {
    auto it = vectors_.find(name);
    return it == vectors_.end() ? Vec4{} : it->second;
}

bool Material::SetPass(int /*pass*/) {
    GL::setPassMaterial(*this);
    return true;
}

}  // namespace eng
