#include "game/toolkit/SpriteAsset.h"

#include "engine/core/registry.h"

namespace {

std::shared_ptr<eng::Texture2D> WhiteTexture() {
    // Created on the first call and shared by all graphics that lack an atlas texture.
    static const std::shared_ptr<eng::Texture2D> white = [] {
        auto t = eng::Texture2D::Create(1, 1);
        t->SetPixel32(0, 0, eng::Color32(255, 255, 255, 255));
        t->Apply();
        return t;
    }();
    return white;
}

}  // namespace

std::shared_ptr<eng::Texture> SpriteGraphic::mainTexture() const {
    if (m_spriteAsset && m_spriteAsset->texSource) return m_spriteAsset->texSource;
    return WhiteTexture();
}

void SpriteGraphic::registerType() { eng::ComponentRegistry::add<SpriteGraphic>("SpriteGraphic").inherit<eng::Graphic>(); }
