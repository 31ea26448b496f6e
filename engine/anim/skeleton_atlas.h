#pragma once
// The text atlas of 2D skeletal animations: one or more pages (an image each), each with named regions.
//
// Both forms that exporters write are read:
//   page.png                      page.png
//   size: 256,256                   size: 256, 256
//   format: RGBA8888                filter: Linear, Linear
//   filter: Linear,Linear           pma: true
//   repeat: none                  head
//   head                            bounds: 2, 2, 40, 30
//     rotate: false                 offsets: 1, 1, 42, 32
//     xy: 2, 2                      rotate: 90
//     size: 40, 30
//     orig: 42, 32
//     offset: 1, 1
//     index: -1
// A blank line ends a page; the next non-blank line names the next page. Region positions count from the page's
// top-left corner; offsets count from the bottom-left of the original (untrimmed) image. "rotate: true" (or 90) means
// the region is stored turned 90 degrees counter-clockwise in the page, taking height x width pixels there.
// Other degrees are refused. Unknown keys are skipped (split, pad and later additions).
//
// Pages resolve their texture by page name through the caller's loader. A page marked "pma: true" holds
// premultiplied colours; its texture is turned back to straight alpha once, since the rasteriser blends straight
// alpha. Page textures get the filter and repeat of the page line (clamped edges unless "repeat" says otherwise).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace eng::skel {

struct AtlasPage {
    std::string name;
    int width = 0, height = 0;  // from "size"; the texture's size when the line is missing
    std::string format = "RGBA8888";
    FilterMode filter = FilterMode::Bilinear;
    WrapMode wrap = WrapMode::Clamp;
    bool pma = false;
    std::shared_ptr<Texture> texture;
};

struct AtlasRegion {
    std::string name;
    int page = 0;
    int x = 0, y = 0;           // top-left in the page, pixels
    int width = 0, height = 0;  // packed size, before rotation in the page
    float offsetX = 0, offsetY = 0;
    int originalWidth = 0, originalHeight = 0;
    int degrees = 0;  // 0 or 90
    int index = -1;
    // Texture coordinates of the packed rectangle, v counted up from the bottom row (engine convention):
    // (u, v) bottom-left, (u2, v2) top-right of the rectangle as it lies in the page.
    float u = 0, v = 0, u2 = 0, v2 = 0;
};

class Atlas : public Object {
public:
    static constexpr const char* kTypeName = "SkeletonAtlas";
    // Gives the texture of a page by its name; null refuses the atlas.
    using TextureLoader = std::function<std::shared_ptr<Texture>(const std::string& pageName)>;

    // Null with `error` set when the text is malformed, names no page, a region lies outside its page, or a page
    // texture cannot be had. `shaderName` becomes the shader of every page material.
    static std::shared_ptr<Atlas> parse(const std::string& text, const TextureLoader& textures,
                                        const std::string& shaderName, std::string* error);

    const std::vector<AtlasPage>& pages() const { return pages_; }
    const std::vector<AtlasRegion>& regions() const { return regions_; }
    const AtlasRegion* findRegion(const std::string& name) const;
    // One material per page ("_MainTex" = the page texture); the first is the one a graphic draws with.
    const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
    std::shared_ptr<Material> primaryMaterial() const { return materials_.empty() ? nullptr : materials_.front(); }

private:
    std::vector<AtlasPage> pages_;
    std::vector<AtlasRegion> regions_;
    std::unordered_map<std::string, size_t> byName_;
    std::vector<std::shared_ptr<Material>> materials_;
};

}  // namespace eng::skel
