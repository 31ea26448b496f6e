/*
 * Guards texture decoding and material lookup so that missing input gives false or null instead of
 * a dereferenced null pointer.
 */
#include "game/promotion/PromletCommon.h"

bool PromletCommon::LoadImage(eng::Texture2D* texture, std::span<const std::uint8_t> data) {
    return texture && !data.empty() && texture->LoadImage(data);
}

std::shared_ptr<eng::Material> PromletCommon::GetFirstMaterial(const eng::SkeletonDataAsset* data) {
    if (!data || !data->skeletonData || !data->atlasAsset) return nullptr;
    return data->atlasAsset->PrimaryMaterial();
}
