#pragma once
// A cache of textures from the built-in resources folder: plain textures under "Texture/" and page
// textures under "Texture/UI/<page folder>/". Nothing in the game starts it; it serves whoever asks.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/texture.h"
#include "game/frame/BaseManager.h"

class TextureManager : public BaseManager<TextureManager> {
public:
    enum class UIType : int { Main = 0, GameRun = 1 };

    // Loads the main page's two textures; leaves CheckIsInit() false, as the base initialiser never runs.
    bool Init(const ObjectList& pParas) override;

    std::shared_ptr<eng::Texture2D> Get(const std::string& name);
    // A texture that was found is cached; a missing one is not, so the next Get looks again.
    std::shared_ptr<eng::Texture2D> Load(const std::string& name);
    void Remove(const std::string& name);
    void RemoveAll();

    // Cached under the name even when nothing was found.
    void LoadUITexture(UIType type, const std::string& textureName);
    void LoadUITexture(UIType type, const std::vector<std::string>& names);
    std::shared_ptr<eng::Texture2D> GetUITexture(const std::string& textureName) const;
    void RemoveUITexture(const std::string& textureName);
    void RemoveAllUITexture();
    void Clear();

    std::map<std::string, std::shared_ptr<eng::Texture2D>> mTextures;
    std::map<std::string, std::shared_ptr<eng::Texture2D>> mUITextures;
    std::vector<std::string> mUIName;
};
