#pragma once
// The setup data of a 2D skeletal animation, read from the skeleton JSON that skeletal animation tools export
// (the 3.x and 4.x forms, told apart by the exporter version in the skeleton header), with its regions taken from
// an Atlas.
//
// Read: bones (parent, length, x, y, rotation, scaleX, scaleY, shearX, shearY, transform/inherit), slots (bone,
// colour, setup attachment), skins (array form and the older object form) with region, mesh and linked mesh
// attachments, events, and animations with bone timelines (rotate, translate, scale, shear and their one-axis
// forms), slot timelines (attachment, color/rgba, rgb, alpha), draw order and events; curves linear, stepped and
// Bezier. Attachment types that draw nothing here (bounding box, point, path, clipping) are skipped, as are
// constraints, deform timelines, dark colours and slot blend modes (every slot blends normally): a file that holds
// them still loads and plays its bones and slots. Mesh texture coordinates span the packed region (regions of
// meshes are expected untrimmed).
//
// `scale` multiplies every length read (bone positions and lengths, translations, attachment sizes and vertices).
//
// Refused, with a message naming the faulty item, and no data returned: text that is not JSON or misses required
// fields, a bone whose parent is missing or comes later, a slot naming a missing bone, a skin naming a missing
// slot, an attachment whose region is missing from the atlas, negative sizes, out-of-range indices (mesh triangles,
// weights' bones, draw order offsets), non-finite numbers, keys out of time order, and counts beyond the limits
// below.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/skeleton_atlas.h"
#include "engine/core/math.h"

namespace eng::skel {

constexpr int kMaxBones = 1000;
constexpr int kMaxSlots = 1000;
constexpr int kMaxKeys = 100000;        // per timeline
constexpr int kMaxMeshVertices = 10000;  // per mesh

enum class Inherit { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

struct BoneData {
    std::string name;
    int parent = -1;
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    Inherit inherit = Inherit::Normal;
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color color = Color::white();
    std::string attachment;  // setup attachment, "" for none
};

enum class AttachmentType { Region, Mesh };

struct Attachment {
    AttachmentType type = AttachmentType::Region;
    std::string name;  // name in the skin
    std::string path;  // region name in the atlas
    Color color = Color::white();
    int page = 0;
    // Region: the corners bottom-left, top-left, top-right, bottom-right in the bone's space, and their texture
    // coordinates.
    Vec2 corners[4];
    Vec2 uvs[4];
    // Mesh: texture coordinates per vertex, triangles as vertex indices. Unweighted meshes keep (x, y) per vertex
    // in the bone's space; weighted ones keep, per vertex, the count n of its bones in `weightBones` followed by n
    // bone indices, and n (x, y, weight) triplets in `vertices`.
    int vertexCount = 0;
    bool weighted = false;
    std::vector<float> vertices;
    std::vector<int> weightBones;
    std::vector<Vec2> meshUvs;
    std::vector<uint16_t> triangles;
};

struct Skin {
    std::string name;
    std::vector<std::unordered_map<std::string, Attachment>> bySlot;  // one map per slot
    const Attachment* find(int slot, const std::string& name) const;
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

enum class CurveType : uint8_t { Linear, Stepped, Bezier };

// The curve from one key to the next, for one channel: a Bezier's inner control points in absolute time and value.
struct CurveSegment {
    CurveType type = CurveType::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
};

// Keys of one timeline with `channels` values each.
struct KeyFrames {
    int channels = 1;
    std::vector<float> times;
    std::vector<float> values;          // times.size() x channels
    std::vector<CurveSegment> curves;   // times.size() x channels; the last key's are unused
    // The values at time t into out[channels]; false before the first key.
    bool sample(float t, float* out) const;
};

enum class BoneProperty { Rotate, Translate, TranslateX, TranslateY, Scale, ScaleX, ScaleY, Shear, ShearX, ShearY };

struct BoneTimeline {
    int bone = 0;
    BoneProperty property = BoneProperty::Rotate;
    KeyFrames keys;
};

enum class SlotProperty { Rgba, Rgb, Alpha };

struct SlotColorTimeline {
    int slot = 0;
    SlotProperty property = SlotProperty::Rgba;
    KeyFrames keys;
};

struct AttachmentTimeline {
    int slot = 0;
    std::vector<float> times;
    std::vector<std::string> names;  // "" hides the slot's attachment
};

struct EventKey {
    float time = 0;
    int event = 0;
    int intValue = 0;
    float floatValue = 0;
    std::string stringValue;
};

struct DrawOrderKey {
    float time = 0;
    std::vector<int> order;  // slot indices in drawing order; empty = the setup order
};

struct Animation {
    std::string name;
    float duration = 0;  // the last key's time
    std::vector<BoneTimeline> bones;
    std::vector<SlotColorTimeline> colors;
    std::vector<AttachmentTimeline> attachments;
    std::vector<DrawOrderKey> drawOrder;
    std::vector<EventKey> events;  // in time order
};

class SkeletonData {
public:
    // Null with `error` set when the file is refused (see the top of this header).
    static std::shared_ptr<SkeletonData> parse(const std::string& json, const Atlas& atlas, float scale,
                                               std::string* error);

    std::string version;  // the format version of the file ("4.1.20"), "" when absent
    float x = 0, y = 0, width = 0, height = 0;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Skin> skins;  // "default" first when the file has it
    std::vector<EventData> events;
    std::vector<Animation> animations;

    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    const Skin* findSkin(const std::string& name) const;
    const Skin* defaultSkin() const { return findSkin("default"); }
    const Animation* findAnimation(const std::string& name) const;
    int findEvent(const std::string& name) const;
};

}  // namespace eng::skel
