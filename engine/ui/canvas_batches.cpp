/*
 * Flattens the enabled canvases into batches in draw order, each listing its graphics with the
 * matrix, rectangle, alpha and clip they are drawn with. A depth-first walk starts at each root
 * canvas, and every object works on its own copy of the inherited state, so its changes reach its
 * children but not its siblings. A nested canvas with overrideSorting opens a batch of its own.
 * The final sort moves whole batches; items within one keep hierarchy order. Layout has to be
 * applied before the walk, which reads the rectangles as it goes.
 */
#include "engine/ui/canvas_batches.h"

#include <algorithm>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/rect_transform.h"

namespace eng {
namespace {

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
    float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    if (x1 < x0) x1 = x0;
    if (y1 < y0) y1 = y0;
    return Rect::MinMax(x0, y0, x1, y1);
}

// Takes all four corners, since a rotation can make any of them the extreme one. The result is
// axis-aligned: a 10 x 10 square turned by 45 degrees gives bounds of about 14.1 x 14.1.
Rect boundsOf(const Mat4& m, const Rect& r) {
    Vec3 c[4] = {m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0}), m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0}),
                 m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0}), m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return Rect::MinMax(x0, y0, x1, y1);
}

// What a component is to the walk. A failed dynamic_cast compares type names all along the class
// tree, so the answer is kept per dynamic type (it depends on nothing else).
enum class Part : uint8_t { Other, Graphic, Group, Canvas, Mask, RectMask };

Part partKind(Component& c) {
    // One map per thread, so no lock is needed. Keys are type_info addresses; a type with two of
    // them would only cost a second entry.
    static thread_local std::unordered_map<const std::type_info*, Part> kinds;
    const std::type_info* type = &typeid(c);
    if (auto it = kinds.find(type); it != kinds.end()) return it->second;
    Part k = Part::Other;
    // The first match wins, so a component that is both a Graphic and a later kind counts as a
    // Graphic. The static_casts in partsOf rely on this answer.
    if (dynamic_cast<Graphic*>(&c))
        k = Part::Graphic;
    else if (dynamic_cast<CanvasGroup*>(&c))
        k = Part::Group;
    else if (dynamic_cast<Canvas*>(&c))
        k = Part::Canvas;
    else if (dynamic_cast<Mask*>(&c))
        k = Part::Mask;
    else if (dynamic_cast<RectMask2D*>(&c))
        k = Part::RectMask;
    kinds.emplace(type, k);
    return k;
}

struct State {
    Mat4 world;
    Rect rect;
    float alpha = 1.0f;
    // clip has a meaning only while this is set.
    bool clipped = false;
    Rect clip;
    // rect is the object's own rect(): the walk started at a root canvas that reads its rectangle
    // from no parent (rect() of one under a RectTransform reads the parent's).
    bool rectIsOwn = false;
};

class Walker {
public:
    std::vector<CanvasBatch> batches;

    // The canvas supplies the sorting values, while the root supplies the camera and the
    // raycaster. For a root canvas both are the same object.
    void startBatch(Canvas* canvas, Canvas* root, GameObject* go, const State& s) {
        CanvasBatch b;
        b.canvas = canvas;
        b.camera = root->eventCamera();
        b.overlay = b.camera == nullptr;
        b.cameraDepth = b.camera ? b.camera->depth : 0.0f;
        b.sortingOrder = canvas->renderOrder();
        b.stamp = canvas->enableStamp();
        auto* ray = root->GetComponent<GraphicRaycaster>();
        b.raycastable = ray && ray->isActiveAndEnabled();
        batches.push_back(std::move(b));
        // An index, not a reference: nested canvases add batches during the walk, which can move
        // the vector's storage.
        size_t index = batches.size() - 1;
        visitContents(go, s, index, root);
    }

    // The UI components of one object, sorted out in one pass over its components.
    struct Parts {
        Canvas* overrideCanvas = nullptr;
        std::vector<CanvasGroup*> groups;
        std::vector<Graphic*> graphics;
        Mask* mask = nullptr;
        bool rectMask = false;
    };

    static Parts partsOf(GameObject* go) {
        Parts p;
        for (const auto& c : go->components()) {
            Component* raw = c.get();
            // A disabled mask or group therefore has no effect on the object or its children.
            if (raw->destroyed() || !raw->enabled()) continue;
            switch (partKind(*raw)) {
                case Part::Graphic:
                    p.graphics.push_back(static_cast<Graphic*>(raw));
                    break;
                case Part::Group:
                    p.groups.push_back(static_cast<CanvasGroup*>(raw));
                    break;
                case Part::Canvas:
                    // Without overrideSorting a nested canvas is passed over here, and its
                    // graphics stay in the batch of the canvas above.
                    if (auto* cv = static_cast<Canvas*>(raw); cv->overrideSorting && !p.overrideCanvas)
                        p.overrideCanvas = cv;
                    break;
                case Part::Mask:
                    if (!p.mask) p.mask = static_cast<Mask*>(raw);
                    break;
                case Part::RectMask:
                    p.rectMask = true;
                    break;
                case Part::Other:
                    break;
            }
        }
        return p;
    }

    void visit(GameObject* go, const State& parent, size_t batch, Canvas* root) {
        // Returning here leaves out the whole subtree, not just this object.
        if (!go || go->destroyed() || !go->activeInHierarchy()) return;
        auto* rt = RectTransform::of(go->transform());
        State s = parent;
        if (rt) {
            s.world = parent.world * rt->localMatrixIn(parent.rect);
            s.rect = rt->rectIn(parent.rect);
        } else {
            s.world = parent.world * go->transform()->localMatrix();
            // Without a RectTransform there is no rectangle, so children are laid out against an
            // empty one.
            s.rect = {};
        }
        Parts parts = partsOf(go);
        if (parts.overrideCanvas) {
            startBatch(parts.overrideCanvas, root, go, s);
            // startBatch has already walked this object's contents with the inherited alpha and
            // clip; going on would list them twice.
            return;
        }
        visitContents(go, s, batch, root, &parts);
    }

    // Groups, the object's own graphics, masks, then the children.
    void visitContents(GameObject* go, State s, size_t batch, Canvas* root, const Parts* known = nullptr) {
        // visit hands over the parts it has already sorted out, which saves a second pass;
        // startBatch passes none, so they are gathered here.
        Parts own = known ? Parts{} : partsOf(go);
        const Parts& parts = known ? *known : own;
        // A group of 0.5 under an alpha of 0.5 gives 0.25. With ignoreParentGroups it gives 0.5,
        // which also drops earlier groups on the same object.
        for (CanvasGroup* g : parts.groups)
            s.alpha = g->ignoreParentGroups ? g->alpha : s.alpha * g->alpha;
        bool hiddenMaskGraphic = parts.mask && !parts.mask->showMaskGraphic;
        for (Graphic* g : parts.graphics) {
            CanvasItem item;
            // The graphic of a hidden mask stays in the list, marked invisible, instead of being
            // left out.
            item.visible = !hiddenMaskGraphic;
            item.graphic = g;
            item.localToWorld = s.world;
            item.rect = s.rect;
            item.rectIsOwn = s.rectIsOwn;
            item.alpha = s.alpha;
            item.clipped = s.clipped;
            item.clip = s.clip;
            batches[batch].items.push_back(item);
        }
        // Comes after the object's own graphics were added, so a mask clips its children but not
        // itself. An inherited clip can only shrink.
        if (parts.mask || parts.rectMask) {
            Rect bounds = boundsOf(s.world, s.rect);
            s.clip = s.clipped ? intersect(s.clip, bounds) : bounds;
            s.clipped = true;
        }
        // The shared pointers in this local list keep the children alive while they are visited.
        std::vector<std::shared_ptr<GameObject>> kids = go->children();
        for (auto& ch : kids)
            visit(ch.get(), s, batch, root);
    }
};

}  // namespace

std::vector<CanvasBatch> CanvasBatches::collect(bool applyLayout) {
    if (applyLayout) Canvas::UpdateCanvases();
    Walker w;
    for (Canvas* c : Canvas::allCanvases()) {
        // Nested canvases are reached by the walk from their root, so starting at them too would
        // list their graphics twice.
        if (!c->isRootCanvas()) continue;
        GameObject* go = c->gameObject();
        auto* rt = RectTransform::of(go->transform());
        State s;
        if (rt) {
            // Refreshes the canvas scale, so it has to run before the matrix is read below.
            c->drivenLayout(rt);
            Transform* p = rt->parent();
            s.world = (p ? p->localToWorldMatrix() : Mat4::identity()) * rt->localMatrixIn({});
            s.rect = rt->rectIn({});
            s.rectIsOwn = !RectTransform::of(p);
        } else {
            s.world = go->transform()->localToWorldMatrix();
        }
        w.startBatch(c, c, go, s);
    }
    std::stable_sort(w.batches.begin(), w.batches.end(), [](const CanvasBatch& a, const CanvasBatch& b) {
        // Camera batches come first, so an overlay at order -5 still follows a camera canvas at
        // order 100. Depth is compared only between camera batches, and the enable stamp settles
        // what is left.
        if (a.overlay != b.overlay) return !a.overlay;
        if (!a.overlay && a.cameraDepth != b.cameraDepth) return a.cameraDepth < b.cameraDepth;
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.stamp < b.stamp;
    });
    return w.batches;
}

}  // namespace eng
