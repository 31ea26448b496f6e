#pragma once
// Small helpers of the promotion library for downloaded art.
#include <cstdint>
#include <memory>
#include <span>

#include "engine/anim/skeleton_graphic.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

class PromletCommon {
public:
    // Decodes PNG or JPEG bytes into the texture; false without a texture or when the bytes do not decode.
    static bool LoadImage(eng::Texture2D* texture, std::span<const std::uint8_t> data);
    // The material of the skeleton's first atlas; null without skeleton data.
    static std::shared_ptr<eng::Material> GetFirstMaterial(const eng::SkeletonDataAsset* data);
};
