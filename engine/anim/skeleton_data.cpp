/*
 * Turns the JSON text of a skeleton into a SkeletonData and samples its keyed values over time.
 * SkeletonData::parse runs a one-use Reader, which fills the result section by section: bones,
 * slots, skins, linked meshes, events, animations. Each section looks up names in those before it
 * and stores them as indices, so that order is fixed. A failed check anywhere throws Bad, which
 * parse turns into a null result with an error text. Curves are stored as absolute control points
 * whichever form the file used, so KeyFrames::sample needs no knowledge of the file's version.
 */
#include "engine/anim/skeleton_data.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

namespace eng::skel {
namespace {

using json = nlohmann::json;

// The one error type of the reader's own checks. It unwinds from any depth to SkeletonData::parse,
// so helpers need no error returns, and the half-built skeleton is released on the way.
struct Bad {
    std::string text;
};

// A missing or null member gives the fallback, but a member of the wrong type is refused rather
// than replaced. The range is checked on the double, before narrowing, so an oversized value is
// reported instead of turning into a float infinity.
float num(const json& j, const char* key, float fallback, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    if (!it->is_number()) throw Bad{where + ": '" + key + "' is not a number"};
    double v = it->get<double>();
    if (!std::isfinite(v) || std::fabs(v) > 1e9) throw Bad{where + ": '" + key + "' is out of range"};
    return static_cast<float>(v);
}

// Accepts only numbers written as integers: 3 passes, 3.0 is refused. The value is read as 64 bits
// first, so 3000000000 is reported as out of range instead of being cut down to some other int.
int integer(const json& j, const char* key, int fallback, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    if (!it->is_number_integer()) throw Bad{where + ": '" + key + "' is not a whole number"};
    int64_t v = it->get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) throw Bad{where + ": '" + key + "' is out of range"};
    return static_cast<int>(v);
}

std::string str(const json& j, const char* key, const std::string& fallback, const std::string& where) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    if (!it->is_string()) throw Bad{where + ": '" + key + "' is not a text"};
    return it->get<std::string>();
}

// Returns a reference into `j`, so `j` must outlive its use. For a missing or null member it
// refers to a shared static empty list, which lets callers loop without a special case.
const json& arrayOf(const json& j, const char* key, const std::string& where) {
    static const json empty = json::array();
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return empty;
    if (!it->is_array()) throw Bad{where + ": '" + key + "' is not a list"};
    return *it;
}

// Works like arrayOf for objects: the result refers into `j` or to a static empty object, and a
// member of another type is refused.
const json& objectOf(const json& j, const char* key, const std::string& where) {
    static const json empty = json::object();
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return empty;
    if (!it->is_object()) throw Bad{where + ": '" + key + "' is not an object"};
    return *it;
}

// Must run before members are read from an element: find() on a JSON value that is not an object
// simply finds nothing, so a stray number would otherwise pass as an object with default values.
void requireObject(const json& j, const std::string& where) {
    if (!j.is_object()) throw Bad{where + " is not an object"};
}

// Returns -1 for a character that is no hex digit; hexColor tests for that before combining two
// digits into a byte.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "rrggbbaa" or "rrggbb".
Color hexColor(const std::string& s, const std::string& where) {
    if (s.size() != 8 && s.size() != 6) throw Bad{where + ": colour '" + s + "' is not rrggbbaa"};
    // Starts at opaque white so that the six-digit form, whose loop fills three channels, keeps
    // alpha 1. "ff8000" gives 1, 128/255 = 0.502, 0 and alpha 1.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < s.size() / 2; ++i) {
        int h = hexDigit(s[i * 2]), l = hexDigit(s[i * 2 + 1]);
        if (h < 0 || l < 0) throw Bad{where + ": colour '" + s + "' is not rrggbbaa"};
        c[i] = static_cast<float>(h * 16 + l) / 255.0f;
    }
    return {c[0], c[1], c[2], c[3]};
}

// The fallback stands in only for an absent colour; a text that is present but malformed still
// throws from hexColor.
Color colorOf(const json& j, const char* key, Color fallback, const std::string& where) {
    std::string s = str(j, key, "", where);
    return s.empty() ? fallback : hexColor(s, where);
}

// An absent mode means normal. An unknown one is refused, since falling back to normal would
// silently pose the bone's children differently.
Inherit inheritOf(const std::string& s, const std::string& where) {
    if (s.empty() || s == "normal") return Inherit::Normal;
    if (s == "onlyTranslation") return Inherit::OnlyTranslation;
    if (s == "noRotationOrReflection") return Inherit::NoRotationOrReflection;
    if (s == "noScale") return Inherit::NoScale;
    if (s == "noScaleOrReflection") return Inherit::NoScaleOrReflection;
    throw Bad{where + ": unknown transform mode '" + s + "'"};
}

// Maps a point of the original image (s right, t down, 0..1) to texture coordinates of the region.
Vec2 regionUv(const AtlasRegion& r, float s, float t) {
    // Turned counter-clockwise, the image's right points up in the page and its down points right,
    // so t drives u and s drives v. The image's top-right corner (s 1, t 0) lands on (u, v2), the
    // top-left of the packed rectangle.
    if (r.degrees == 90) return {r.u + t * (r.u2 - r.u), r.v + s * (r.v2 - r.v)};
    // An upright region only needs the vertical flip: t counts down while v counts up, so t 0 is
    // v2 and t 1 is v.
    return {r.u + s * (r.u2 - r.u), r.v2 - t * (r.v2 - r.v)};
}

// The format's version field: the skeleton member whose text is a dotted version number ("4.1.20").
std::string versionOf(const json& sk) {
    // The member's name is not looked at, only its text: it must start with a digit, hold nothing
    // but digits, dots and dashes, and have at least one dot. A hash with letters or a path is
    // passed over. With no match the result is empty.
    for (auto it = sk.begin(); it != sk.end(); ++it) {
        if (!it->is_string()) continue;
        const std::string v = it->get<std::string>();
        if (!v.empty() && std::isdigit(static_cast<unsigned char>(v[0])) &&
            v.find_first_not_of("0123456789.-") == std::string::npos && v.find('.') != std::string::npos)
            return v;
    }
    return {};
}

// Holds the state of one load: the skeleton being filled, the linked meshes waiting for their
// parents and the scale of the timeline being read. Use a new Reader for each file, because links_
// is not cleared between reads.
class Reader {
public:
    Reader(const Atlas& atlas, float scale) : atlas_(atlas), scale_(scale) {}

    std::shared_ptr<SkeletonData> read(const std::string& text) {
        // The third argument turns off parse exceptions, so malformed text comes back as a
        // discarded value and gets the plain message below.
        json root = json::parse(text, nullptr, false);
        if (root.is_discarded()) throw Bad{"the skeleton file is not valid JSON"};
        requireObject(root, "the skeleton file");
        auto d = std::make_shared<SkeletonData>();
        // The section methods write through this raw pointer, while `d` keeps ownership. If one of
        // them throws, `d` goes out of scope and frees everything read so far.
        data_ = d.get();
        const json& sk = objectOf(root, "skeleton", "skeleton");
        d->version = versionOf(sk);
        // Decides how curves and rotations are read. "4.1.20" selects absolute curves and angles
        // taken as written; "3.8.99", or a file with no version found, selects fractional curves
        // and angles turned the short way.
        v4_ = !d->version.empty() && d->version[0] >= '4';
        d->x = num(sk, "x", 0, "skeleton");
        d->y = num(sk, "y", 0, "skeleton");
        d->width = num(sk, "width", 0, "skeleton");
        d->height = num(sk, "height", 0, "skeleton");
        // From here the order matters: slots name bones, skins need the slot count and weights
        // need the bone count, linked meshes need every skin, and animations look up bones, slots
        // and events by name.
        bones(arrayOf(root, "bones", "skeleton"));
        if (d->bones.empty()) throw Bad{"the skeleton has no bones"};
        slots(arrayOf(root, "slots", "skeleton"));
        skins(root.contains("skins") ? root["skins"] : json::array());
        linkMeshes();
        events(objectOf(root, "events", "skeleton"));
        animations(objectOf(root, "animations", "skeleton"));
        return d;
    }

private:
    // Parents must come before their children in the list, so a stored parent index is lower than
    // the bone's own index. Code that walks the bones in order therefore meets a parent first.
    void bones(const json& list) {
        if (list.size() > static_cast<size_t>(kMaxBones)) throw Bad{"too many bones"};
        for (const json& b : list) {
            requireObject(b, "a bone");
            BoneData bd;
            bd.name = str(b, "name", "", "a bone");
            if (bd.name.empty()) throw Bad{"a bone has no name"};
            std::string where = "bone '" + bd.name + "'";
            if (data_->findBone(bd.name) >= 0) throw Bad{where + " is defined twice"};
            std::string parent = str(b, "parent", "", where);
            if (!parent.empty()) {
                // The bone itself is not in the list yet, so naming itself or a later bone as
                // parent fails here. This also rules out cycles.
                bd.parent = data_->findBone(parent);
                if (bd.parent < 0) throw Bad{where + ": parent bone '" + parent + "' is missing"};
            } else if (!data_->bones.empty()) {
                throw Bad{where + " has no parent; only the first bone may be the root"};
            }
            // Only lengths and positions take the load scale. Rotation, scale and shear are angles
            // or ratios and stay as written.
            bd.length = num(b, "length", 0, where) * scale_;
            bd.x = num(b, "x", 0, where) * scale_;
            bd.y = num(b, "y", 0, where) * scale_;
            bd.rotation = num(b, "rotation", 0, where);
            bd.scaleX = num(b, "scaleX", 1, where);
            bd.scaleY = num(b, "scaleY", 1, where);
            bd.shearX = num(b, "shearX", 0, where);
            bd.shearY = num(b, "shearY", 0, where);
            // Reads "inherit" when the member exists and otherwise the "transform" spelling; both
            // take the same mode names.
            bd.inherit = inheritOf(str(b, b.contains("inherit") ? "inherit" : "transform", "", where), where);
            data_->bones.push_back(std::move(bd));
        }
    }

    // The position in this list becomes the slot's index, which skins, timelines and draw order
    // keys use from then on, so slots must not be reordered later.
    void slots(const json& list) {
        if (list.size() > static_cast<size_t>(kMaxSlots)) throw Bad{"too many slots"};
        for (const json& s : list) {
            requireObject(s, "a slot");
            SlotData sd;
            sd.name = str(s, "name", "", "a slot");
            if (sd.name.empty()) throw Bad{"a slot has no name"};
            std::string where = "slot '" + sd.name + "'";
            if (data_->findSlot(sd.name) >= 0) throw Bad{where + " is defined twice"};
            std::string bone = str(s, "bone", "", where);
            sd.bone = data_->findBone(bone);
            if (sd.bone < 0) throw Bad{where + ": bone '" + bone + "' is missing"};
            // Without a colour the slot is white, which leaves a multiplied tint unchanged.
            sd.color = colorOf(s, "color", Color::white(), where);
            sd.attachment = str(s, "attachment", "", where);
            data_->slots.push_back(std::move(sd));
        }
    }

    // Accepts two layouts: a list of objects with "name" and "attachments", or an object that maps
    // each skin name directly to its slots. Both end in skin() with the same slot-to-attachments
    // object.
    void skins(const json& skins) {
        if (skins.is_array()) {
            for (const json& s : skins) {
                requireObject(s, "a skin");
                std::string name = str(s, "name", "", "a skin");
                if (name.empty()) throw Bad{"a skin has no name"};
                skin(name, objectOf(s, "attachments", "skin '" + name + "'"));
            }
        } else if (skins.is_object()) {
            for (auto it = skins.begin(); it != skins.end(); ++it) {
                requireObject(it.value(), "skin '" + it.key() + "'");
                skin(it.key(), it.value());
            }
        } else {
            throw Bad{"'skins' is neither a list nor an object"};
        }
        // Keep "default" first: it is the fallback of every lookup.
        auto def = std::find_if(data_->skins.begin(), data_->skins.end(),
                                [](const Skin& s) { return s.name == "default"; });
        // Rotating rather than swapping keeps the other skins in file order: [a, b, default]
        // becomes [default, a, b]. Skins change position here, so no index or pointer to one may
        // be kept from before this line.
        if (def != data_->skins.end() && def != data_->skins.begin()) std::rotate(data_->skins.begin(), def, def + 1);
    }

    // Reads one skin as slot name, then attachment key, then attachment. The finished skin is
    // appended only at the end, so a linked mesh cannot look for its parent here and waits for
    // linkMeshes().
    void skin(const std::string& name, const json& slots) {
        if (data_->findSkin(name)) throw Bad{"skin '" + name + "' is defined twice"};
        Skin sk;
        sk.name = name;
        // One map per slot, indexed like data_->slots, so the slots must already be complete.
        // Slots the skin does not mention keep an empty map.
        sk.bySlot.resize(data_->slots.size());
        for (auto it = slots.begin(); it != slots.end(); ++it) {
            int slot = data_->findSlot(it.key());
            std::string where = "skin '" + name + "'";
            if (slot < 0) throw Bad{where + ": slot '" + it.key() + "' is missing"};
            requireObject(it.value(), where + ", slot '" + it.key() + "'");
            for (auto a = it.value().begin(); a != it.value().end(); ++a) {
                std::string aw = where + ", attachment '" + a.key() + "'";
                requireObject(a.value(), aw);
                std::optional<Attachment> att = attachment(a.key(), a.value(), name, slot, aw);
                // Stored under the key of the skin's entry, not under Attachment::name, which may
                // differ. Kinds that attachment() skips come back empty and leave no entry.
                if (att) sk.bySlot[static_cast<size_t>(slot)].emplace(a.key(), std::move(*att));
            }
        }
        data_->skins.push_back(std::move(sk));
    }

    // The reference points into the atlas, so it stays good for as long as the atlas is unchanged;
    // Link relies on that until linkMeshes() has run.
    const AtlasRegion& region(const std::string& path, const std::string& where) {
        const AtlasRegion* r = atlas_.findRegion(path);
        if (!r) throw Bad{where + ": region '" + path + "' is missing from the atlas"};
        return *r;
    }

    std::optional<Attachment> attachment(const std::string& key, const json& j, const std::string& skinName, int slot,
                                         const std::string& where) {
        std::string type = str(j, "type", "region", where);
        // These kinds draw no image, so they are dropped before any region lookup; otherwise a
        // missing atlas region for them would refuse the whole skeleton.
        if (type == "boundingbox" || type == "point" || type == "path" || type == "clipping") return std::nullopt;
        Attachment a;
        // Name falls back to the key and path falls back to the name. An entry "head" with neither
        // uses region "head"; with name "hats/red" and no path it uses region "hats/red".
        a.name = str(j, "name", key, where);
        a.path = str(j, "path", a.name, where);
        a.color = colorOf(j, "color", Color::white(), where);
        if (type == "region") {
            const AtlasRegion& r = region(a.path, where);
            a.page = r.page;
            // The default size is that of the untrimmed image, since regionCorners() works out the
            // trimmed part from the original size and the offsets.
            float w = num(j, "width", static_cast<float>(r.originalWidth), where);
            float h = num(j, "height", static_cast<float>(r.originalHeight), where);
            if (w < 0 || h < 0) throw Bad{where + ": negative size"};
            regionCorners(a, r, num(j, "x", 0, where) * scale_, num(j, "y", 0, where) * scale_,
                          num(j, "rotation", 0, where), num(j, "scaleX", 1, where), num(j, "scaleY", 1, where),
                          w * scale_, h * scale_);
            return a;
        }
        if (type == "mesh" || type == "skinnedmesh" || type == "weightedmesh") {
            a.type = AttachmentType::Mesh;
            const AtlasRegion& r = region(a.path, where);
            a.page = r.page;
            // The size is only checked; a mesh takes its extent from its vertices.
            if (num(j, "width", 0, where) < 0 || num(j, "height", 0, where) < 0) throw Bad{where + ": negative size"};
            mesh(a, j, r, where);
            return a;
        }
        if (type == "linkedmesh") {
            a.type = AttachmentType::Mesh;
            const AtlasRegion& r = region(a.path, where);
            a.page = r.page;
            std::string parent = str(j, "parent", "", where);
            if (parent.empty()) throw Bad{where + ": linked mesh without a parent"};
            // The parent may belong to a skin or an entry not read yet, so only the names and the
            // own region are noted. The attachment goes into the skin without geometry, and
            // linkMeshes() fills it in.
            links_.push_back({skinName, str(j, "skin", "default", where), slot, key, parent, &r, where});
            return a;
        }
        throw Bad{where + ": unknown attachment type '" + type + "'"};
    }

    // Computes the four corners relative to the bone and their texture coordinates, both in the
    // order bottom-left, top-left, top-right, bottom-right. The two arrays must keep the same
    // order, or the image is drawn turned or mirrored.
    void regionCorners(Attachment& a, const AtlasRegion& r, float x, float y, float rotation, float sx, float sy,
                       float width, float height) {
        // An original size of zero is replaced by 1 so that the divisions below stay finite.
        float ow = r.originalWidth > 0 ? static_cast<float>(r.originalWidth) : 1.0f;
        float oh = r.originalHeight > 0 ? static_cast<float>(r.originalHeight) : 1.0f;
        // The packed rectangle inside the original image, in attachment units, centred on the attachment.
        float kx = width / ow * sx, ky = height / oh * sy;
        // Offsets count from the bottom-left of the untrimmed image, so they are added to its
        // lower left corner. For a 40 x 30 region in a 42 x 32 image with offsets 1, 1 and scale
        // 1, x runs from -21 + 1 = -20 to 20 and y from -16 + 1 = -15 to 15.
        float x0 = -width / 2 * sx + r.offsetX * kx;
        float y0 = -height / 2 * sy + r.offsetY * ky;
        float x1 = x0 + static_cast<float>(r.width) * kx;
        float y1 = y0 + static_cast<float>(r.height) * ky;
        float rad = rotation * Mathf::Deg2Rad;
        float c = std::cos(rad), s = std::sin(rad);
        // Rotates about the attachment's own centre first and then moves it; the scale is already
        // contained in the corners.
        auto place = [&](float px, float py) { return Vec2{px * c - py * s + x, px * s + py * c + y}; };
        a.corners[0] = place(x0, y0);
        a.corners[1] = place(x0, y1);
        a.corners[2] = place(x1, y1);
        a.corners[3] = place(x1, y0);
        a.uvs[0] = regionUv(r, 0, 1);
        a.uvs[1] = regionUv(r, 0, 0);
        a.uvs[2] = regionUv(r, 1, 0);
        a.uvs[3] = regionUv(r, 1, 1);
    }

    // Fills texture coordinates, triangles and vertices. The number of coordinate pairs sets the
    // vertex count, against which the triangle indices and the vertex list are then checked.
    void mesh(Attachment& a, const json& j, const AtlasRegion& r, const std::string& where) {
        const json& uvs = arrayOf(j, "uvs", where);
        const json& tris = arrayOf(j, "triangles", where);
        const json& verts = arrayOf(j, "vertices", where);
        if (uvs.size() % 2 != 0 || uvs.empty()) throw Bad{where + ": mesh texture coordinates are not pairs"};
        if (uvs.size() / 2 > static_cast<size_t>(kMaxMeshVertices)) throw Bad{where + ": too many mesh vertices"};
        if (tris.size() % 3 != 0 || tris.size() > static_cast<size_t>(kMaxMeshVertices) * 6)
            throw Bad{where + ": bad triangle list"};
        a.vertexCount = static_cast<int>(uvs.size() / 2);
        // The counterpart of num() for list elements, which have no key and so no fallback:
        // anything but a finite number within range is refused.
        auto number = [&](const json& v) {
            if (!v.is_number()) throw Bad{where + ": mesh values must be numbers"};
            double d = v.get<double>();
            if (!std::isfinite(d) || std::fabs(d) > 1e9) throw Bad{where + ": mesh value out of range"};
            return static_cast<float>(d);
        };
        for (int i = 0; i < a.vertexCount; ++i)
            a.meshUvs.push_back(regionUv(r, number(uvs[static_cast<size_t>(i * 2)]),
                                         number(uvs[static_cast<size_t>(i * 2 + 1)])));
        for (const json& t : tris) {
            if (!t.is_number_integer()) throw Bad{where + ": triangle indices must be whole numbers"};
            int64_t v = t.get<int64_t>();
            // Checked before narrowing to 16 bits, so an index too large cannot wrap around to a
            // valid-looking vertex.
            if (v < 0 || v >= a.vertexCount) throw Bad{where + ": triangle index " + std::to_string(v) + " is out of range"};
            a.triangles.push_back(static_cast<uint16_t>(v));
        }
        // Equal lengths mean plain x, y pairs. A weighted vertex takes at least 5 numbers (a
        // count, then bone, x, y, weight) against 2 texture coordinates, so a valid weighted list
        // is longer and the two forms cannot be confused.
        if (verts.size() == uvs.size()) {
            for (const json& v : verts) a.vertices.push_back(number(v) * scale_);
            return;
        }
        // Weighted data is split into two lists. The numbers 2, 0, 10, 5, 0.75, 3, -4, 2, 0.25
        // describe one vertex on bones 0 and 3: at scale 1, weightBones gets 2, 0, 3 and vertices
        // gets 10, 5, 0.75, -4, 2, 0.25.
        a.weighted = true;
        size_t i = 0;
        for (int v = 0; v < a.vertexCount; ++v) {
            if (i >= verts.size()) throw Bad{where + ": weighted vertices end early"};
            float countF = number(verts[i++]);
            int count = static_cast<int>(countF);
            // Comparing with the float refuses fractions: 2.5 becomes 2, which no longer equals
            // 2.5. A count of 0 is refused too, so a weighted vertex has at least one bone.
            if (count != countF || count < 1 || count > kMaxBones) throw Bad{where + ": bad bone count in weights"};
            a.weightBones.push_back(count);
            for (int k = 0; k < count; ++k) {
                // The count has been consumed, so four more numbers must be left for this
                // influence before any of them is read.
                if (i + 4 > verts.size()) throw Bad{where + ": weighted vertices end early"};
                float boneF = number(verts[i]);
                int bone = static_cast<int>(boneF);
                if (bone != boneF || bone < 0 || bone >= static_cast<int>(data_->bones.size()))
                    throw Bad{where + ": weight bone index is out of range"};
                a.weightBones.push_back(bone);
                a.vertices.push_back(number(verts[i + 1]) * scale_);
                a.vertices.push_back(number(verts[i + 2]) * scale_);
                // The third number is the weight, a share and not a length, so it is not scaled.
                a.vertices.push_back(number(verts[i + 3]));
                i += 4;
            }
        }
        // Leftover numbers mean the list describes more vertices than there are texture
        // coordinates, so the file is refused instead of the rest being ignored.
        if (i != verts.size()) throw Bad{where + ": weighted vertices do not match the texture coordinates"};
    }

    // A linked mesh waiting for its parent. Skins are kept by name because the skin list grows and
    // is reordered after the link is made; the region pointer is stable because the atlas does not
    // change during the load.
    struct Link {
        std::string skin, parentSkin;
        int slot;
        std::string key, parent;
        const AtlasRegion* region;
        std::string where;
    };

    // A linked mesh takes its parent's geometry with its own region.
    void linkMeshes() {
        for (const Link& l : links_) {
            Skin* own = nullptr;
            for (Skin& s : data_->skins)
                if (s.name == l.skin) own = &s;
            // The parent is searched for in the skin the link names, "default" if it names none,
            // but in the same slot as the linked mesh.
            const Skin* parentSkin = data_->findSkin(l.parentSkin);
            const Attachment* parent = parentSkin ? parentSkin->find(l.slot, l.parent) : nullptr;
            if (!own || !parent || parent->type != AttachmentType::Mesh)
                throw Bad{l.where + ": parent mesh '" + l.parent + "' is missing"};
            // The entry exists because skin() stored the attachment under this key right after the
            // link was noted; at() is used since operator[] would create an entry.
            Attachment& a = own->bySlot[static_cast<size_t>(l.slot)].at(l.key);
            a.vertexCount = parent->vertexCount;
            a.weighted = parent->weighted;
            a.vertices = parent->vertices;
            a.weightBones = parent->weightBones;
            a.triangles = parent->triangles;
            // Parent texture coordinates are over the parent's region; map them onto ours.
            const AtlasRegion* pr = atlas_.findRegion(parent->path);
            a.meshUvs.clear();
            // An empty region (zero width or height) maps everything onto its corner.
            auto fraction = [](float x, float from, float to) { return to != from ? (x - from) / (to - from) : 0.0f; };
            // Undoes regionUv() for the parent and applies it for the own region. With a parent u
            // range of 0 to 0.25, u 0.125 is s 0.5; in an own range of 0.5 to 1 that becomes 0.75.
            for (const Vec2& uv : parent->meshUvs) {
                float s = 0, t = 0;
                if (pr->degrees == 90) {
                    t = fraction(uv.x, pr->u, pr->u2);
                    s = fraction(uv.y, pr->v, pr->v2);
                } else {
                    s = fraction(uv.x, pr->u, pr->u2);
                    // Measured from v2 down to v because t counts downwards: with v 0.5 and v2 1,
                    // a coordinate of 1 gives t 0 and 0.5 gives t 1.
                    t = fraction(uv.y, pr->v2, pr->v);
                }
                a.meshUvs.push_back(regionUv(*l.region, s, t));
            }
        }
    }

    // The values read here are the defaults of an event; a key in an animation may override each
    // of them separately.
    void events(const json& evs) {
        for (auto it = evs.begin(); it != evs.end(); ++it) {
            std::string where = "event '" + it.key() + "'";
            requireObject(it.value(), where);
            EventData e;
            e.name = it.key();
            e.intValue = integer(it.value(), "int", 0, where);
            e.floatValue = num(it.value(), "float", 0, where);
            e.stringValue = str(it.value(), "string", "", where);
            data_->events.push_back(std::move(e));
        }
    }

    // One key's curve into segs[channels], converting the 3.x forms (fractions of the interval) to absolute
    // control points. Called once the next key is known.
    void curveOf(const json& key, const json* next, int channels, const float* v0, const float* v1, float t0,
                 float t1, CurveSegment* segs, const std::string& where) {
        // The caller passes `channels` consecutive segments, one per value of the key. They are
        // reset first, and both "linear" and an absent curve leave them that way.
        for (int c = 0; c < channels; ++c) segs[c] = {};
        auto it = key.find("curve");
        if (it == key.end() || it->is_null() || !next) return;
        if (it->is_string()) {
            if (*it == "stepped")
                for (int c = 0; c < channels; ++c) segs[c].type = CurveType::Stepped;
            else if (*it != "linear")
                throw Bad{where + ": unknown curve '" + it->get<std::string>() + "'"};
            return;
        }
        std::vector<float> cs;
        if (it->is_number()) {
            // The flat form spreads the four numbers over "curve", "c2", "c3" and "c4". A file may
            // leave out the last three, which then stand for 0, 1 and 1.
            cs = {num(key, "curve", 0, where), num(key, "c2", 0, where), num(key, "c3", 1, where),
                  num(key, "c4", 1, where)};
        } else if (it->is_array()) {
            for (const json& v : *it) {
                if (!v.is_number() || !std::isfinite(v.get<double>())) throw Bad{where + ": curve values must be numbers"};
                cs.push_back(v.get<float>());
            }
        } else {
            throw Bad{where + ": bad curve"};
        }
        // Absolute curves carry four numbers per channel, so an x, y key needs 8 and an rgba key
        // 16. The fractional form has four in total, shared by the channels.
        bool absolute = v4_;
        if (absolute ? cs.size() != static_cast<size_t>(channels) * 4 : cs.size() != 4)
            throw Bad{where + ": the curve has " + std::to_string(cs.size()) + " values"};
        for (int c = 0; c < channels; ++c) {
            CurveSegment& s = segs[c];
            s.type = CurveType::Bezier;
            if (absolute) {
                s.cx1 = cs[static_cast<size_t>(c * 4)];
                // Absolute control values are in file units and need the scale the key values
                // already received. The fractional form below needs none, since it is built from
                // the scaled v0 and v1.
                s.cy1 = cs[static_cast<size_t>(c * 4 + 1)] * valueScale_;
                s.cx2 = cs[static_cast<size_t>(c * 4 + 2)];
                s.cy2 = cs[static_cast<size_t>(c * 4 + 3)] * valueScale_;
            } else {
                // With keys at time 1 and 3, values 10 and 20 and the fractions 0.25, 0, 0.75, 1,
                // the control points become (1.5, 10) and (2.5, 20).
                s.cx1 = t0 + cs[0] * (t1 - t0);
                s.cy1 = v0[c] + cs[1] * (v1[c] - v0[c]);
                s.cx2 = t0 + cs[2] * (t1 - t0);
                s.cy2 = v0[c] + cs[3] * (v1[c] - v0[c]);
            }
            // Time must not run backwards inside the curve.
            s.cx1 = std::clamp(s.cx1, t0, t1);
            // The callers' time order check ensures t0 <= t1, which std::clamp requires.
            // KeyFrames::sample depends on this clamp: its bisection needs curve time that only
            // rises. Control values are not clamped, so a curve may overshoot its keys.
            s.cx2 = std::clamp(s.cx2, t0, t1);
        }
    }

    // Reads keys with `names` value fields (each defaulting to `def`), scaled by `valueScale_`.
    KeyFrames keyFrames(const json& list, const std::vector<const char*>& names, float def, const std::string& where,
                        bool unwrapAngles = false) {
        if (!list.is_array()) throw Bad{where + " is not a list"};
        if (list.size() > static_cast<size_t>(kMaxKeys)) throw Bad{where + ": too many keys"};
        KeyFrames k;
        k.channels = static_cast<int>(names.size());
        size_t n = list.size();
        k.times.resize(n);
        // Values and curves are flat, key after key: channel c of key i is at i * channels + c.
        // The curve at that place describes the way from key i to key i + 1.
        k.values.resize(n * names.size());
        k.curves.resize(n * names.size());
        for (size_t i = 0; i < n; ++i) {
            requireObject(list[i], where + " key");
            k.times[i] = num(list[i], "time", 0, where);
            // Equal times are allowed and give a jump; only a step backwards is refused. The
            // binary search in KeyFrames::sample needs this order.
            if (k.times[i] < 0 || (i > 0 && k.times[i] < k.times[i - 1])) throw Bad{where + ": keys out of time order"};
            for (size_t c = 0; c < names.size(); ++c)
                k.values[i * names.size() + c] = num(list[i], names[c], def, where) * valueScale_;
        }
        // Must come before the curves are built, because fractional curves are computed from the
        // key values. Version 4 angles are left alone, so a turn from 0 to 720 stays two full
        // turns.
        if (unwrapAngles && !v4_) {
            // 3.x keys turn the short way between angles.
            for (size_t i = 1; i < n; ++i) {
                // From 170 to -170 the difference is -340; rounding -340 / 360 gives -1, so d
                // becomes 20 and the key is stored as 190. Each key builds on the corrected one
                // before it. Indexing by i alone works because rotation has one channel.
                float d = k.values[i] - k.values[i - 1];
                d -= 360.0f * std::round(d / 360.0f);
                k.values[i] = k.values[i - 1] + d;
            }
        }
        // The last key has no successor and keeps the segments resize() gave it; KeyFrames::sample
        // holds its values without looking at them.
        for (size_t i = 0; i + 1 < n; ++i)
            curveOf(list[i], &list[i + 1], k.channels, &k.values[i * names.size()], &k.values[(i + 1) * names.size()],
                    k.times[i], k.times[i + 1], &k.curves[i * names.size()], where);
        return k;
    }

    // Like keyFrames(), but a key holds a hex colour, or a plain "value" when there is one
    // channel. The values are not scaled, while curveOf() does apply valueScale_, so that must be
    // 1 when this is called.
    KeyFrames colorKeys(const json& list, int channels, const std::string& where) {
        if (!list.is_array()) throw Bad{where + " is not a list"};
        if (list.size() > static_cast<size_t>(kMaxKeys)) throw Bad{where + ": too many keys"};
        KeyFrames k;
        k.channels = channels;
        size_t n = list.size();
        size_t ch = static_cast<size_t>(channels);
        k.times.resize(n);
        k.values.resize(n * ch);
        k.curves.resize(n * ch);
        for (size_t i = 0; i < n; ++i) {
            requireObject(list[i], where + " key");
            k.times[i] = num(list[i], "time", 0, where);
            if (k.times[i] < 0 || (i > 0 && k.times[i] < k.times[i - 1])) throw Bad{where + ": keys out of time order"};
            if (channels == 1) {
                k.values[i] = num(list[i], "value", 1, where);
            } else {
                Color c = colorOf(list[i], "color", Color::white(), where);
                float vals[4] = {c.r, c.g, c.b, c.a};
                // With three channels the copy stops before alpha, so an rgb timeline carries no
                // alpha of its own.
                for (size_t q = 0; q < ch; ++q) k.values[i * ch + q] = vals[q];
            }
        }
        for (size_t i = 0; i + 1 < n; ++i)
            curveOf(list[i], &list[i + 1], channels, &k.values[i * ch], &k.values[(i + 1) * ch], k.times[i],
                    k.times[i + 1], &k.curves[i * ch], where);
        return k;
    }

    // The last entry is the latest time only because the readers refuse keys out of order.
    static float lastTime(const std::vector<float>& times) { return times.empty() ? 0.0f : times.back(); }

    // Reads each animation into timelines that refer to bones, slots and events by index.
    // Timelines without keys are dropped. The duration is the latest key time found in any part,
    // since the file's own length is not read.
    void animations(const json& anims) {
        for (auto it = anims.begin(); it != anims.end(); ++it) {
            std::string where = "animation '" + it.key() + "'";
            requireObject(it.value(), where);
            const json& aj = it.value();
            Animation an;
            an.name = it.key();
            float duration = 0;
            const json& bones = objectOf(aj, "bones", where);
            for (auto b = bones.begin(); b != bones.end(); ++b) {
                int bone = data_->findBone(b.key());
                if (bone < 0) throw Bad{where + ": bone '" + b.key() + "' is missing"};
                requireObject(b.value(), where + ", bone '" + b.key() + "'");
                for (auto t = b.value().begin(); t != b.value().end(); ++t) {
                    std::string tw = where + ", bone '" + b.key() + "', " + t.key();
                    const std::string& name = t.key();
                    BoneTimeline bt;
                    bt.bone = bone;
                    // keyFrames() and curveOf() read this member instead of taking a parameter. It
                    // is set back to 1 for each timeline so the load scale of a translation cannot
                    // leak into angles, scales or colours.
                    valueScale_ = 1;
                    if (name == "rotate") {
                        bt.property = BoneProperty::Rotate;
                        // The field is "angle" if some key has it and "value" otherwise. The last
                        // argument asks for the short-way correction, which keyFrames() applies
                        // only to files before version 4.
                        bt.keys = keyFrames(t.value(), {firstKeyHas(t.value(), "angle") ? "angle" : "value"}, 0, tw, true);
                    } else if (name == "translate" || name == "translatex" || name == "translatey") {
                        valueScale_ = scale_;
                        bt.property = name == "translate" ? BoneProperty::Translate
                                      : name == "translatex" ? BoneProperty::TranslateX
                                                             : BoneProperty::TranslateY;
                        bt.keys = name == "translate" ? keyFrames(t.value(), {"x", "y"}, 0, tw)
                                                      : keyFrames(t.value(), {"value"}, 0, tw);
                    } else if (name == "scale" || name == "scalex" || name == "scaley") {
                        bt.property = name == "scale" ? BoneProperty::Scale
                                      : name == "scalex" ? BoneProperty::ScaleX
                                                         : BoneProperty::ScaleY;
                        // A field left out of a scale key means 1, so {"x": 2} keeps y unscaled.
                        // Translation and shear default to 0.
                        bt.keys = name == "scale" ? keyFrames(t.value(), {"x", "y"}, 1, tw)
                                                  : keyFrames(t.value(), {"value"}, 1, tw);
                    } else if (name == "shear" || name == "shearx" || name == "sheary") {
                        bt.property = name == "shear" ? BoneProperty::Shear
                                      : name == "shearx" ? BoneProperty::ShearX
                                                         : BoneProperty::ShearY;
                        bt.keys = name == "shear" ? keyFrames(t.value(), {"x", "y"}, 0, tw)
                                                  : keyFrames(t.value(), {"value"}, 0, tw);
                    } else {
                        // Other bone timelines (inherit) do not change what is drawn here.
                        continue;
                    }
                    valueScale_ = 1;
                    duration = std::max(duration, lastTime(bt.keys.times));
                    if (!bt.keys.times.empty()) an.bones.push_back(std::move(bt));
                }
            }
            const json& slots = objectOf(aj, "slots", where);
            for (auto s = slots.begin(); s != slots.end(); ++s) {
                int slot = data_->findSlot(s.key());
                if (slot < 0) throw Bad{where + ": slot '" + s.key() + "' is missing"};
                requireObject(s.value(), where + ", slot '" + s.key() + "'");
                for (auto t = s.value().begin(); t != s.value().end(); ++t) {
                    std::string tw = where + ", slot '" + s.key() + "', " + t.key();
                    const std::string& name = t.key();
                    if (name == "attachment") {
                        AttachmentTimeline at;
                        at.slot = slot;
                        const json& keys = t.value();
                        if (!keys.is_array()) throw Bad{tw + " is not a list"};
                        if (keys.size() > static_cast<size_t>(kMaxKeys)) throw Bad{tw + ": too many keys"};
                        for (const json& k : keys) {
                            requireObject(k, tw + " key");
                            float time = num(k, "time", 0, tw);
                            if (time < 0 || (!at.times.empty() && time < at.times.back()))
                                throw Bad{tw + ": keys out of time order"};
                            // Times and names grow together, so entry i of one belongs to entry i
                            // of the other.
                            at.times.push_back(time);
                            at.names.push_back(str(k, "name", "", tw));
                        }
                        duration = std::max(duration, lastTime(at.times));
                        if (!at.times.empty()) an.attachments.push_back(std::move(at));
                        continue;
                    }
                    SlotColorTimeline ct;
                    ct.slot = slot;
                    if (name == "color" || name == "rgba") {
                        ct.property = SlotProperty::Rgba;
                        ct.keys = colorKeys(t.value(), 4, tw);
                    } else if (name == "rgb") {
                        ct.property = SlotProperty::Rgb;
                        ct.keys = colorKeys(t.value(), 3, tw);
                    } else if (name == "alpha") {
                        ct.property = SlotProperty::Alpha;
                        ct.keys = colorKeys(t.value(), 1, tw);
                    } else {
                        continue;  // dark colour timelines: no dark tint here
                    }
                    duration = std::max(duration, lastTime(ct.keys.times));
                    if (!ct.keys.times.empty()) an.colors.push_back(std::move(ct));
                }
            }
            const json* dro = nullptr;
            // Both spellings are read; "drawOrder" wins when a file has both.
            if (aj.contains("drawOrder")) dro = &aj["drawOrder"];
            else if (aj.contains("draworder")) dro = &aj["draworder"];
            if (dro) drawOrder(*dro, an, where + ", draw order", duration);
            const json& evs = arrayOf(aj, "events", where);
            if (evs.size() > static_cast<size_t>(kMaxKeys)) throw Bad{where + ": too many events"};
            for (const json& e : evs) {
                requireObject(e, where + " event");
                EventKey k;
                k.time = num(e, "time", 0, where);
                if (k.time < 0 || (!an.events.empty() && k.time < an.events.back().time))
                    throw Bad{where + ": events out of time order"};
                std::string en = str(e, "name", "", where);
                // Events are looked up by name, so the top-level events must have been read before
                // the animations.
                k.event = data_->findEvent(en);
                if (k.event < 0) throw Bad{where + ": event '" + en + "' is missing"};
                const EventData& ed = data_->events[static_cast<size_t>(k.event)];
                // Each value falls back to the event's own default separately, so a key that gives
                // only "int" still gets the default float and text.
                k.intValue = integer(e, "int", ed.intValue, where);
                k.floatValue = num(e, "float", ed.floatValue, where);
                k.stringValue = str(e, "string", ed.stringValue, where);
                duration = std::max(duration, k.time);
                an.events.push_back(std::move(k));
            }
            an.duration = duration;
            data_->animations.push_back(std::move(an));
        }
    }

    // Looks through the keys until one has the field, not just at the first: a key may omit a
    // field at its default, so the first alone would not settle which name the timeline uses.
    static bool firstKeyHas(const json& keys, const char* field) {
        if (!keys.is_array()) return false;
        for (const json& k : keys)
            if (k.is_object() && k.contains(field)) return true;
        return false;
    }

    // Turns each key's offsets into a full list of slot indices, one per draw position. With slots
    // 0 to 3 and slot 0 moved by 2, place 2 gets slot 0 and the free places take 1, 2, 3 in turn,
    // giving 1, 2, 0, 3. A key without offsets keeps an empty list.
    void drawOrder(const json& keys, Animation& an, const std::string& where, float& duration) {
        if (!keys.is_array()) throw Bad{where + " is not a list"};
        if (keys.size() > static_cast<size_t>(kMaxKeys)) throw Bad{where + ": too many keys"};
        int slotCount = static_cast<int>(data_->slots.size());
        for (const json& k : keys) {
            requireObject(k, where + " key");
            DrawOrderKey dk;
            dk.time = num(k, "time", 0, where);
            if (dk.time < 0 || (!an.drawOrder.empty() && dk.time < an.drawOrder.back().time))
                throw Bad{where + ": keys out of time order"};
            const json& offsets = arrayOf(k, "offsets", where);
            if (!offsets.empty()) {
                // Slots named by offsets move; the others keep their setup order in the free places.
                std::vector<int> order(static_cast<size_t>(slotCount), -1);
                std::vector<int> unchanged;
                int original = 0;
                for (const json& o : offsets) {
                    requireObject(o, where + " offset");
                    std::string sn = str(o, "slot", "", where);
                    int slot = data_->findSlot(sn);
                    if (slot < 0) throw Bad{where + ": slot '" + sn + "' is missing"};
                    // `original` stands one past the last slot handled, so this refuses a slot
                    // named twice as well as slots out of order.
                    if (slot < original) throw Bad{where + ": offsets are not in slot order"};
                    while (original != slot) unchanged.push_back(original++);
                    // Summed wide: an offset near the int limits must not overflow.
                    const int64_t to64 = static_cast<int64_t>(original) + integer(o, "offset", 0, where);
                    const int to = to64 < 0 || to64 >= slotCount ? -1 : static_cast<int>(to64);
                    // Also refuses two slots sent to the same place; the second would otherwise
                    // overwrite the first and lose it from the drawing.
                    if (to < 0 || order[static_cast<size_t>(to)] != -1)
                        throw Bad{where + ": offset of slot '" + sn + "' is out of range"};
                    order[static_cast<size_t>(to)] = original++;
                }
                while (original < slotCount) unchanged.push_back(original++);
                size_t u = unchanged.size();
                // Filled from the back, taking the unmoved slots from the back too, which keeps
                // their relative order. Each slot is either placed or in `unchanged`, so there are
                // as many free places as slots left.
                for (int i = slotCount - 1; i >= 0; --i)
                    if (order[static_cast<size_t>(i)] == -1) {
                        if (u == 0) throw Bad{where + ": bad offsets"};
                        order[static_cast<size_t>(i)] = unchanged[--u];
                    }
                dk.order = std::move(order);
            }
            duration = std::max(duration, dk.time);
            an.drawOrder.push_back(std::move(dk));
        }
    }

    // Held by reference, and links_ points into it, so the atlas must outlive the Reader.
    const Atlas& atlas_;
    float scale_;
    // Factor for the key values and absolute curve values of the timeline being read: scale_ for
    // translations, 1 for the rest.
    float valueScale_ = 1;
    bool v4_ = false;
    SkeletonData* data_ = nullptr;
    std::vector<Link> links_;
};

// Cubic Bezier in one dimension: a and d are the ends, reached at s 0 and 1, and b and c pull the
// curve between them. KeyFrames::sample uses it once for time and once for the value.
float bezierAt(float a, float b, float c, float d, float s) {
    float r = 1 - s;
    return r * r * r * a + 3 * r * r * s * b + 3 * r * s * s * c + s * s * s * d;
}

}  // namespace

// Looks only in this skin; there is no fallback to another here. A slot index out of range gives
// null like an unknown name. The pointer refers into the skin's map and lasts as long as the entry
// does.
const Attachment* Skin::find(int slot, const std::string& name) const {
    if (slot < 0 || static_cast<size_t>(slot) >= bySlot.size()) return nullptr;
    const auto& m = bySlot[static_cast<size_t>(slot)];
    auto it = m.find(name);
    return it == m.end() ? nullptr : &it->second;
}

// Writes `channels` floats to `out`. Before the first key, or without keys, it returns false and
// leaves `out` untouched, so the caller can keep its own value. From the last key on, that key's
// values are held.
bool KeyFrames::sample(float t, float* out) const {
    if (times.empty() || t < times.front()) return false;
    size_t ch = static_cast<size_t>(channels);
    size_t n = times.size();
    if (t >= times.back()) {
        for (size_t c = 0; c < ch; ++c) out[c] = values[(n - 1) * ch + c];
        return true;
    }
    // Last key at or before t.
    size_t i = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
    float t0 = times[i], t1 = times[i + 1];
    for (size_t c = 0; c < ch; ++c) {
        float v0 = values[i * ch + c], v1 = values[(i + 1) * ch + c];
        const CurveSegment& s = curves[i * ch + c];
        if (s.type == CurveType::Stepped || t1 <= t0) {
            out[c] = v0;
        } else if (s.type == CurveType::Linear) {
            out[c] = v0 + (v1 - v0) * (t - t0) / (t1 - t0);
        } else {
            // The curve's time is monotonic in its parameter (control times lie in the interval): bisect it.
            float lo = 0, hi = 1;
            // Twenty halvings narrow the parameter to about a millionth of its range. The cost is
            // fixed and, unlike Newton steps, the search cannot diverge where the curve is flat.
            for (int k = 0; k < 20; ++k) {
                float mid = (lo + hi) * 0.5f;
                if (bezierAt(t0, s.cx1, s.cx2, t1, mid) < t) lo = mid;
                else hi = mid;
            }
            // The parameter found from the time curve is put into the value curve, which gives the
            // value at time t.
            out[c] = bezierAt(v0, s.cy1, s.cy2, v1, (lo + hi) * 0.5f);
        }
    }
    return true;
}

std::shared_ptr<SkeletonData> SkeletonData::parse(const std::string& json, const Atlas& atlas, float scale,
                                                  std::string* error) {
    // Both kinds of failure end in a null result: the reader's own checks as Bad, and errors
    // thrown by the JSON library. `error` may be null and is written only on failure, so it cannot
    // serve as the success test.
    try {
        // isfinite comes first in the test because NaN would pass `scale <= 0`, which is false for
        // it, and then spread into all positions.
        if (!std::isfinite(scale) || scale <= 0) throw Bad{"the scale must be above 0"};
        Reader r(atlas, scale);
        return r.read(json);
    } catch (const Bad& b) {
        if (error) *error = b.text;
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = std::string("bad skeleton file: ") + e.what();
    }
    return nullptr;
}

// Searches linearly and returns -1 when nothing matches. Reader::bones() calls it before adding
// each bone, to find the parent and to refuse a second bone of the same name.
int SkeletonData::findBone(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findSlot(const std::string& name) const {
    for (size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer refers into the `skins` vector, so adding or reordering skins makes it invalid. Null
// means there is no such skin; there is no fallback to "default".
const Skin* SkeletonData::findSkin(const std::string& name) const {
    for (const Skin& s : skins)
        if (s.name == name) return &s;
    return nullptr;
}

// Names come from the keys of a JSON object, so they are unique after a load. The pointer stays
// good until the `animations` vector changes.
const Animation* SkeletonData::findAnimation(const std::string& name) const {
    for (const Animation& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

int SkeletonData::findEvent(const std::string& name) const {
    for (size_t i = 0; i < events.size(); ++i)
        if (events[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace eng::skel
