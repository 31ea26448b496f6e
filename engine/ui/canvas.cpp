/*
 * Works out which canvas is the root, what pixel rectangle and scale it has and how canvases sort,
 * and keeps the list of enabled ones. Nested canvases take their answers from the outermost
 * enabled canvas above them; that root's camera or the screen gives the rectangle from which the
 * driven layout follows. OnEnable and OnDisable maintain the static list that the layout passes go
 * through.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/redraw.h"
#include "engine/core/registry.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform.h"

namespace eng {

namespace {

// Covers public fields that callers write directly. scaleFactor_ is absent because its setter
// already goes through Redraw::assign.
uint64_t canvasLook(const Component& c) {
    const auto& canvas = static_cast<const Canvas&>(c);
    return Redraw::look(canvas.renderMode, canvas.worldCamera.get(), canvas.sortingOrder, canvas.overrideSorting,
                        canvas.referencePixelsPerUnit);
}

}  // namespace

Canvas::Canvas() {
    Redraw::watch(this, canvasLook);
}

Canvas::~Canvas() {
    Redraw::unwatch(this);
}
namespace {

std::vector<Ref<Canvas>>& enabledList() {
    static std::vector<Ref<Canvas>> list;
    return list;
}

// Incremented before use, so the first enabled canvas gets 1 and a stamp of 0 means never enabled.
uint64_t& stampCounter() {
    static uint64_t n = 0;
    return n;
}

}  // namespace

float Canvas::scaleFactor() const {
    if (!isRootCanvas()) {
        // The recursion is one level deep, since the outermost canvas is a root itself.
        Canvas* root = rootCanvas();
        return root && root != this ? root->scaleFactor() : scaleFactor_;
    }
    if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) {
        Rect r = pixelRect();
        return scaler->scaleFor({r.width, r.height});
    }
    // Zero and negative values count as 1, because drivenLayout divides by the result.
    return scaleFactor_ > 0.0f ? scaleFactor_ : 1.0f;
}

// Disabled canvases above are ignored, so disabling an outer canvas can turn a nested one into a
// root.
bool Canvas::isRootCanvas() const {
    GameObject* go = gameObject();
    if (!go) return true;
    for (GameObject* p = go->parent(); p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) return false;
    return true;
}

Canvas* Canvas::rootCanvas() const {
    // Overwritten on the way up, so the outermost enabled canvas wins, not the nearest. With none
    // above, the result is this canvas, never null.
    Canvas* root = const_cast<Canvas*>(this);
    GameObject* go = gameObject();
    for (GameObject* p = go ? go->parent() : nullptr; p; p = p->parent())
        if (auto* c = p->GetComponent<Canvas>(); c && c->enabled()) root = c;
    return root;
}

Camera* Canvas::eventCamera() const {
    const Canvas* root = isRootCanvas() ? this : rootCanvas();
    if (root->renderMode != RenderMode::ScreenSpaceCamera) return nullptr;
    return root->worldCamera.get();
}

Rect Canvas::pixelRect() const {
    if (Camera* cam = eventCamera()) return cam->pixelRect();
    return {0.0f, 0.0f, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

int Canvas::renderOrder() const {
    if (isRootCanvas() || overrideSorting) return sortingOrder;
    return rootCanvas()->sortingOrder;
}

// A 1080 x 1920 target at scale 2 gives a size of 540 x 960 and a centre of (540, 960), which is
// then converted into the parent's space if there is one.
Canvas::DrivenLayout Canvas::drivenLayout(const RectTransform* rt) {
    DrivenLayout d;
    Rect r = pixelRect();
    d.scale = scaleFactor();
    d.size = {r.width / d.scale, r.height / d.scale};
    Vec3 centre{r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f};
    Transform* parent = rt ? rt->parent() : nullptr;
    d.localPosition = parent ? parent->InverseTransformPoint(centre) : centre;
    // Compared first, so a settled canvas does not write its transform on every call.
    if (Transform* t = transform(); t && t->localScale() != Vec3{d.scale, d.scale, d.scale})
        t->setLocalScale({d.scale, d.scale, d.scale});
    return d;
}

std::vector<Canvas*> Canvas::allCanvases() {
    auto& list = enabledList();
    // Dead references go first, so the loop below can dereference each entry without a test.
    list.erase(std::remove_if(list.begin(), list.end(), [](const Ref<Canvas>& c) { return !c; }), list.end());
    std::vector<Canvas*> out;
    for (auto& c : list)
        if (c->isActiveAndEnabled()) out.push_back(c.get());
    return out;
}

void Canvas::ForceUpdateCanvases() {
    // Nested canvases are skipped because they lie in the subtree of a root. The loop runs over a
    // separate list, so canvases enabled during a rebuild do not disturb it.
    for (Canvas* c : allCanvases())
        if (c->isRootCanvas())
            if (auto* rt = RectTransform::of(c->transform())) LayoutRebuilder::rebuildSubtree(rt);
}

void Canvas::UpdateCanvases() {
    static RedrawStamp stamp;
    stamp.refresh(0, Redraw::signature(), [] {
        ForceUpdateCanvases();
        return true;
    });
}

void Canvas::Awake() {
    if (gameObject() && !RectTransform::of(transform()))
        gameObject()->ReplaceTransform(std::make_shared<RectTransform>());
}

void Canvas::OnEnable() {
    // A canvas that is enabled again gets a newer stamp and so moves behind the others in a
    // sorting tie.
    enableStamp_ = ++stampCounter();
    auto& list = enabledList();
    if (std::find(list.begin(), list.end(), Ref<Canvas>(this)) == list.end()) list.emplace_back(this);
    // Called for its side effect of setting the scale; the returned layout is not needed here.
    if (auto* rt = RectTransform::of(transform())) drivenLayout(rt);
}

void Canvas::OnDisable() {
    auto& list = enabledList();
    list.erase(
        std::remove_if(list.begin(), list.end(), [this](const Ref<Canvas>& c) { return !c || c.unchecked() == this; }),
        list.end());
}

void Canvas::registerType() {
    ComponentRegistry::add<Canvas>("Canvas")
        .field("renderMode", &Canvas::renderMode)
        .field("worldCamera", &Canvas::worldCamera)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("overrideSorting", &Canvas::overrideSorting)
        .field("planeDistance", &Canvas::planeDistance)
        .field("referencePixelsPerUnit", &Canvas::referencePixelsPerUnit)
        .field("scaleFactor", &Canvas::scaleFactor_);
}

}  // namespace eng
