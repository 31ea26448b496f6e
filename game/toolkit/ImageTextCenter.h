#pragma once
// Centres an image and a text as one group around a point, side by side or stacked; the buy and the
// video-claim pages lay a price or reward icon beside its number with it.
#include "engine/core/core.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

class ImageTextCenter : public eng::Component {
public:
    eng::Ref<eng::Image> image;
    eng::Ref<eng::Text> text;
    eng::Vec3 originalPos;
    eng::Vec3 imageOffset;
    eng::Vec3 textOffset;
    float space = 0.0f;
    bool isImageFirst = true;  // the image takes the lower coordinate
    bool isHorizontal = true;

    void Deal();
    static void registerType();
};
