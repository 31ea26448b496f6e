/*
 * Works out world placement from local values on each read and turns world values back into local
 * ones on each write. The hierarchy itself belongs to the GameObject: parent, child and sibling
 * calls go through it and do nothing, or give null or 0, when there is none. Setters end in
 * changed(), which lets caches of placements notice the move.
 */
#include "engine/core/transform.h"

#include <vector>

#include "engine/core/registry.h"

namespace eng {

Transform* Transform::parent() const {
    GameObject* p = gameObject() ? gameObject()->parent() : nullptr;
    return p ? p->transform() : nullptr;
}

size_t Transform::childCount() const { return gameObject() ? gameObject()->childCount() : 0; }

Transform* Transform::GetChild(size_t i) const {
    GameObject* c = gameObject() ? gameObject()->child(i) : nullptr;
    return c ? c->transform() : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
    GameObject* o = gameObject() ? gameObject()->FindChild(path) : nullptr;
    return o ? o->transform() : nullptr;
}

Mat4 Transform::localToWorldMatrix() const {
    // The chain's local matrices are worked out from the root down, so that each rectangle is read once
    // (localMatrix() reads the parents' rectangles up the chain again at every level), then multiplied
    // from this transform up as localMatrix() * ... would be, for the same bits.
    constexpr size_t kShort = 24;
    // Chains of up to 24 transforms stay in these stack arrays, without a heap allocation. At the
    // 25th, the 24 pointers gathered so far are copied to longChain, which then holds the whole
    // chain.
    const Transform* shortChain[kShort];
    Mat4 shortLocals[kShort];
    std::vector<const Transform*> longChain;
    size_t depth = 0;
    for (const Transform* t = this; t; t = t->parent()) {
        if (depth < kShort) {
            shortChain[depth] = t;
        } else {
            if (longChain.empty()) longChain.assign(shortChain, shortChain + kShort);
            longChain.push_back(t);
        }
        ++depth;
    }
    std::vector<Mat4> longLocals(longChain.empty() ? 0 : depth);
    const Transform* const* chain = longChain.empty() ? shortChain : longChain.data();
    Mat4* locals = longChain.empty() ? shortLocals : longLocals.data();
    Rect handed;
    // Index 0 is this transform and depth - 1 the root, so counting down visits parents before
    // children, and each rectangle is ready for the next level. Index 0 has no child in the chain
    // to hand one to.
    for (size_t i = depth; i-- > 0;) {
        locals[i] = chain[i]->localMatrixUnder(handed);
        if (i > 0) handed = chain[i]->rectUnder(handed);
    }
    Mat4 m = locals[0];
    for (size_t i = 1; i < depth; ++i)
        m = locals[i] * m;
    return m;
}

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->TransformPoint(localPosition()) : localPosition();
}

void Transform::setPosition(Vec3 world) {
    Transform* p = parent();
    setLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

Quat Transform::rotation() const {
    Quat q = localRotation_;
    for (Transform* p = parent(); p; p = p->parent()) q = p->localRotation_ * q;
    return q;
}

void Transform::setRotation(Quat world) {
    Transform* p = parent();
    // The parent's world rotation is undone first, so that rotation() multiplies back to the
    // requested value. Normalizing keeps rounding errors from building up in the stored
    // quaternion.
    Redraw::assign(localRotation_, p ? (p->rotation().inverse() * world).normalized() : world);
    changed();
}

// Multiplies the scales axis by axis and ignores the rotations between levels, so under a rotated,
// unevenly scaled parent it only approximates what localToWorldMatrix() does.
Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    for (Transform* p = parent(); p; p = p->parent()) s = Vec3::Scale(s, p->localScale_);
    return s;
}

void Transform::LookAt(Vec3 target, Vec3 worldUp) {
    Vec3 f = (target - position()).normalized();
    if (f.sqrMagnitude() == 0.0f) return;
    Vec3 r = Vec3::Cross(worldUp, f).normalized();
    // With f parallel to worldUp the cross product vanishes, so looking straight up or down takes
    // the x axis as its right.
    if (r.sqrMagnitude() == 0.0f) r = {1, 0, 0};
    Vec3 u = Vec3::Cross(f, r);
    // Rotation matrix with columns r, u, f to a quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x, m10 = r.y, m11 = u.y, m12 = f.y, m20 = r.z, m21 = u.z, m22 = f.z;
    Quat q;
    float tr = m00 + m11 + m22;
    // Each branch divides by four times a component picked to be well away from zero. Facing (0,
    // 0, -1) with y up gives a diagonal of -1, 1, -1 and a trace of -1, where the first formula
    // would divide by zero; the m11 branch gets s = 4 and q = (0, 1, 0, 0), a half turn about y.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    setRotation(q.normalized());
}

void Transform::SetParent(Transform* p, bool worldPositionStays) {
    if (gameObject()) gameObject()->SetParent(p ? p->gameObject() : nullptr, worldPositionStays);
}

int Transform::GetSiblingIndex() const { return gameObject() ? gameObject()->siblingIndex() : 0; }
void Transform::SetSiblingIndex(int i) {
    if (gameObject()) gameObject()->SetSiblingIndex(i);
}
void Transform::SetAsLastSibling() {
    if (gameObject()) gameObject()->SetAsLastSibling();
}
void Transform::SetAsFirstSibling() {
    if (gameObject()) gameObject()->SetAsFirstSibling();
}

void Transform::copyLocalFrom(const Transform& other) {
    // Read through the virtual getter, so a position that the other transform derives is copied as
    // its current result.
    localPosition_ = other.localPosition();
    localRotation_ = other.localRotation_;
    localScale_ = other.localScale_;
    Redraw::mark();
    changed();
}

void Transform::registerType() {
    ComponentRegistry::add<Transform>("Transform")
        .property("localPosition", &Transform::localPosition, &Transform::setLocalPosition)
        .field("localRotation", &Transform::localRotation_)
        .field("localScale", &Transform::localScale_);
}

}  // namespace eng
