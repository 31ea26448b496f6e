/*
 * Builds a posed copy of shared, read-only skeleton data and turns local bone values into world
 * matrices and vertex positions. Bones and slots point into that data, which the skeleton's shared
 * pointer keeps alive. Callers change local values or attachments, run UpdateWorldTransform, then
 * ask ComputeWorldVertices for positions; in any other order the vertices come from the previous
 * pose. Attachment lookups all pass through GetAttachment, so the chosen skin affects both the
 * setup pose and later changes.
 */
#include "engine/anim/skeleton.h"

#include <cmath>

namespace eng::skel {

// The world x axis is the matrix column (a, c), so its angle is the bone's turn: a = 0, c = 1
// gives 90 degrees.
float Bone::worldRotationX() const { return std::atan2(c, a) * Mathf::Rad2Deg; }
// A column length is never negative, so mirroring does not show in this value or in worldScaleY.
float Bone::worldScaleX() const { return std::sqrt(a * a + c * c); }
float Bone::worldScaleY() const { return std::sqrt(b * b + d * d); }

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.resize(data_->bones.size());
    for (size_t i = 0; i < bones_.size(); ++i) {
        bones_[i].data = &data_->bones[i];
        bones_[i].parent = data_->bones[i].parent;
    }
    slots_.resize(data_->slots.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].data = &data_->slots[i];
        slots_[i].bone = data_->slots[i].bone;
    }
    SetToSetupPose();
    UpdateWorldTransform();
}

Bone* Skeleton::FindBone(const std::string& name) {
    int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[static_cast<size_t>(i)];
}

Slot* Skeleton::FindSlot(const std::string& name) {
    int i = data_->findSlot(name);
    return i < 0 ? nullptr : &slots_[static_cast<size_t>(i)];
}

void Skeleton::SetToSetupPose() {
    SetBonesToSetupPose();
    SetSlotsToSetupPose();
}

// Resets local values only; the world matrices stay as they were until UpdateWorldTransform runs.
void Skeleton::SetBonesToSetupPose() {
    for (Bone& b : bones_) {
        const BoneData& d = *b.data;
        b.x = d.x;
        b.y = d.y;
        b.rotation = d.rotation;
        b.scaleX = d.scaleX;
        b.scaleY = d.scaleY;
        b.shearX = d.shearX;
        b.shearY = d.shearY;
    }
}

void Skeleton::SetSlotsToSetupPose() {
    drawOrder_.resize(slots_.size());
    for (size_t i = 0; i < slots_.size(); ++i) {
        Slot& s = slots_[i];
        s.color = s.data->color;
        s.attachment = s.data->attachment.empty() ? nullptr : GetAttachment(static_cast<int>(i), s.data->attachment);
        drawOrder_[i] = static_cast<int>(i);
    }
}

bool Skeleton::SetSkin(const std::string& name) {
    const Skin* s = nullptr;
    if (!name.empty()) {
        s = data_->findSkin(name);
        // Leaves before skin_ is touched, so a wrong name keeps the current skin and attachments.
        if (!s) return false;
    }
    skin_ = s;
    SetSlotsToSetupPose();
    return true;
}

const Attachment* Skeleton::GetAttachment(int slot, const std::string& name) const {
    if (skin_)
        if (const Attachment* a = skin_->find(slot, name)) return a;
    if (const Skin* def = data_->defaultSkin()) return def->find(slot, name);
    return nullptr;
}

bool Skeleton::SetAttachment(const std::string& slotName, const std::string& attachmentName) {
    int i = data_->findSlot(slotName);
    if (i < 0) return false;
    if (attachmentName.empty()) {
        slots_[static_cast<size_t>(i)].attachment = nullptr;
        return true;
    }
    const Attachment* a = GetAttachment(i, attachmentName);
    if (!a) return false;
    slots_[static_cast<size_t>(i)].attachment = a;
    return true;
}

// One forward pass: each child reads its parent's finished matrix, so parents must come before
// their children in bones_.
void Skeleton::UpdateWorldTransform() {
    for (Bone& bone : bones_) {
        // Example: rotation 90 with scale 1 and no shear puts the axes at 90 and 180 degrees,
        // giving la = 0, lb = -1, lc = 1, ld = 0.
        float rx = (bone.rotation + bone.shearX) * Mathf::Deg2Rad;
        float ry = (bone.rotation + 90.0f + bone.shearY) * Mathf::Deg2Rad;
        float la = std::cos(rx) * bone.scaleX, lb = std::cos(ry) * bone.scaleY;
        float lc = std::sin(rx) * bone.scaleX, ld = std::sin(ry) * bone.scaleY;
        if (bone.parent < 0) {
            bone.a = la * scaleX;
            bone.b = lb * scaleX;
            bone.c = lc * scaleY;
            bone.d = ld * scaleY;
            bone.worldX = bone.x * scaleX + x;
            bone.worldY = bone.y * scaleY + y;
            continue;
        }
        const Bone& p = bones_[static_cast<size_t>(bone.parent)];
        // The position uses the parent's full matrix in every inherit mode; the switch below only
        // alters what the bone's own axes take over.
        bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
        bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
        float pa = p.a, pb = p.b, pc = p.c, pd = p.d;
        switch (bone.data->inherit) {
            case Inherit::Normal:
                break;
            case Inherit::OnlyTranslation:
                // The skeleton's own scale must be put back here, because it normally reaches a
                // child through the parent's matrix.
                pa = scaleX, pb = 0, pc = 0, pd = scaleY;
                break;
            case Inherit::NoRotationOrReflection: {
                // The parent's scale along the world axes, without its turn.
                pa = p.worldScaleX(), pb = 0, pc = 0, pd = p.worldScaleY();
                break;
            }
            case Inherit::NoScale:
            case Inherit::NoScaleOrReflection: {
                // The parent's turn without its scale; noScale keeps a mirrored parent mirrored.
                float r = std::atan2(p.c, p.a);
                float cr = std::cos(r), sr = std::sin(r);
                pa = cr, pc = sr, pb = -sr, pd = cr;
                // A negative determinant means the parent is mirrored; flipping the second column
                // gives the pure rotation that same sign.
                if (bone.data->inherit == Inherit::NoScale && p.a * p.d - p.b * p.c < 0) pb = -pb, pd = -pd;
                break;
            }
        }
        bone.a = pa * la + pb * lc;
        bone.b = pa * lb + pb * ld;
        bone.c = pc * la + pd * lc;
        bone.d = pc * lb + pd * ld;
    }
}

int Skeleton::ComputeWorldVertices(const Slot& slot, std::vector<Vec2>& out) const {
    out.clear();
    const Attachment* a = slot.attachment;
    if (!a) return 0;
    const Bone& bone = bones_[static_cast<size_t>(slot.bone)];
    if (a->type == AttachmentType::Region) {
        for (const Vec2& c : a->corners) out.push_back(bone.localToWorld(c));
        return 4;
    }
    out.reserve(static_cast<size_t>(a->vertexCount));
    if (!a->weighted) {
        for (int i = 0; i < a->vertexCount; ++i)
            out.push_back(bone.localToWorld({a->vertices[static_cast<size_t>(i * 2)],
                                             a->vertices[static_cast<size_t>(i * 2 + 1)]}));
        return a->vertexCount;
    }
    // In weighted meshes weightBones holds a bone count and then that many bone indices per
    // vertex, while vertices holds x, y, weight per influence. With weightBones 2, 0, 3, 1, 0 the
    // first vertex blends bones 0 and 3 from six floats, and the second follows bone 0 from the
    // next three.
    size_t bi = 0, vi = 0;
    for (int i = 0; i < a->vertexCount; ++i) {
        int n = a->weightBones[bi++];
        Vec2 sum{0, 0};
        for (int k = 0; k < n; ++k) {
            const Bone& b = bones_[static_cast<size_t>(a->weightBones[bi++])];
            Vec2 p = b.localToWorld({a->vertices[vi], a->vertices[vi + 1]});
            float w = a->vertices[vi + 2];
            // Weights are used as stored, without normalising, so they need to add up to 1 for
            // each vertex.
            sum.x += p.x * w;
            sum.y += p.y * w;
            vi += 3;
        }
        out.push_back(sum);
    }
    return a->vertexCount;
}

}  // namespace eng::skel
