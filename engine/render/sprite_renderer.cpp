/*
 * Lets the redraw tracker notice changes to a sprite renderer whose public fields have no setters,
 * by hashing what affects its look.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/redraw.h"
#include "engine/core/registry.h"
#include "engine/render/material.h"

namespace eng {

namespace {

// Its fields are set directly; the frame's signature sees them, with what its material adds.
uint64_t spriteLook(const Component& c) {
    const auto& sr = static_cast<const SpriteRenderer&>(c);
    const Material* m = sr.sharedMaterial().get();
    // The sprite and material enter as addresses, so swapping either one changes the hash.
    const uint64_t h = Redraw::look(sr.sprite.get(), sr.color, sr.flipX, sr.flipY, sr.sortingOrder, m);
    // The render queue is folded in separately because changing it leaves the material's address
    // the same.
    return m ? Redraw::fold(h, m->renderQueue) : h;
}

}  // namespace

SpriteRenderer::SpriteRenderer() : Renderer(Kind::Sprite) {
    Redraw::watch(this, spriteLook);
}

// Ends the watch begun in the constructor, so the tracker keeps no pointer to a destroyed
// component.
SpriteRenderer::~SpriteRenderer() {
    Redraw::unwatch(this);
}

void SpriteRenderer::registerType() {
    ComponentRegistry::add<SpriteRenderer>("SpriteRenderer")
        .inherit<Renderer>()
        .field("sprite", &SpriteRenderer::sprite)
        .field("color", &SpriteRenderer::color)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY);
}

}  // namespace eng
