/*
 * Gets a sprite through its template object, giving null when the template or its sprite renderer
 * is missing.
 */
#include "game/frame/ResourcesLoader.h"

#include "engine/render/sprite_renderer.h"

std::shared_ptr<eng::Sprite> ResourcesLoader::loadSprite(const std::string& spriteName) {
    auto tmpl = eng::Resources::load<eng::GameObject>("Sprite/" + spriteName);
    if (!tmpl) return nullptr;
    auto* sr = tmpl->GetComponent<eng::SpriteRenderer>();
    return sr ? sr->sprite : nullptr;
}
