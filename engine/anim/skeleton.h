#pragma once
// A posed instance of SkeletonData: bones with local and world transforms, slots with colour and attachment,
// the current skin and the drawing order.
//
// World transforms follow the usual 2D skeletal rules: a bone's local matrix is built from its rotation, scale
// and shear (x axis at rotation + shearX, y axis at rotation + 90 + shearY), and its world matrix is the parent's
// times the local one; the root also takes the skeleton's position and scale. "onlyTranslation" bones take only
// the parent's position; "noRotationOrReflection", "noScale" and "noScaleOrReflection" drop the parent's rotation
// or scale the usual way. Call UpdateWorldTransform after changing local values.
//
// Attachments are looked up in the current skin, then in the "default" skin.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton_data.h"

namespace eng::skel {

struct Bone {
    const BoneData* data = nullptr;
    int parent = -1;
    // Local pose.
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
    // World matrix [a b; c d] and position.
    float a = 1, b = 0, c = 0, d = 1, worldX = 0, worldY = 0;

    float worldRotationX() const;  // degrees
    float worldScaleX() const;
    float worldScaleY() const;
    Vec2 localToWorld(Vec2 p) const { return {a * p.x + b * p.y + worldX, c * p.x + d * p.y + worldY}; }
};

struct Slot {
    const SlotData* data = nullptr;
    int bone = 0;
    Color color = Color::white();
    const Attachment* attachment = nullptr;
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    const std::shared_ptr<const SkeletonData>& dataPtr() const { return data_; }

    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    // Slot indices in drawing order, back to front.
    std::vector<int>& drawOrder() { return drawOrder_; }
    const std::vector<int>& drawOrder() const { return drawOrder_; }

    Bone* FindBone(const std::string& name);
    Slot* FindSlot(const std::string& name);

    void SetToSetupPose();
    void SetBonesToSetupPose();
    // Colours, setup attachments (from the current skin) and the setup drawing order.
    void SetSlotsToSetupPose();

    // Sets the skin by name ("" or "default": the default skin only) and puts the slots back to the setup pose.
    // False, with nothing changed, when there is no skin of that name.
    bool SetSkin(const std::string& name);
    const Skin* skin() const { return skin_; }

    // The attachment of that name for a slot: current skin first, then the default skin. Null when none.
    const Attachment* GetAttachment(int slot, const std::string& name) const;
    // Shows the named attachment in a slot ("" hides it). False when the slot or attachment is unknown.
    bool SetAttachment(const std::string& slotName, const std::string& attachmentName);

    void UpdateWorldTransform();

    // The attachment of a slot in world space: positions (x, y) per vertex into `out`; returns the vertex count
    // (4 for a region, in the order bottom-left, top-left, top-right, bottom-right).
    int ComputeWorldVertices(const Slot& slot, std::vector<Vec2>& out) const;

    float x = 0, y = 0, scaleX = 1, scaleY = 1;
    Color color = Color::white();

private:
    std::shared_ptr<const SkeletonData> data_;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
    std::vector<int> drawOrder_;
    const Skin* skin_ = nullptr;
};

}  // namespace eng::skel
