#pragma once
// Draws a sprite in the world: its rect, sized by pixels per unit, placed by its pivot at the object's
// origin and transformed by the object's transform. Colour = texel x `color` x the material's "_Color"
// (the material's "_MainTex" is replaced by the sprite's texture). Always blended; no depth test.
#include <memory>

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

namespace eng {

class SpriteRenderer : public Renderer {
public:
    SpriteRenderer();
    ~SpriteRenderer() override;
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    static void registerType();
};

}  // namespace eng
