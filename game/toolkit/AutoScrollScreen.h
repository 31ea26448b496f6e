#pragma once
// An endless scrolling strip made of the children of Root: every frame all children move by
// MoveSpeed x frame time, and the child at the head, once past its limit, goes behind the tail.
#include <vector>

#include "engine/core/core.h"

class AutoScrollScreen : public eng::Component {
public:
    eng::Ref<eng::GameObject> Root;
    float MoveSpeed = 100.0f;  // units per second
    int BeginIndex = 0;
    int SingleWidth = 100;   // spacing of the children along x
    int SingleHeight = 100;  // spacing of the children along y
    int ChildCount = 0;
    eng::Vec2 BeginPos;  // the first child's local position
    bool IsHorizantal = true;
    bool IsForward = true;
    std::vector<eng::Ref<eng::Transform>> childList;
    int lastChildIndex = 0;   // the child at the tail
    int firstChildIndex = 0;  // the child at the head
    float boardValue = 0.0f;  // the head's wrap limit
    bool isAutoInit = false;

    void Awake() override;
    void Update() override;

    // Lays the children of Root out in a row from BeginPos.
    void Init();

    static void registerType();

private:
    // One step from one child to the next, along the strip's axis (x or y).
    float Step() const;
    float Along(eng::Vec3 p) const { return IsHorizantal ? p.x : p.y; }
    void SetAlong(eng::Transform* t, float value) const;
    bool HeadPastLimit(float head) const;
};
