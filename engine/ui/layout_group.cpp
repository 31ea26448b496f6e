/*
 * Shared groundwork for components that arrange children: it picks the children to lay out,
 * computes where their block starts and writes positions along one axis. Subclasses supply
 * SetLayout and build it from these helpers.
 */
#include "engine/ui/layout_group.h"

#include "engine/core/game_object.h"
#include "engine/core/redraw.h"
#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"

namespace eng {

LayoutGroup::LayoutGroup() {
    // Goes through the virtual look(), so fields that a subclass adds in its override are covered
    // too.
    Redraw::watch(this, [](const Component& c) { return static_cast<const LayoutGroup&>(c).look(); });
}

LayoutGroup::~LayoutGroup() {
    Redraw::unwatch(this);
}

uint64_t LayoutGroup::look() const {
    return Redraw::look(padding, childAlignment);
}

RectTransform* LayoutGroup::rectTransform() const {
    return RectTransform::of(transform());
}

std::vector<RectTransform*> LayoutGroup::rectChildren() const {
    std::vector<RectTransform*> out;
    GameObject* go = gameObject();
    if (!go) return out;
    for (const auto& ch : go->children()) {
        // Tests the child's own flag, so an inactive parent does not empty the list.
        if (ch->destroyed() || !ch->activeSelf()) continue;
        auto* rt = RectTransform::of(ch->transform());
        if (!rt) continue;
        bool ignored = false;
        for (LayoutElement* e : ch->GetComponents<LayoutElement>())
            if (e->enabled() && e->ignoreLayout) ignored = true;
        if (!ignored) out.push_back(rt);
    }
    return out;
}

float LayoutGroup::alignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    // Reads the anchor as a 3x3 grid in rows: value 5 is column 2, row 1, giving 1 across and 0.5
    // down.
    return axis == 0 ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::startOffset(int axis, float requiredWithoutPadding) const {
    RectTransform* rt = rectTransform();
    float required = requiredWithoutPadding + static_cast<float>(axis == 0 ? padding.horizontal() : padding.vertical());
    float available = rt ? (axis == 0 ? rt->rect().width : rt->rect().height) : 0.0f;
    // Width 200, padding 10 and 10 and content of 100 leave 80; centred, the block starts at 10 +
    // 40 = 50. When the content does not fit, the surplus is negative and a centred block
    // overflows on both sides.
    float surplus = available - required;
    return static_cast<float>(axis == 0 ? padding.left : padding.top) + surplus * alignmentOnAxis(axis);
}

void LayoutGroup::setChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    if (!child) return;
    child->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos, size);
}

void LayoutGroup::setChildAlongAxis(RectTransform* child, int axis, float pos) {
    if (!child) return;
    // The size delta equals the child's size only while its anchors coincide on this axis.
    float size = axis == 0 ? child->sizeDelta().x : child->sizeDelta().y;
    setChildAlongAxis(child, axis, pos, size);
}

void LayoutGroup::registerType() {
    ComponentRegistry::addAbstract<LayoutGroup>("LayoutGroup")
        .property("padding", &LayoutGroup::paddingValues, &LayoutGroup::setPaddingValues)
        .field("childAlignment", &LayoutGroup::childAlignment);
}

}  // namespace eng
