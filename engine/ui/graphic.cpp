/*
 * Caches a graphic's mesh, works out its tint on demand and decides whether a screen point hits
 * it. Changes only mark the mesh dirty, and the next mesh() call rebuilds it, so several changes
 * in between cost one build. The tint is kept outside the mesh, so a fade needs redraws but no
 * rebuild.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/core/registry.h"
#include "engine/core/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/raycast_filter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace eng {

void Graphic::setColor(Color c) {
    if (c == color_) return;
    color_ = c;
    SetVerticesDirty();
}

RectTransform* Graphic::rectTransform() const {
    return RectTransform::of(transform());
}

Canvas* Graphic::canvas() const {
    for (GameObject* o = gameObject(); o; o = o->parent())
        if (auto* c = o->GetComponent<Canvas>(); c && c->enabled()) return c;
    return nullptr;
}

const VertexHelper& Graphic::mesh() {
    RectTransform* rt = rectTransform();
    return mesh(rt ? rt->rect() : Rect{});
}

// OnPopulateMesh gets no rectangle and the base version reads rectTransform() itself, so r must
// equal that rectangle; otherwise the cache is filed under the wrong one.
const VertexHelper& Graphic::mesh(const Rect& r) {
    if (dirty_ || !(r == lastRect_) || meshStale()) {
        mesh_.Clear();
        OnPopulateMesh(mesh_);
        lastRect_ = r;
        dirty_ = false;
    }
    return mesh_;
}

void Graphic::OnPopulateMesh(VertexHelper& vh) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    vh.AddQuad(rt->rect(), {0, 0, 1, 1}, color32());
}

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
    // Starting from the current tint lets a new fade take over from a running one without a jump.
    // It must be read before the fields below are overwritten.
    Color from = tint();
    if (!useAlpha) target.a = from.a;
    tintFrom_ = from;
    tintTo_ = target;
    tintStart_ = ignoreTimeScale ? Time::unscaledTime : Time::time;
    tintDuration_ = duration > 0.0f ? duration : 0.0f;
    // The tint moves with the clock alone until the fade is over.
    Redraw::animateUntil(tintStart_ + tintDuration_);
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
    // The colour channels stay where a running fade has brought them; only alpha moves on.
    Color target = tint();
    target.a = alpha;
    CrossFadeColor(target, duration, ignoreTimeScale, true);
}

Color Graphic::tint() const {
    // A fade without length shows its target at once, and the division below never sees zero.
    if (tintDuration_ <= 0.0f) return tintTo_;
    float t = (Time::unscaledTime - tintStart_) / tintDuration_;
    return Color::Lerp(tintFrom_, tintTo_, t);
}

bool Graphic::Raycast(Vec2 sp, Camera* cam) const {
    if (!isActiveAndEnabled()) return false;
    if (!RectTransformUtility::RectangleContainsScreenPoint(rectTransform(), sp, cam)) return false;
    bool ignoreParentGroups = false;
    for (GameObject* o = gameObject(); o; o = o->parent()) {
        // Acted on only after the whole object has been examined, so filters beside an
        // overrideSorting canvas still count while those on its ancestors do not.
        bool stop = false;
        for (const auto& c : o->components()) {
            if (c->destroyed()) continue;
            if (auto* canvas = componentCast<Canvas>(c.get()); canvas && canvas->enabled() && canvas->overrideSorting)
                stop = true;
            auto* filter = componentCast<ui::ICanvasRaycastFilter>(c.get());
            if (!filter || !c->enabled()) continue;
            if (auto* group = componentCast<CanvasGroup>(c.get())) {
                // Groups above one that ignores its parents have no say.
                if (ignoreParentGroups) continue;
                // The flag silences later groups only: this group is still asked below, and so are
                // filters of other kinds further up.
                if (group->ignoreParentGroups) ignoreParentGroups = true;
            }
            if (!filter->IsRaycastLocationValid(sp, cam)) return false;
        }
        if (stop) break;
    }
    return true;
}

void Graphic::registerType() {
    ComponentRegistry::addAbstract<Graphic>("Graphic")
        .property("color", &Graphic::color, &Graphic::setColor)
        .field("raycastTarget", &Graphic::raycastTarget);
}

}  // namespace eng
