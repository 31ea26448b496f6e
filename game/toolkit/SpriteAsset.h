#pragma once
// The records of an inline-sprite atlas (sprites drawn inside a text at tags) and the graphic that draws
// from such an atlas. Nothing in the game uses them; they are kept for texts that carry sprite tags.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

// One sprite of the atlas: its number, name, pivot, rectangle in the atlas and the sprite itself.
struct SpriteAssetInfor {
    int ID = 0;
    std::string name;
    eng::Vec2 pivot;
    eng::Rect rect;
    std::shared_ptr<eng::Sprite> sprite;
};

// The atlas: its texture and its sprites.
struct SpriteAsset {
    std::shared_ptr<eng::Texture2D> texSource;
    std::vector<SpriteAssetInfor> listSpriteAssetInfor;
};

// One sprite tag found in a text.
struct SpriteTagInfor {
    std::string name;
    int index = 0;
    eng::Vec2 size;
};

// The mesh of one inline sprite, placed at a position in the text.
struct InlineSpriteInfor {
    eng::Vec3 textpos;
    std::vector<eng::Vec3> vertices;
    std::vector<eng::Vec2> uv;
    std::vector<int> triangles;
};

// A UI graphic textured with its atlas: the atlas's texture, or plain white without an atlas or texture.
class SpriteGraphic : public eng::Graphic {
public:
    std::shared_ptr<SpriteAsset> m_spriteAsset;

    std::shared_ptr<eng::Texture> mainTexture() const override;

    static void registerType();
};
