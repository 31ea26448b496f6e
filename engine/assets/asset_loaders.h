#pragma once
// Turns asset files into engine objects by file ending. Modules register the endings they know
// (render: ".png", ".atlas.json"; audio: ".wav"; anim: ".controller.json", ".curve.json").
// A loader gets the bytes and the asset name (file name without the ending) and returns the objects the
// file yields under their names: a .png gives a texture and a sprite of the same name, an atlas gives one
// sprite per entry. `siblings` finds another file of the same bundle by file name (an atlas needs its .png).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/object.h"

namespace eng {

struct LoadedAsset {
    std::string name;
    std::shared_ptr<Object> object;
};

using SiblingReader = std::function<const std::vector<uint8_t>*(const std::string& fileName)>;
using AssetLoader = std::function<std::vector<LoadedAsset>(const std::vector<uint8_t>& bytes, const std::string& name,
                                                           const SiblingReader& siblings)>;

class AssetLoaders {
public:
    // `ending` includes the dot: ".png", ".atlas.json". A later registration replaces an earlier one.
    static void add(const std::string& ending, AssetLoader loader);
    // The loader whose ending matches the end of `fileName` (longest ending wins), or null.
    static const AssetLoader* find(const std::string& fileName, std::string* endingOut = nullptr);
};

}  // namespace eng
