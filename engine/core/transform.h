#pragma once
// Position, rotation and scale relative to the parent. World values are computed on read from the
// parent chain, so a value read right after a change is current. RectTransform (engine/ui) overrides
// localPosition() to derive it from its anchors.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/redraw.h"

namespace eng {

class RectTransform;

class Transform : public Component {
public:
    Transform() = default;

    virtual Vec3 localPosition() const { return localPosition_; }
    virtual void setLocalPosition(Vec3 p) {
        Redraw::assign(localPosition_, p);
        changed();
    }
    Quat localRotation() const { return localRotation_; }
    void setLocalRotation(Quat q) {
        Redraw::assign(localRotation_, q);
        changed();
    }
    Vec3 localEulerAngles() const { return localRotation_.eulerAngles(); }
    void setLocalEulerAngles(Vec3 e) { setLocalRotation(Quat::Euler(e)); }
    Vec3 localScale() const { return localScale_; }
    void setLocalScale(Vec3 s) {
        Redraw::assign(localScale_, s);
        changed();
    }

    Transform* parent() const;
    size_t childCount() const;
    Transform* GetChild(size_t i) const;
    // Slash path below this transform, inactive children included.
    Transform* Find(std::string_view path) const;

    Mat4 localMatrix() const { return Mat4::TRS(localPosition(), localRotation_, localScale_); }
    // localPosition() is the stored value: reading it (and localMatrix()) reads nothing else, so any
    // thread may do it while the scene stands still. False where it is worked out (RectTransform).
    bool storesPosition() const { return storesPosition_; }
    Mat4 localToWorldMatrix() const;
    Mat4 worldToLocalMatrix() const { return localToWorldMatrix().inverse(); }
    Vec3 position() const;
    void setPosition(Vec3 world);
    Quat rotation() const;
    void setRotation(Quat world);
    Vec3 eulerAngles() const { return rotation().eulerAngles(); }
    void setEulerAngles(Vec3 e) { setRotation(Quat::Euler(e)); }
    Vec3 lossyScale() const;
    Vec3 TransformPoint(Vec3 p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
    Vec3 InverseTransformPoint(Vec3 p) const { return worldToLocalMatrix().MultiplyPoint3x4(p); }
    Vec3 TransformDirection(Vec3 d) const { return rotation() * d; }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }
    Vec3 forward() const { return rotation() * Vec3::forward(); }
    void Translate(Vec3 d) { setLocalPosition(localPosition() + d); }
    void Rotate(Vec3 eulerDegrees) { setLocalRotation(localRotation_ * Quat::Euler(eulerDegrees)); }
    void LookAt(Vec3 worldTarget, Vec3 worldUp = Vec3::up());

    void SetParent(Transform* p, bool worldPositionStays = true);
    int GetSiblingIndex() const;
    void SetSiblingIndex(int i);
    void SetAsLastSibling();
    void SetAsFirstSibling();

    // This transform as a RectTransform, or null: layout and drawing ask it of every object they pass,
    // where a dynamic_cast was a noticeable share of a frame.
    virtual RectTransform* asRect() { return nullptr; }
    virtual const RectTransform* asRect() const { return nullptr; }
    // Given the rectangle its parent hands down (the empty one from a plain transform or none): the local
    // matrix, and the rectangle this transform hands its own children. Walks down a chain use these to read
    // each rectangle once; localMatrix() reads the parents' rectangles up the chain again.
    virtual Mat4 localMatrixUnder(const Rect& /*parentRect*/) const { return localMatrix(); }
    virtual Rect rectUnder(const Rect& /*parentRect*/) const { return {}; }

    // Copies the local values of another transform (used when a transform is replaced).
    virtual void copyLocalFrom(const Transform& other);

    static void registerType();

    // For caches of placements (the ray-cast index): the number of such caches watching this transform.
    // Every change of a watched transform's local values or parent moves spatialEpoch() on, so a cache
    // built at one epoch is current while the epoch stays.
    int spatialWatchers = 0;
    static std::uint64_t spatialEpoch() { return spatialEpoch_; }
    static void touchSpatialEpoch() { ++spatialEpoch_; }

protected:
    void changed() {
        if (spatialWatchers) ++spatialEpoch_;
    }
    // Main thread only, like every scene change.
    static inline std::uint64_t spatialEpoch_ = 0;

    bool storesPosition_ = true;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_ = Vec3::one();
};

}  // namespace eng
