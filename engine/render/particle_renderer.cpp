/*
 * Registers the particle renderer on top of Renderer's registration, exposing sprite but not the
 * particles list.
 */
#include "engine/render/particle_renderer.h"

#include "engine/core/registry.h"

namespace eng {

void ParticleSystemRenderer::registerType() {
    ComponentRegistry::add<ParticleSystemRenderer>("ParticleSystemRenderer")
        .inherit<Renderer>()
        .field("sprite", &ParticleSystemRenderer::sprite);
}

}  // namespace eng
