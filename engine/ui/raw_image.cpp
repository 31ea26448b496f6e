/*
 * Draws a texture, or the part of it that uvRect selects, as one quad over the object's rectangle,
 * and marks the vertices dirty only when a setter receives a different value.
 */
#include "engine/ui/raw_image.h"

#include <cmath>

#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"

namespace eng {

void RawImage::setTexture(std::shared_ptr<Texture> t) {
    if (t == texture_) return;
    texture_ = std::move(t);
    SetVerticesDirty();
}

void RawImage::setUvRect(Rect r) {
    if (r == uvRect_) return;
    uvRect_ = r;
    SetVerticesDirty();
}

void RawImage::SetNativeSize() {
    RectTransform* rt = rectTransform();
    if (!texture_ || !rt) return;
    rt->setAnchorMax(rt->anchorMin());
    // With both anchors on one point the parent's size adds nothing, so sizeDelta is the whole
    // size: a 256 x 128 texture with a uvRect 0.5 wide and 1 high gives 128 x 128.
    rt->setSizeDelta({std::round(texture_->width() * uvRect_.width), std::round(texture_->height() * uvRect_.height)});
    SetVerticesDirty();
}

void RawImage::OnPopulateMesh(VertexHelper& vh) {
    if (RectTransform* rt = rectTransform()) vh.AddQuad(rt->rect(), uvRect_, color32());
}

void RawImage::registerType() {
    ComponentRegistry::add<RawImage>("RawImage")
        .inherit<Graphic>()
        .property("texture", &RawImage::texture, &RawImage::setTexture)
        .property("uvRect", &RawImage::uvRect, &RawImage::setUvRect);
}

}  // namespace eng
