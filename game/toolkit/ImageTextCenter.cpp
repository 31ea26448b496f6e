/*
 * Deal works from the sizes at the moment of the call and keeps no result, so it has to run again
 * after the text, the image, its scale or the spacing changes.
 */
#include "game/toolkit/ImageTextCenter.h"

#include "engine/core/registry.h"
#include "engine/ui/rect_transform.h"

void ImageTextCenter::Deal() {
    if (!image || !text) return;
    auto* imageRt = image->rectTransform();
    if (!imageRt) return;
    const int axis = isHorizontal ? 0 : 1;
    const eng::Vec2 size = imageRt->rect().size();
    const eng::Vec3 scale = image->gameObject()->transform()->localScale();
    // The rect leaves out the object's own scale, so the image's drawn length is its rect size
    // times its local scale.
    const float wi = axis == 0 ? size.x * scale.x : size.y * scale.y;
    const float wt = axis == 0 ? text->preferredWidth() : text->preferredHeight();
    // Offsets are measured from the group's middle: an image of 40, a space of 10 and a text of 60
    // give start -55, the image's centre at -35 and the text's at 25.
    const float start = -(wi + wt + space) / 2.0f;
    const float first = start + (isImageFirst ? wi : wt) / 2.0f;
    const float second = start + (isImageFirst ? wi : wt) + space + (isImageFirst ? wt : wi) / 2.0f;
    eng::Vec3 imagePos = originalPos, textPos = originalPos;
    const float c = axis == 0 ? originalPos.x : originalPos.y;
    (axis == 0 ? imagePos.x : imagePos.y) = c + (isImageFirst ? first : second);
    (axis == 0 ? textPos.x : textPos.y) = c + (isImageFirst ? second : first);
    // The computed positions are centres, so both pivots have to be in the middle. Each offset
    // comes in after the centring and shifts its own part only.
    image->gameObject()->transform()->setLocalPosition(imagePos + imageOffset);
    text->gameObject()->transform()->setLocalPosition(textPos + textOffset);
}

void ImageTextCenter::registerType() {
    eng::ComponentRegistry::add<ImageTextCenter>("ImageTextCenter")
        .field("image", &ImageTextCenter::image)
        .field("text", &ImageTextCenter::text)
        .field("originalPos", &ImageTextCenter::originalPos)
        .field("imageOffset", &ImageTextCenter::imageOffset)
        .field("textOffset", &ImageTextCenter::textOffset)
        .field("space", &ImageTextCenter::space)
        .field("isImageFirst", &ImageTextCenter::isImageFirst)
        .field("isHorizontal", &ImageTextCenter::isHorizontal);
}
