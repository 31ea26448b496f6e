#pragma once
// The built-in resources folder: assets shipped with the program and loaded by path ("Texture/UI/x",
// "Audio/Sound/y"), with no bundle to open first. A path names a file of the folder without its
// ending; its folder is read like a bundle (same loaders, same templates), once, on first use.
//
// Rules:
// - Paths are relative, '/'-separated; a path with an empty, "." or ".." segment, a backslash or a
//   leading '/' is refused (null), so nothing outside the folder is ever read.
// - A missing file gives null and is not remembered: a later load looks again.
// - What was loaded stays cached until unload(asset) or unloadUnused(), which drops the assets that
//   nobody else holds any more.
// Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/object.h"

namespace eng {

class Resources {
public:
    static void setRoot(const std::string& folder);
    static const std::string& root();

    // The first asset of the file whose type passes `accept` (a .png gives a texture and a sprite);
    // `kind` names that type in the cache.
    static std::shared_ptr<Object> load(const std::string& path, const std::function<bool(const Object&)>& accept,
                                        const std::string& kind);
    template <class T>
    static std::shared_ptr<T> load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(
            load(path, [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; }, typeid(T).name()));
    }
    // Forgets one loaded asset (the caller may still hold it).
    static void unload(const std::shared_ptr<Object>& asset);
    // Drops every cached asset that only the cache holds and closes the folders read so far.
    static void unloadUnused();
    // Forgets everything (tests).
    static void reset();
};

}  // namespace eng
