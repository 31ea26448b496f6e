/*
 * Draws small pictures in code, rigs them into animated skeletons and returns each as skeleton
 * JSON, a text atlas and one packed page image. A builder function makes a Rig, adds the images
 * first, then bones, slots and regions, then the timelines, and ends with finish(), which packs
 * the images and writes the texts. A region looks up the size of its image, so the image must
 * exist by then; bone and slot names are not checked. Drawing counts y downwards, the skeleton
 * counts it upwards. The promotion sample uses an older spelling of the same data, chosen when its
 * Rig is made.
 */
#include "tools/skelart/skel_art.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <stdexcept>

#include "tools/art/atlas_packer.h"
#include "tools/art/canvas.h"

namespace skelart {
namespace {

using Json = nlohmann::ordered_json;
using art::Canvas;
using art::Colour;
using art::hex;

// The UI sheets' palette.
const Colour kBlue = hex("#5b8def");
const Colour kBlueDeep = hex("#2e78ff");
const Colour kGreen = hex("#4cc38a");
const Colour kGreenDark = hex("#32a06c");
const Colour kYellow = hex("#ffc94a");
const Colour kYellowDark = hex("#e9a21f");
const Colour kPink = hex("#ff6f91");
const Colour kCoral = hex("#ff8a5b");
const Colour kInk = hex("#3d4660");
const Colour kWhite = hex("#ffffff");
const Colour kShadow = hex("#1e2a4a", 0.18f);
const Colour kSkin = hex("#ffd2b3");
const Colour kSkinDark = hex("#e9a983");

// How a value travels from one key to the next. The ease is given on the key where the stretch
// begins, so the last key of a timeline needs none.
enum class Ease { Linear, Stepped, Out, In, InOut, Back };

// Two handles of a cubic curve, (c1, c2) and (c3, c4), each with time first and value second, as
// shares of the way between two keys. Handles (0, 0) and (1, 1) give a straight line; a value
// share above 1 goes past the target.
struct Curve {
    float c1, c2, c3, c4;
};

// Linear and Stepped would both end in the default line, so key() sorts them out before it calls
// this.
Curve curveOf(Ease e) {
    switch (e) {
        case Ease::Out: return {0.2f, 0.7f, 0.4f, 1.0f};
        case Ease::In: return {0.6f, 0.0f, 0.8f, 0.3f};
        case Ease::InOut: return {0.45f, 0.0f, 0.55f, 1.0f};
        case Ease::Back: return {0.3f, 0.0f, 0.35f, 1.5f};  // overshoots, then settles on the next key
        default: return {0, 0, 1, 1};
    }
}

struct K1 {
    float t, v;
    Ease e = Ease::Linear;
};
struct K2 {
    float t, x, y;
    Ease e = Ease::Linear;
};
// `rgba` is eight hex digits with the opacity last: "ffffff00" makes a slot invisible, "ffffffff"
// shows it untinted.
struct KC {
    float t;
    const char* rgba;
    Ease e = Ease::Linear;
};

// num() parses this text back into a number. 0.1f widened to double would be written as
// 0.10000000149011612, whereas "0.100" parses to 0.1.
std::string fmt(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.3f", v);
    return b;
}

// Numbers rounded to 3 decimals keep the files small and stable.
Json num(float v) { return Json::parse(fmt(v)); }

// Rigs one skeleton: its images, bones, slots, skins and animations.
class Rig {
public:
    // The JSON type keeps keys in the order they are first set, so these three lead the file.
    // finish() later replaces the "skeleton" value, which keeps its place at the front.
    explicit Rig(bool olderForms = false) : older_(olderForms) {
        root_["skeleton"] = Json::object();
        root_["bones"] = Json::array();
        root_["slots"] = Json::array();
    }

    // Runs `draw` at once, so the callback may borrow local variables of its caller. The picture
    // goes to the packer list and its size to the table that region() reads; each name should be
    // used once, as the list would keep both pictures and the table only the last size.
    void image(const std::string& name, int w, int h, const std::function<void(Canvas&)>& draw) {
        Canvas c(w, h);
        draw(c);
        parts_.push_back({name, c.image(), {0, 0, 0, 0}});
        sizes_[name] = {w, h};
    }

    void bone(const std::string& name, const std::string& parent, float x, float y, float rotation = 0,
              float length = 0) {
        // Fields equal to zero are left out, as is the parent of the root. Bones are written in
        // the order of the calls, and the builders here name a parent before its children.
        Json b = {{"name", name}};
        if (!parent.empty()) b["parent"] = parent;
        if (length != 0) b["length"] = num(length);
        if (x != 0) b["x"] = num(x);
        if (y != 0) b["y"] = num(y);
        if (rotation != 0) b["rotation"] = num(rotation);
        root_["bones"].push_back(b);
    }

    void slot(const std::string& name, const std::string& bone, const std::string& attachment,
              const std::string& colour = "") {
        // Slots are written in call order, and the builders go from back to front: paintPot()
        // starts with the shadow and ends with the count label. `colour` is the tint outside of
        // any colour timeline, and an empty `attachment` leaves the slot showing nothing at first.
        Json s = {{"name", name}, {"bone", bone}};
        if (!colour.empty()) s["color"] = colour;
        if (!attachment.empty()) s["attachment"] = attachment;
        root_["slots"].push_back(s);
    }

    // A region attachment named `name` in `skin`, showing image `path` at its full size.
    void region(const std::string& skin, const std::string& slot, const std::string& name, const std::string& path,
                float x, float y, float rotation = 0) {
        // The size comes from the drawn picture, so it cannot drift from the art.
        auto it = sizes_.find(path);
        if (it == sizes_.end()) throw std::runtime_error("skeletal art: no image " + path);
        Json a = Json::object();
        // The path is written only where it differs from the name, as for the attachment "pot"
        // that shows image "pot_blue" in one skin and "pot_gold" in the other.
        if (path != name) a["path"] = path;
        if (x != 0) a["x"] = num(x);
        if (y != 0) a["y"] = num(y);
        if (rotation != 0) a["rotation"] = num(rotation);
        a["width"] = it->second.first;
        a["height"] = it->second.second;
        skins_[skin][slot][name] = a;
    }

    void rotate(const std::string& anim, const std::string& bone, const std::vector<K1>& keys) {
        // The lookups create missing levels, and the first push_back turns the empty value into an
        // array. A second call for the same animation and bone appends to the same list, so keys
        // must be passed in rising time.
        Json& list = animations_[anim]["bones"][bone]["rotate"];
        for (const K1& k : keys) list.push_back(key(k.t, {{"angle", k.v}}, k.e));
    }
    void translate(const std::string& anim, const std::string& bone, const std::vector<K2>& keys) {
        Json& list = animations_[anim]["bones"][bone]["translate"];
        for (const K2& k : keys) list.push_back(key(k.t, {{"x", k.x}, {"y", k.y}}, k.e));
    }
    void scale(const std::string& anim, const std::string& bone, const std::vector<K2>& keys) {
        Json& list = animations_[anim]["bones"][bone]["scale"];
        for (const K2& k : keys) list.push_back(key(k.t, {{"x", k.x}, {"y", k.y}}, k.e));
    }
    void color(const std::string& anim, const std::string& slot, const std::vector<KC>& keys) {
        Json& list = animations_[anim]["slots"][slot]["color"];
        for (const KC& k : keys) {
            // Colours are text and not numbers, so the key is made without values and the colour
            // is added afterwards.
            Json j = key(k.t, {}, k.e);
            j["color"] = k.rgba;
            list.push_back(j);
        }
    }
    void attachment(const std::string& anim, const std::string& slot,
                    const std::vector<std::pair<float, std::string>>& keys) {
        Json& list = animations_[anim]["slots"][slot]["attachment"];
        // Attachments switch at once, so these keys have no curve. An empty name is written as
        // null, which empties the slot from that time on.
        for (const auto& [t, name] : keys) {
            Json j = {{"time", num(t)}};
            j["name"] = name.empty() ? Json(nullptr) : Json(name);
            list.push_back(j);
        }
    }

    // Call this last, since it copies what the rig has gathered so far. It adds skins and
    // animations to the JSON, packs the pictures, and has the atlas text name the page as `name` +
    // ".png".
    Skeletal finish(const std::string& keyPath, const std::string& name, float width, float height) {
        root_["skeleton"] = {{"width", num(width)}, {"height", num(height)}, {"images", "./images/"}};
        if (older_) {
            // The older form maps each skin name straight to its slots; the newer one is a list of
            // objects with "name" and "attachments". Both come out sorted by skin name because
            // skins_ is a std::map.
            Json skins = Json::object();
            for (auto& [skin, slots] : skins_) skins[skin] = slots;
            root_["skins"] = skins;
        } else {
            Json skins = Json::array();
            for (auto& [skin, slots] : skins_) skins.push_back({{"name", skin}, {"attachments", slots}});
            root_["skins"] = skins;
        }
        // Set even when there are no timelines, so the key is present in each file.
        root_["animations"] = Json::object();
        for (auto& [anim, body] : animations_) root_["animations"][anim] = body;
        Skeletal out;
        out.keyPath = keyPath;
        out.name = name;
        out.skeletonJson = root_.dump(1, '\t') + "\n";
        art::Atlas sheet = art::packAtlas(keyPath, name, parts_);
        out.page = sheet.image;
        out.atlasText = atlasText(name + ".png", sheet);
        return out;
    }

private:
    // Builds one timeline key in field order: time, values, curve. A linear key carries no curve
    // field at all.
    Json key(float t, std::vector<std::pair<const char*, float>> values, Ease e) const {
        Json j = {{"time", num(t)}};
        for (const auto& [k, v] : values) j[k] = num(v);
        if (e == Ease::Stepped) {
            j["curve"] = "stepped";
        } else if (e != Ease::Linear) {
            Curve c = curveOf(e);
            // Ease::Out becomes "curve": [0.2, 0.7, 0.4, 1.0] in the older form. The newer form
            // spreads the same numbers over "curve", "c2", "c3" and "c4".
            if (older_) {
                j["curve"] = {num(c.c1), num(c.c2), num(c.c3), num(c.c4)};
            } else {
                j["curve"] = num(c.c1);
                j["c2"] = num(c.c2);
                j["c3"] = num(c.c3);
                j["c4"] = num(c.c4);
            }
        }
        return j;
    }

    // The sheet's rects count y from the bottom; the text atlas counts from the top.
    std::string atlasText(const std::string& page, const art::Atlas& sheet) const {
        // The packer reports its placements as JSON with a "sprites" list, each entry holding a
        // name and a rect of x, y, width and height.
        Json parsed = Json::parse(sheet.sheetJson);
        int h = sheet.image.height;
        std::string t = (older_ ? "\n" : "") + page + "\n";
        const char* ind = older_ ? "  " : "\t";
        if (older_) {
            t += "size: " + std::to_string(sheet.image.width) + "," + std::to_string(h) +
                 "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
        } else {
            t += std::string(ind) + "size: " + std::to_string(sheet.image.width) + ", " + std::to_string(h) + "\n" +
                 ind + "filter: Linear, Linear\n";
        }
        // Going through a map sorts the entries by name, so their order does not depend on how the
        // packer placed them.
        std::map<std::string, Json> byName;
        for (const Json& s : parsed["sprites"]) byName[s["name"].get<std::string>()] = s["rect"];
        for (const auto& [name, r] : byName) {
            int x = r[0], y = r[1], w = r[2], rh = r[3];
            // On a page 256 high, a rect with y 10 and height 40 ends 50 above the bottom, so its
            // top is at 256 - 50 = 206.
            int top = h - (y + rh);
            if (older_) {
                // The original size repeats the packed size and the offset is zero, which
                // describes a picture that is neither trimmed nor rotated.
                t += name + "\n  rotate: false\n  xy: " + std::to_string(x) + ", " + std::to_string(top) +
                     "\n  size: " + std::to_string(w) + ", " + std::to_string(rh) + "\n  orig: " + std::to_string(w) +
                     ", " + std::to_string(rh) + "\n  offset: 0, 0\n  index: -1\n";
            } else {
                t += name + "\n\tbounds: " + std::to_string(x) + ", " + std::to_string(top) + ", " + std::to_string(w) +
                     ", " + std::to_string(rh) + "\n";
            }
        }
        return t;
    }

    // Selects the older spelling in key(), finish() and atlasText(); it is set once because all
    // parts of one export must agree.
    bool older_;
    Json root_;
    std::vector<art::SpriteImage> parts_;
    // Width and height by image name, filled by image() and read by region().
    std::map<std::string, std::pair<int, int>> sizes_;
    std::map<std::string, Json> skins_;       // skin -> slot -> attachment -> fields
    std::map<std::string, Json> animations_;  // sorted by name
};

// A soft glow: a shape's colour fading out over `reach` pixels.
void glow(Canvas& c, const art::Sdf& shape, Colour col, float reach) {
    // Paints six grown copies from the widest to the narrowest. With reach 36 the first extends 36
    // pixels at 1/7 * 0.35 = 0.05 of the opacity, the last 6 pixels at 6/7 * 0.35 = 0.3. The
    // copies overlap, so colour builds up towards the shape.
    for (int i = 6; i >= 1; --i) {
        Colour k = col;
        k.a = col.a * (1.0f - static_cast<float>(i) / 7.0f) * 0.35f;
        c.fill(art::offset(shape, reach * static_cast<float>(i) / 6.0f), k);
    }
}

art::Sdf sparkle(float cx, float cy, float r) { return art::star(cx, cy, r, r * 0.28f, 4); }

// The sliding highlight behind the selected tab of the home's tab bar: a blue pill with a glow and two sparks.
// "animation" pops it in, "animation3" stretches it while it slides, "animation2" settles it.
Skeletal tabHighlight() {
    Rig r;
    // The shape keeps 40 pixels to each edge of the picture, enough for the glow's reach of 36.
    r.image("hl_glow", 300, 170, [](Canvas& c) { glow(c, art::roundRect(40, 40, 220, 90, 45), kBlue, 36); });
    r.image("hl_pill", 236, 108, [](Canvas& c) {
        c.shadow(art::roundRect(8, 12, 220, 90, 45), kShadow, 6);
        c.fillVertical(art::roundRect(8, 8, 220, 90, 45), hex("#6f9dff"), 8, kBlueDeep, 98);
        c.fill(art::roundRect(30, 16, 176, 22, 11), hex("#ffffff", 0.28f));
    });
    r.image("hl_spark", 40, 40, [](Canvas& c) {
        c.fill(sparkle(20, 20, 18), hex("#ffffff", 0.95f));
        c.fill(art::circle(20, 20, 4), kWhite);
    });
    r.bone("root", "", 0, 0);
    r.bone("pill", "root", 0, 0);
    // The sparks hang on the pill bone, so they follow its stretching in addition to their own
    // motion.
    r.bone("spark1", "pill", -96, 40);
    r.bone("spark2", "pill", 100, -30);
    r.slot("glow", "pill", "hl_glow");
    r.slot("pill", "pill", "hl_pill");
    // Starts fully transparent, so a spark shows only while a colour timeline raises its opacity.
    r.slot("spark1", "spark1", "hl_spark", "ffffff00");
    r.slot("spark2", "spark2", "hl_spark", "ffffff00");
    r.region("default", "glow", "hl_glow", "hl_glow", 0, 0);
    r.region("default", "pill", "hl_pill", "hl_pill", 0, 0);
    r.region("default", "spark1", "hl_spark", "hl_spark", 0, 0);
    r.region("default", "spark2", "hl_spark", "hl_spark", 0, 0);

    r.scale("animation", "pill", {{0, 0.4f, 0.4f, Ease::Out}, {0.18f, 1.08f, 1.08f, Ease::InOut}, {0.32f, 1, 1}});
    r.color("animation", "glow", {{0, "ffffff00", Ease::Out}, {0.25f, "ffffffff"}});
    for (const char* s : {"spark1", "spark2"}) {
        r.color("animation", s, {{0.08f, "ffffff00"}, {0.2f, "ffffffff", Ease::In}, {0.42f, "ffffff00"}});
        r.scale("animation", s, {{0.08f, 0.2f, 0.2f, Ease::Out}, {0.3f, 1.1f, 1.1f}, {0.42f, 0.6f, 0.6f}});
        r.rotate("animation", s, {{0.08f, 0}, {0.42f, 90}});
    }
    r.translate("animation", "spark1", {{0.08f, 12, -8, Ease::Out}, {0.42f, -10, 8}});
    r.translate("animation", "spark2", {{0.08f, -12, 8, Ease::Out}, {0.42f, 10, -8}});

    // Begins at the rest scale where "animation" ends, and stops at 1.2 by 0.9 with the glow at
    // "ffffff99". "animation2" starts from exactly these values, so the three play one after
    // another without a jump; change both sides together.
    r.scale("animation3", "pill", {{0, 1, 1, Ease::Out}, {0.15f, 1.32f, 0.84f, Ease::InOut}, {0.35f, 1.2f, 0.9f}});
    r.color("animation3", "glow", {{0, "ffffffff"}, {0.35f, "ffffff99"}});

    r.scale("animation2", "pill", {{0, 1.2f, 0.9f, Ease::Out}, {0.12f, 0.94f, 1.07f, Ease::InOut}, {0.28f, 1, 1}});
    r.color("animation2", "glow", {{0, "ffffff99", Ease::Out}, {0.28f, "ffffffff"}});
    r.color("animation2", "spark1", {{0.05f, "ffffff00"}, {0.16f, "ffffffff"}, {0.34f, "ffffff00"}});
    r.scale("animation2", "spark1", {{0.05f, 0.3f, 0.3f, Ease::Out}, {0.2f, 1, 1}, {0.34f, 0.5f, 0.5f}});
    return r.finish("multi/ugui_home", "tab_highlight", 300, 170);
}

// The points are offsets from the centre in shares of `s`. For tick(42, 36, 64, 13) they are about
// (15, 37), (34, 55) and (71, 16); y grows downwards, so the middle point is the lowest.
art::Sdf tick(float cx, float cy, float s, float width) {
    return art::polyline({{cx - s * 0.42f, cy + s * 0.02f}, {cx - s * 0.12f, cy + s * 0.3f}, {cx + s * 0.45f, cy - s * 0.32f}},
                         width);
}

// The calendar's tick of a claimed day: a green badge whose mark pops in ("animation"), then breathes once
// ("idle2"). Both end on the rest pose.
Skeletal dailyTick() {
    Rig r;
    r.image("ok_badge", 128, 128, [](Canvas& c) {
        c.shadow(art::circle(64, 67, 54), kShadow, 6);
        c.fill(art::circle(64, 64, 56), kWhite);
        c.fillVertical(art::circle(64, 64, 49), kGreen, 16, kGreenDark, 112);
        c.fill(art::arc(64, 64, 40, 5, 200, 250), hex("#ffffff", 0.55f));
    });
    r.image("ok_mark", 84, 70, [](Canvas& c) { c.fill(tick(42, 36, 64, 13), kWhite); });
    r.image("ok_ring", 150, 150, [](Canvas& c) { c.fill(art::ring(75, 75, 66, 6), hex("#8be3b6")); });
    r.image("ok_star", 36, 36, [](Canvas& c) { c.fill(sparkle(18, 18, 17), kYellow); });
    r.bone("root", "", 0, 0);
    r.bone("badge", "root", 0, 0);
    // This turn of -12 is undone by the 12 degrees of the "ok_mark" region, so the mark stands
    // upright at rest while its bone axes are tilted.
    r.bone("mark", "badge", 0, 0, -12);
    r.bone("ring", "root", 0, 0);
    r.bone("star", "root", 46, 46);
    r.slot("ring", "ring", "ok_ring", "ffffff00");
    r.slot("badge", "badge", "ok_badge");
    r.slot("mark", "mark", "ok_mark");
    r.slot("star", "star", "ok_star", "ffffff00");
    r.region("default", "ring", "ok_ring", "ok_ring", 0, 0);
    r.region("default", "badge", "ok_badge", "ok_badge", 0, 0);
    r.region("default", "mark", "ok_mark", "ok_mark", 2, -2, 12);
    r.region("default", "star", "ok_star", "ok_star", 0, 0);

    r.scale("animation", "badge", {{0, 0, 0, Ease::Out}, {0.2f, 1.18f, 1.18f, Ease::InOut}, {0.34f, 1, 1}});
    // The two zero keys hold the mark hidden until 0.12, while the badge is already growing; with
    // only the first it would start to grow at once.
    r.scale("animation", "mark", {{0, 0, 0}, {0.12f, 0, 0, Ease::Back}, {0.36f, 1, 1}});
    r.rotate("animation", "mark", {{0.12f, -30, Ease::Out}, {0.36f, 0}});
    // The ring widens while it fades. It ends at scale 1.25 and not at 1, which is not seen
    // because its opacity has reached zero by then; the same holds for the star's final turn of
    // 120 degrees.
    r.scale("animation", "ring", {{0.1f, 0.6f, 0.6f, Ease::Out}, {0.5f, 1.25f, 1.25f}});
    r.color("animation", "ring", {{0.1f, "ffffffff", Ease::In}, {0.5f, "ffffff00"}});
    r.color("animation", "star", {{0.2f, "ffffff00"}, {0.3f, "ffffffff"}, {0.55f, "ffffff00"}});
    r.rotate("animation", "star", {{0.2f, 0}, {0.55f, 120}});

    r.scale("idle2", "badge", {{0, 1, 1, Ease::InOut}, {0.3f, 1.07f, 1.07f, Ease::InOut}, {0.6f, 1, 1}});
    r.color("idle2", "ring", {{0, "ffffff00"}, {0.2f, "ffffff66"}, {0.6f, "ffffff00"}});
    r.scale("idle2", "ring", {{0, 0.85f, 0.85f}, {0.6f, 1.1f, 1.1f}});
    return r.finish("multi/ugui_daily", "daily_ok", 150, 150);
}

// A paint pot with its paint: blue for the 10-pot reward (skin "pifu"), pink and gold for 20 (skin "pifu2").
void drawPot(Canvas& c, Colour body, Colour dark) {
    // Painted from back to front. The rim comes after the body because it overlaps the body's top
    // and is wider, from x 8 to 120 against 14 to 114.
    c.shadow(art::roundRect(14, 30, 100, 92, 18), kShadow, 6);
    c.fillVertical(art::roundRect(14, 26, 100, 92, 18), body, 26, dark, 118);
    c.fill(art::roundRect(8, 18, 112, 22, 11), dark);
    c.fill(art::roundRect(26, 50, 14, 52, 7), hex("#ffffff", 0.35f));
}

void drawPaint(Canvas& c, Colour paint) {
    c.fill(art::ellipse(54, 26, 50, 20), paint);
    // Two drips: both circles reach down to y 50, past the lower edge of the ellipse at 26 + 20 =
    // 46.
    c.fill(art::unite(art::circle(24, 38, 12), art::circle(80, 40, 10)), paint);
    c.fill(art::ellipse(40, 20, 16, 6), hex("#ffffff", 0.45f));
}

Skeletal paintPot(const art::ArtFonts& fonts) {
    Rig r;
    r.image("pot_shadow", 120, 30, [](Canvas& c) { c.fill(art::ellipse(60, 15, 54, 12), kShadow); });
    r.image("pot_blue", 128, 128, [](Canvas& c) { drawPot(c, hex("#7aa7ff"), kBlueDeep); });
    r.image("pot_gold", 128, 128, [](Canvas& c) { drawPot(c, kYellow, kYellowDark); });
    r.image("paint_blue", 108, 56, [](Canvas& c) { drawPaint(c, hex("#3f6fd1")); });
    r.image("paint_pink", 108, 56, [](Canvas& c) { drawPaint(c, kPink); });
    r.image("drop_blue", 24, 32, [](Canvas& c) {
        // A round drop with a pointed top: the triangle's base lies inside the circle and its tip
        // is at y 1.
        c.fill(art::unite(art::circle(12, 20, 10), art::polygon({{3, 17}, {21, 17}, {12, 1}})), hex("#3f6fd1"));
    });
    r.image("drop_pink", 24, 32, [](Canvas& c) {
        c.fill(art::unite(art::circle(12, 20, 10), art::polygon({{3, 17}, {21, 17}, {12, 1}})), kPink);
    });
    // Returns a drawing callback for image(). The text is kept as a pointer, which suits the
    // string literals passed below.
    auto label = [&fonts](const char* text, Colour face) {
        return [&fonts, text, face](Canvas& c) {
            c.shadow(art::roundRect(6, 8, 84, 44, 22), kShadow, 4);
            c.fill(art::roundRect(6, 6, 84, 44, 22), face);
            art::drawText(c, fonts.bold, text, 48, 28, 30, kWhite);
        };
    };
    r.image("count_10", 96, 56, label("x10", kCoral));
    r.image("count_20", 96, 56, label("x20", kPink));
    r.bone("root", "", 0, 0);
    r.bone("pot", "root", 0, 6);
    r.bone("paint", "pot", 0, 46);
    r.bone("drop", "pot", 30, 30);
    r.bone("count", "root", 38, -40);
    r.slot("shadow", "root", "pot_shadow");
    r.slot("pot", "pot", "pot");
    r.slot("paint", "paint", "paint");
    r.slot("drop", "drop", "drop", "ffffff00");
    r.slot("count", "count", "count");
    r.region("default", "shadow", "pot_shadow", "pot_shadow", 0, -54);
    // Both reward skins use the same attachment names with different images behind them. Slots and
    // timelines therefore work for either skin, and a new skin needs the same four names.
    r.region("pifu", "pot", "pot", "pot_blue", 0, 0);
    r.region("pifu", "paint", "paint", "paint_blue", 0, 0);
    r.region("pifu", "drop", "drop", "drop_blue", 0, 0);
    r.region("pifu", "count", "count", "count_10", 0, 0);
    r.region("pifu2", "pot", "pot", "pot_gold", 0, 0);
    r.region("pifu2", "paint", "paint", "paint_pink", 0, 0);
    r.region("pifu2", "drop", "drop", "drop_pink", 0, 0);
    r.region("pifu2", "count", "count", "count_20", 0, 0);

    // Pot, paint and count label end at 1.2 on the values they start with, so the animation can
    // repeat without a jump.
    r.translate("animation", "pot", {{0, 0, 0, Ease::InOut}, {0.6f, 0, 8, Ease::InOut}, {1.2f, 0, 0}});
    r.rotate("animation", "pot", {{0, -4, Ease::InOut}, {0.6f, 4, Ease::InOut}, {1.2f, -4}});
    r.scale("animation", "paint", {{0, 1, 1, Ease::InOut}, {0.3f, 1.04f, 0.94f, Ease::InOut}, {0.9f, 0.97f, 1.05f,
                                   Ease::InOut}, {1.2f, 1, 1}});
    // The drop hangs on the pot bone and so falls relative to the swaying pot. It fades in within
    // 0.1 of leaving and is gone when the fall ends, which hides its return to the start.
    r.translate("animation", "drop", {{0.2f, 0, 0, Ease::In}, {0.9f, 4, -70}});
    r.color("animation", "drop", {{0.2f, "ffffff00"}, {0.3f, "ffffffff"}, {0.75f, "ffffffff"}, {0.9f, "ffffff00"}});
    r.scale("animation", "count", {{0, 1, 1, Ease::InOut}, {0.6f, 1.08f, 1.08f, Ease::InOut}, {1.2f, 1, 1}});
    return r.finish("multi/ugui_daily", "paint_pot", 160, 170);
}

// The tutorial's pointing hand: "click" presses at the hand's fingertip (the skeleton's origin) and lets a ring
// ripple out, over and over.
Skeletal guideHand() {
    Rig r;
    r.image("hand", 120, 150, [](Canvas& c) {
        // Finger up-left, palm below; y grows downwards here.
        art::Sdf finger = art::capsule({34, 22}, {44, 80}, 24);
        art::Sdf palm = art::roundRect(36, 64, 70, 74, 26);
        art::Sdf knuckles = art::unite(art::capsule({62, 66}, {64, 80}, 20), art::capsule({82, 70}, {84, 84}, 20));
        art::Sdf thumb = art::capsule({38, 98}, {20, 84}, 20);
        // The parts are joined before painting, so the outline runs around the whole hand and not
        // between the fingers.
        art::Sdf hand = art::unite(art::unite(finger, palm), art::unite(knuckles, thumb));
        c.shadow(art::moved(hand, 3, 5), kShadow, 6);
        // The hand grown by 4 pixels is painted in ink and then covered by the hand itself, which
        // leaves a rim 4 pixels wide.
        c.fill(art::offset(hand, 4), kInk);
        c.fill(hand, kSkin);
        c.fill(art::capsule({70, 100}, {92, 110}, 6), kSkinDark);
        c.fill(art::roundRect(30, 20, 8, 16, 4), hex("#ffffff", 0.5f));
    });
    r.image("tap_ring", 120, 120, [](Canvas& c) { c.fill(art::ring(60, 60, 52, 8), kWhite); });
    r.image("tap_dot", 44, 44, [](Canvas& c) { c.fill(art::circle(22, 22, 18), hex("#ffffff", 0.8f)); });
    r.bone("root", "", 0, 0);
    r.bone("ring", "root", 0, 0);
    // The bone marks the fingertip, while a region is placed by its centre. The picture's centre
    // is (60, 75) and the tip (34, 10), so the centre lies 26 right of and 65 below the tip; y
    // points up in the skeleton, which makes the offset (26, -65).
    r.bone("hand", "root", 0, 0);
    r.slot("ring", "ring", "tap_ring", "ffffff00");
    r.slot("dot", "ring", "tap_dot", "ffffff00");
    r.slot("hand", "hand", "hand");
    r.region("default", "ring", "tap_ring", "tap_ring", 0, 0);
    r.region("default", "dot", "tap_dot", "tap_dot", 0, 0);
    // The fingertip (image point 34, 10) lies on the bone.
    r.region("default", "hand", "hand", "hand", 26, -65);

    // The hand reaches the origin at 0.3, rests until 0.42, is back at (24, -30) by 0.8 and waits
    // there until 1.0. Start and end are equal, so the loop has no jump.
    r.translate("click", "hand", {{0, 24, -30, Ease::InOut}, {0.3f, 0, 0}, {0.42f, 0, 0, Ease::InOut},
                                  {0.8f, 24, -30}, {1.0f, 24, -30}});
    r.scale("click", "hand", {{0.22f, 1, 1, Ease::Out}, {0.3f, 0.9f, 0.9f}, {0.42f, 0.9f, 0.9f, Ease::Out},
                              {0.55f, 1, 1}});
    // The ring starts at 0.3, the moment the hand arrives and is at its smallest scale. Moving the
    // press means moving the ring and dot keys as well.
    r.scale("click", "ring", {{0.3f, 0.3f, 0.3f, Ease::Out}, {0.8f, 1.3f, 1.3f}});
    r.color("click", "ring", {{0.3f, "ffffffe6", Ease::In}, {0.8f, "ffffff00"}});
    r.color("click", "dot", {{0.28f, "ffffff00"}, {0.32f, "ffffffcc"}, {0.5f, "ffffff00"}});
    return r.finish("multi/ugui_tutorial", "guide_hand", 160, 200);
}

}  // namespace

// The fonts are needed only for the count labels of the paint pot and are not kept after the call.
// The promotion sample is not in this list and has to be built on its own.
std::vector<Skeletal> buildSkeletalArt(const art::ArtFonts& fonts) {
    std::vector<Skeletal> out;
    out.push_back(tabHighlight());
    out.push_back(dailyTick());
    out.push_back(paintPot(fonts));
    out.push_back(guideHand());
    return out;
}

// A jelly drop that hops and blinks: the card animation of a made-up promoted game.
Skeletal buildPromotionSample() {
    // Chooses the older spelling for the JSON and for the atlas text alike.
    Rig r(true);
    r.image("body", 150, 150, [](Canvas& c) {
        // The triangle's base at y 70 is 94 wide and lies inside the circle, which is about 106
        // wide there, so no corners stick out below the pointed top.
        art::Sdf drop = art::unite(art::circle(75, 88, 56), art::polygon({{28, 70}, {122, 70}, {75, 8}}));
        c.fill(art::offset(drop, 4), kInk);
        c.fillVertical(drop, hex("#8fe3ff"), 8, hex("#3aa0e8"), 144);
        c.fill(art::ellipse(52, 70, 12, 20), hex("#ffffff", 0.55f));
        c.fill(art::arc(75, 100, 16, 5, 20, 160), kInk);
    });
    r.image("eyes_open", 70, 26, [](Canvas& c) {
        c.fill(art::unite(art::circle(14, 13, 11), art::circle(56, 13, 11)), kInk);
        c.fill(art::unite(art::circle(17, 9, 4), art::circle(59, 9, 4)), kWhite);
    });
    r.image("eyes_closed", 70, 26, [](Canvas& c) {
        c.fill(art::unite(art::capsule({4, 14}, {24, 14}, 5), art::capsule({46, 14}, {66, 14}, 5)), kInk);
    });
    r.image("shadow", 140, 30, [](Canvas& c) { c.fill(art::ellipse(70, 15, 62, 11), kShadow); });
    r.bone("root", "", 0, 0);
    // Turned by 90 degrees, so the bone's own x axis points up along the body. The body region and
    // the face bone turn back by 90 to stay upright, and their offsets of 65 and 70 along x are
    // heights.
    r.bone("body", "root", 0, 10, 90, 120);
    r.bone("face", "body", 70, 0, -90);
    r.bone("ground", "root", 0, 0);
    r.slot("shadow", "ground", "shadow");
    r.slot("body", "body", "body");
    // One slot with two attachments: it shows the open eyes until the timeline swaps in the closed
    // ones.
    r.slot("eyes", "face", "eyes_open");
    r.region("default", "shadow", "shadow", "shadow", 0, 0);
    r.region("default", "body", "body", "body", 65, 0, -90);
    r.region("default", "eyes", "eyes_open", "eyes_open", 0, 0);
    r.region("default", "eyes", "eyes_closed", "eyes_closed", 0, 0);
    r.translate("animation", "body", {{0, 0, 0, Ease::Out}, {0.35f, 30, 0, Ease::In}, {0.7f, 0, 0}, {1.0f, 0, 0}});
    // Scale works along the bone's own axes, so 0.85 by 1.12 makes the body lower and wider. The
    // first and last keys are equal, which lets the squash carry over when the animation repeats.
    r.scale("animation", "body", {{0, 0.85f, 1.12f, Ease::Out}, {0.2f, 1.05f, 0.95f}, {0.7f, 1, 1, Ease::Out},
                                  {0.8f, 0.85f, 1.12f, Ease::InOut}, {1.0f, 0.85f, 1.12f}});
    // The shadow is smallest at 0.35, the same time as the body's farthest key, and is back to
    // full size at 0.7; these times need to stay in step.
    r.scale("animation", "ground", {{0, 1, 1, Ease::Out}, {0.35f, 0.7f, 0.7f, Ease::In}, {0.7f, 1, 1}});
    // The blink lasts 0.1 and falls around the squash at 0.8. The second key is needed to open the
    // eyes again, as an attachment stays until the next change.
    r.attachment("animation", "eyes", {{0.76f, "eyes_closed"}, {0.86f, "eyes_open"}});
    return r.finish("", "jellyhop", 160, 200);
}

}  // namespace skelart
