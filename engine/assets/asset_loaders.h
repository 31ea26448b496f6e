#pragma once
// Turns asset files into engine objects by file ending. Modules register the endings they know
// (render: ".png", ".atlas.json"; audio: ".wav"; anim: ".controller.json", ".curve.json").
// A loader gets the bytes and the asset name (file name without the ending) and returns the objects the
// file yields under their names: a .png gives a texture and a sprite of the same name, an atlas gives one
// sprite per entry. `siblings` finds another file of the same bundle by file name (an atlas needs its .png).
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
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

// Work kept while a bundle's files load, so that the loaders of several files over the same sibling bytes
// (a .png under its texture, its atlas, a material, skeleton pages) do it once. Kept only while a
// LoaderMemo lives on the thread (the outermost, when they nest); a lookup compares the bytes in full, so
// other bytes that come to lie at the same place are never taken for them.
class LoaderMemo {
public:
    LoaderMemo();
    ~LoaderMemo();
    LoaderMemo(const LoaderMemo&) = delete;
    LoaderMemo& operator=(const LoaderMemo&) = delete;
    // What was kept for these bytes, or null (also when no memo lives on the thread).
    static std::shared_ptr<const void> find(std::span<const uint8_t> bytes);
    static void keep(std::span<const uint8_t> bytes, std::shared_ptr<const void> value);
};

class AssetLoaders {
public:
    // `ending` includes the dot: ".png", ".atlas.json". A later registration replaces an earlier one.
    static void add(const std::string& ending, AssetLoader loader);
    // The loader whose ending matches the end of `fileName` (longest ending wins), or null.
    static const AssetLoader* find(const std::string& fileName, std::string* endingOut = nullptr);
};

}  // namespace eng
