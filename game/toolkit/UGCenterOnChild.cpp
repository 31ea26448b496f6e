/*
 * Snaps a scroll view to one of its grid's children after a drag. Awake works out, for each child,
 * the content position that centres it; OnEndDrag picks the nearest of these as the target and
 * tells the handlers, and Update then eases the content towards it. A new drag cancels the glide.
 * The positions are a snapshot, so children or cell sizes changed after Awake are not reflected in
 * them.
 */
#include "game/toolkit/UGCenterOnChild.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"

int UGCenterOnChild::AddOnCenter(CenterHandler handler) {
    onCenter_.emplace_back(nextHandle_, std::move(handler));
    return nextHandle_++;
}

void UGCenterOnChild::RemoveOnCenter(int handle) {
    std::erase_if(onCenter_, [handle](const auto& h) { return h.first == handle; });
}

void UGCenterOnChild::RaiseOnCenter(eng::GameObject* child) {
    const auto handlers = onCenter_;  // a handler may add or remove others
    for (const auto& [handle, h] : handlers)
        if (h) h(child);
}

void UGCenterOnChild::Awake() {
    scrollView_ = GetComponent<eng::ScrollRect>();
    if (!scrollView_) {
        eng::Log::error("CenterOnChild: No ScrollRect");
        return;
    }
    content_ = scrollView_->content;
    eng::GridLayoutGroup* grid = content_ ? content_->gameObject()->GetComponent<eng::GridLayoutGroup>() : nullptr;
    if (!grid) {
        eng::Log::error("CenterOnChild: No GridLayoutGroup on the ScrollRect's content");
        return;
    }
    // The glide writes the content's position itself, so the scroll view must not clamp or spring
    // it back at the edges.
    scrollView_->movementType = eng::ScrollRect::MovementType::Unrestricted;
    const eng::RectTransform* view = scrollView_->viewRect();
    const eng::Rect r = view ? view->rect() : eng::Rect{};
    const std::size_t n = content_->transform()->childCount();
    childPositions_.clear();
    if (DragType == Type::Horirantal) {
        // With a view 1000 wide, cells of 200 and spacing 20 this gives 400, 180, -40: each later
        // child needs the content one pitch further left.
        float p = r.width * 0.5f - grid->cellSize.x * 0.5f;
        for (std::size_t i = 0; i < n; ++i, p -= grid->cellSize.x + grid->spacing.x)
            childPositions_.push_back(p);
    } else {
        // On the vertical axis later children need the content higher, so the positions grow by
        // one pitch each.
        float p = r.height * 0.5f + grid->cellSize.y * 0.5f;
        for (std::size_t i = 0; i < n; ++i, p += grid->cellSize.y + grid->spacing.y)
            childPositions_.push_back(p);
    }
    // Drops handlers added before Awake, so subscribe after it. nextHandle_ keeps counting, so an
    // old handle cannot match a new entry.
    onCenter_.clear();
    AddOnCenter([](eng::GameObject* child) { eng::Log::info("Centered: " + (child ? child->name() : std::string())); });
}

float UGCenterOnChild::Along() const {
    const eng::Vec3 p = content_->transform()->localPosition();
    return DragType == Type::Horirantal ? p.x : p.y;
}

void UGCenterOnChild::SetAlong(float value) {
    eng::Vec3 p = content_->transform()->localPosition();
    (DragType == Type::Horirantal ? p.x : p.y) = value;
    content_->transform()->setLocalPosition(p);
}

void UGCenterOnChild::OnDrag(eng::ui::PointerEventData& e) {
    (void)e;
    centering_ = false;
}

void UGCenterOnChild::OnEndDrag(eng::ui::PointerEventData& e) {
    (void)e;
    if (!content_ || childPositions_.empty()) return;
    const float at = Along();
    std::size_t best = 0;
    // The strict comparison leaves a tie with the lower index. For positions 400, 180, -40 and the
    // content at 100 the distances are 300, 80, 140, so child 1 wins.
    for (std::size_t i = 1; i < childPositions_.size(); ++i)
        if (std::abs(childPositions_[i] - at) < std::abs(childPositions_[best] - at)) best = i;
    target_ = childPositions_[best];
    // A child may have gone since Awake; the handlers then get null, while the glide still runs to
    // the stored position.
    eng::Transform* child = best < content_->transform()->childCount() ? content_->transform()->GetChild(best) : nullptr;
    RaiseOnCenter(child ? child->gameObject() : nullptr);
    centering_ = true;
}

void UGCenterOnChild::Update() {
    if (!centering_ || !content_) return;
    const float at = Along();
    // Covers a share of the remaining distance each frame: speed 9 at 1/60 s gives 0.15, so 100
    // moves to 112 on the way to 180. The cap at 1 keeps a long frame from overshooting.
    const float next = at + (target_ - at) * std::min(1.0f, centerSpeed * eng::Time::deltaTime);
    SetAlong(next);
    if (std::abs(next - target_) < 0.01f) centering_ = false;
}

void UGCenterOnChild::registerType() {
    eng::ComponentRegistry::add<UGCenterOnChild>("UGCenterOnChild")
        .field("DragType", &UGCenterOnChild::DragType)
        .field("centerSpeed", &UGCenterOnChild::centerSpeed);
}
