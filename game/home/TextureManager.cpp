/*
 * Keeps two caches of textures keyed by name and fills them through eng::Resources. Get loads on a
 * miss, but GetUITexture only looks up, so a page texture must go through LoadUITexture first, and
 * that in turn needs the folder names that Init puts into mUIName.
 */
#include "game/home/TextureManager.h"

#include "engine/assets/resources.h"

bool TextureManager::Init(const ObjectList&) {
    mTextures.clear();
    mUITextures.clear();
    // The order must follow the values of UIType: Main is 0 and picks "main", GameRun is 1 and
    // picks "gamerun". It is set before the load below, since with an empty list each folder index
    // is out of range and nothing loads.
    mUIName = {"main", "gamerun"};
    LoadUITexture(UIType::Main, std::vector<std::string>{"CHALLENGES", "CHALLENGES-lock"});
    return true;
}

std::shared_ptr<eng::Texture2D> TextureManager::Get(const std::string& name) {
    if (auto it = mTextures.find(name); it != mTextures.end()) return it->second;
    return Load(name);
}

std::shared_ptr<eng::Texture2D> TextureManager::Load(const std::string& name) {
    auto tex = eng::Resources::load<eng::Texture2D>("Texture/" + name);
    if (tex) mTextures[name] = tex;
    return tex;
}

void TextureManager::Remove(const std::string& name) {
    auto it = mTextures.find(name);
    if (it == mTextures.end()) return;
    eng::Resources::unload(it->second);
    mTextures.erase(it);
    eng::Resources::unloadUnused();
}

void TextureManager::RemoveAll() {
    for (auto& [_, tex] : mTextures) eng::Resources::unload(tex);
    mTextures.clear();
    eng::Resources::unloadUnused();
}

void TextureManager::LoadUITexture(UIType type, const std::string& textureName) {
    // The key is the bare name without its folder, so one name can stand for one page's texture at
    // a time.
    if (mUITextures.count(textureName)) return;
    const size_t folder = static_cast<size_t>(type);
    // A negative type turns into a huge size_t and is refused here too.
    if (folder >= mUIName.size()) return;
    mUITextures[textureName] =
        eng::Resources::load<eng::Texture2D>("Texture/UI/" + mUIName[folder] + "/" + textureName);
}

void TextureManager::LoadUITexture(UIType type, const std::vector<std::string>& names) {
    for (const std::string& n : names) LoadUITexture(type, n);
}

std::shared_ptr<eng::Texture2D> TextureManager::GetUITexture(const std::string& textureName) const {
    auto it = mUITextures.find(textureName);
    return it == mUITextures.end() ? nullptr : it->second;
}

void TextureManager::RemoveUITexture(const std::string& textureName) {
    auto it = mUITextures.find(textureName);
    if (it == mUITextures.end()) return;
    eng::Resources::unload(it->second);
    mUITextures.erase(it);
    eng::Resources::unloadUnused();
}

void TextureManager::RemoveAllUITexture() {
    for (auto& [_, tex] : mUITextures) eng::Resources::unload(tex);
    mUITextures.clear();
    eng::Resources::unloadUnused();
}

void TextureManager::Clear() {
    RemoveAll();
    RemoveAllUITexture();
}
