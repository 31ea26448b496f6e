#pragma once
// A small skeleton over a 16 x 16 atlas page of four plain colour squares, in the 3.x export form.
#include <memory>
#include <string>

#include "engine/anim/skeleton_atlas.h"
#include "engine/anim/skeleton_data.h"
#include "engine/render/texture.h"

namespace skeltest {

// Quadrants: red top-left, green top-right, blue bottom-left, white bottom-right (as the page image shows them).
inline std::shared_ptr<eng::Texture2D> pageTexture() {
    auto t = eng::Texture2D::Create(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            bool top = y >= 8, left = x < 8;  // texture rows count from the bottom
            eng::Color32 c = top ? (left ? eng::Color32{255, 0, 0, 255} : eng::Color32{0, 255, 0, 255})
                                 : (left ? eng::Color32{0, 0, 255, 255} : eng::Color32{255, 255, 255, 255});
            t->SetPixel32(x, y, c);
        }
    t->Apply();
    t->setName("fixture");
    return t;
}

inline const char* kAtlas = R"(
fixture.png
size: 16,16
format: RGBA8888
filter: Nearest,Nearest
repeat: none
red
  rotate: false
  xy: 0, 0
  size: 8, 8
  orig: 8, 8
  offset: 0, 0
  index: -1
green
  rotate: false
  xy: 8, 0
  size: 8, 8
  orig: 8, 8
  offset: 0, 0
  index: -1
blue
  rotate: false
  xy: 0, 8
  size: 8, 8
  orig: 8, 8
  offset: 0, 0
  index: -1
white
  rotate: false
  xy: 8, 8
  size: 8, 8
  orig: 8, 8
  offset: 0, 0
  index: -1
)";

// root -> arm (x 10, length 20) -> hand (x 20). "swing": the arm turns 0 -> 90 degrees over 1 s (linear), the
// root steps to x 10 at 1 s, the hand eases (symmetric Bezier) 0 -> 120, the arm slot fades to half-transparent
// yellow and the hand's attachment goes at 0.5 s. "pop": 0.5 s, once, the hand grows to scale 2.
inline const char* kSkeleton = R"({
  "skeleton": {"width": 40, "height": 20},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 10, "length": 20},
    {"name": "hand", "parent": "arm", "x": 20}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "red"},
    {"name": "arm", "bone": "arm", "attachment": "green"},
    {"name": "hand", "bone": "hand", "attachment": "blue"}
  ],
  "skins": [
    {"name": "default", "attachments": {
      "body": {"red": {"width": 8, "height": 8}},
      "arm": {"green": {"x": 10, "width": 20, "height": 8}},
      "hand": {"blue": {"width": 8, "height": 8}}
    }},
    {"name": "alt", "attachments": {
      "body": {"red": {"name": "white", "width": 8, "height": 8}}
    }}
  ],
  "animations": {
    "swing": {
      "bones": {
        "arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]},
        "root": {"translate": [{"time": 0, "x": 0, "y": 0, "curve": "stepped"}, {"time": 1, "x": 10, "y": 0}]},
        "hand": {"rotate": [{"time": 0, "angle": 0, "curve": 0.25, "c2": 0, "c3": 0.75, "c4": 1},
                            {"time": 1, "angle": 120}]}
      },
      "slots": {
        "arm": {"color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "ffff0080"}]},
        "hand": {"attachment": [{"time": 0.5, "name": null}]}
      }
    },
    "pop": {
      "bones": {"hand": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 0.5, "x": 2, "y": 2}]}}
    }
  }
})";

inline std::shared_ptr<eng::skel::Atlas> atlas(const std::string& text = kAtlas) {
    std::string error;
    auto tex = pageTexture();
    return eng::skel::Atlas::parse(
        text, [tex](const std::string& page) { return page == "fixture.png" ? tex : nullptr; }, "Unlit/Texture",
        &error);
}

inline std::shared_ptr<eng::skel::SkeletonData> data(const std::string& json = kSkeleton, float scale = 1.0f) {
    auto a = atlas();
    std::string error;
    return a ? eng::skel::SkeletonData::parse(json, *a, scale, &error) : nullptr;
}

}  // namespace skeltest
