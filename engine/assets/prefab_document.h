#pragma once
// Prefab and scene documents: JSON object trees with components and their field values.
//
// An object:  {"name": "Panel", "active": true, "layer": 5 | "UI", "tag": "...",
//              "components": [{"type": "RectTransform", "anchorMin": [0, 0], ...},
//                             {"type": "Image", "enabled": true, "sprite": "btn_back", "color": "#ffcc00"}],
//              "children": [ ...objects... ]}
// A scene:    {"layers": {"8": "mode"}, "bundles": ["<key path>", ...], "objects": [ ...root objects... ]}
//             (the bundles are opened before the objects are built and stay open)
//
// Field values by kind: bool; number; string; [x, y(, z(, w))] for vectors; quaternions as [x, y, z, w] or
// Euler degrees [x, y, z]; colours as [r, g, b(, a)] in 0..1 or "#rrggbb(aa)"; rects as [x, y, w, h];
// object references {"ref": "a/b"} by path from the document root ("" is the root; in a scene the first
// segment is a root object's name); component references {"ref": "a/b"} (the field's type picks the
// component on that object); assets "name" or {"asset": "name"} from the document's own bundle, or
// {"bundle": "<key path>", "asset": "name"} from another open bundle; lists as arrays; null for none.
// A component of type "Transform" or "RectTransform" sets the object's transform. A field named "type"
// (Image.type) goes in a nested object: {"type": "Image", "fields": {"type": 1}}.
//
// Bad input never throws: malformed JSON gives null; an unknown component type or field, a value of the
// wrong shape or a reference that does not resolve is logged with the file and the object's path and left out.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"

namespace eng {

class AssetBundle;

class PrefabDocument {
public:
    // A detached template (not in the world) built from a prefab document, or null.
    static std::shared_ptr<GameObject> parse(const std::string& json, const std::string& source,
                                             AssetBundle* ownBundle = nullptr);
    // Builds a scene document's root objects into the current world, wakes them up and returns them.
    // An empty list when the document is malformed.
    static std::vector<GameObject*> loadScene(const std::string& json, const std::string& source);
    static std::vector<GameObject*> loadSceneFile(const std::string& path);
};

}  // namespace eng
