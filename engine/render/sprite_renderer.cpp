#include "engine/render/sprite_renderer.h"

#include "engine/core/registry.h"

namespace eng {

void SpriteRenderer::registerType() {
    ComponentRegistry::add<SpriteRenderer>("SpriteRenderer")
        .inherit<Renderer>()
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY);
}

}  // namespace eng
