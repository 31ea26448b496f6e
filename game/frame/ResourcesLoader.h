#pragma once
// Loading from the built-in resources folder (see engine/assets/resources.h).
#include <memory>
#include <string>

#include "engine/assets/resources.h"
#include "engine/render/sprite.h"

class ResourcesLoader {
public:
    // The sprite of the sprite renderer of the template "Sprite/" + spriteName, or null.
    static std::shared_ptr<eng::Sprite> loadSprite(const std::string& spriteName);
    template <class T>
    static std::shared_ptr<T> loadResource(const std::string& path) {
        return eng::Resources::load<T>(path);
    }
    static void unLoadUnuseAsset(const std::shared_ptr<eng::Object>& asset) { eng::Resources::unload(asset); }
    static void unLoadUnuseAsset() { eng::Resources::unloadUnused(); }
};
