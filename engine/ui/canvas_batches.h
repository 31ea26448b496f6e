#pragma once
// The walk over every canvas that drawing and pointer raycasts share, so that both see the same
// graphics in the same order with the same clipping.
//
// A batch is a root canvas, or a nested canvas with overrideSorting, with its graphics in drawing
// order (depth first, siblings in order). Batches are sorted in drawing order: camera canvases first
// (by camera depth, then sorting order), then overlay canvases (by sorting order); ties by the order
// the canvases were enabled.
#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace eng {

class Camera;
class Canvas;
class Graphic;

struct CanvasItem {
    Graphic* graphic = nullptr;
    Mat4 localToWorld;   // world = target pixels
    Rect rect;           // the graphic's rectangle, local
    bool rectIsOwn = false;  // rect is what the graphic's RectTransform::rect() reads
    float alpha = 1.0f;  // canvas groups
    bool clipped = false;
    Rect clip;            // target pixels, when clipped
    bool visible = true;  // false for a mask's hidden graphic, which still takes hits
};

struct CanvasBatch {
    Canvas* canvas = nullptr;
    Camera* camera = nullptr;  // null for overlays
    bool overlay = true;
    float cameraDepth = 0.0f;
    int sortingOrder = 0;
    uint64_t stamp = 0;
    bool raycastable = false;  // the root canvas has an enabled GraphicRaycaster
    std::vector<CanvasItem> items;
};

class CanvasBatches {
public:
    // Applies layout first when `applyLayout` is set.
    static std::vector<CanvasBatch> collect(bool applyLayout = true);
};

}  // namespace eng
