#pragma once
// Glides a scroll view's content (on the same object) to the child nearest the view's centre when a
// drag ends, and tells onCenter which child it is.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

class UGCenterOnChild : public eng::Component, public eng::ui::IDragHandler, public eng::ui::IEndDragHandler {
public:
    enum class Type : int32_t { Horirantal = 0, Vertical = 1 };
    using CenterHandler = std::function<void(eng::GameObject*)>;

    Type DragType = Type::Horirantal;
    float centerSpeed = 9.0f;

    // The handlers of the centred child; Add returns a handle for Remove.
    int AddOnCenter(CenterHandler handler);
    void RemoveOnCenter(int handle);

    void Awake() override;
    void Update() override;
    void OnDrag(eng::ui::PointerEventData& e) override;
    void OnEndDrag(eng::ui::PointerEventData& e) override;

    bool IsCentering() const { return centering_; }
    float Target() const { return target_; }
    const std::vector<float>& ChildPositions() const { return childPositions_; }

    static void registerType();

private:
    float Along() const;
    void SetAlong(float value);
    void RaiseOnCenter(eng::GameObject* child);

    eng::Ref<eng::ScrollRect> scrollView_;
    eng::Ref<eng::RectTransform> content_;
    std::vector<float> childPositions_;
    std::vector<std::pair<int, CenterHandler>> onCenter_;
    int nextHandle_ = 0;
    float target_ = 0.0f;
    bool centering_ = false;
};
