/*
 * Packs sprites into one image of power-of-two width and describes their places in a JSON sheet.
 * One pass rejects duplicate names and picks the width, sorting fixes the order, and a second pass
 * assigns places before pixels are copied. The places and sprites lists share indices, so the
 * order must not change after the sort.
 */
#include "tools/art/atlas_packer.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>
#include <stdexcept>

namespace art {

Atlas packAtlas(const std::string& keyPath, const std::string& name, std::vector<SpriteImage> sprites) {
    constexpr int kPad = 2;
    std::set<std::string> names;
    int widest = 0, area = 0;
    for (const SpriteImage& s : sprites) {
        if (!names.insert(s.name).second) throw std::runtime_error("sprite " + s.name + " twice in " + name);
        widest = std::max(widest, s.image.width + 2 * kPad);
        area += (s.image.width + 2 * kPad) * (s.image.height + 2 * kPad);
    }
    // The area is only a lower bound, since shelves waste space; the height grows to fit. An area
    // of 90000 exceeds 256 * 256 = 65536, so the width becomes 512.
    int width = 256;
    while (width < widest || width * width < area)
        width *= 2;

    std::sort(sprites.begin(), sprites.end(), [](const SpriteImage& a, const SpriteImage& b) {
        if (a.image.height != b.image.height) return a.image.height > b.image.height;
        return a.name < b.name;
    });
    struct Place {
        int x, y;
    };
    std::vector<Place> places;
    int x = 0, y = 0, shelf = 0;
    for (const SpriteImage& s : sprites) {
        int w = s.image.width + 2 * kPad, h = s.image.height + 2 * kPad;
        // The width is at least that of the widest padded sprite, so a sprite that starts a new
        // shelf fits on it.
        if (x + w > width) {
            x = 0;
            y += shelf;
            shelf = 0;
        }
        places.push_back({x + kPad, y + kPad});
        x += w;
        shelf = std::max(shelf, h);
    }
    // Rounds up to a multiple of 4: 101 rows become 104.
    int height = (y + shelf + 3) / 4 * 4;

    Atlas atlas{keyPath, name, RgbaImage(width, height), "", {}};
    std::string list;
    for (size_t i = 0; i < sprites.size(); ++i) {
        const SpriteImage& s = sprites[i];
        for (int sy = 0; sy < s.image.height; ++sy)
            for (int sx = 0; sx < s.image.width; ++sx)
                std::copy_n(s.image.at(sx, sy), 4, atlas.image.at(places[i].x + sx, places[i].y + sy));
        // Flips y for the sheet: in a 104-row image, a 40-row sprite placed at y 2 gets bottom 104
        // - 42 = 62.
        int bottom = height - (places[i].y + s.image.height);
        nlohmann::ordered_json sprite = {{"name", s.name},
                                         {"rect", {places[i].x, bottom, s.image.width, s.image.height}},
                                         {"pivot", {0.5, 0.5}},
                                         {"border", {s.border[0], s.border[1], s.border[2], s.border[3]}}};
        list += (i == 0 ? "\n  " : ",\n  ") + sprite.dump();
        atlas.spriteNames.push_back(s.name);
    }
    std::sort(atlas.spriteNames.begin(), atlas.spriteNames.end());
    // One sprite per line keeps the sheet readable and its diffs small.
    atlas.sheetJson = "{\"sprites\": [" + list + "\n]}\n";
    return atlas;
}

}  // namespace art
