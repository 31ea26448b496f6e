#pragma once
// A texture (or a render texture) drawn in a UI rectangle, showing uvRect of it (normalised, may go
// beyond 0..1 to repeat with a repeating texture). Without a texture it draws plain colour.
#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/graphic.h"

namespace eng {

class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture() const { return texture_; }
    void setTexture(std::shared_ptr<Texture> t);
    Rect uvRect() const { return uvRect_; }
    void setUvRect(Rect r);

    std::shared_ptr<Texture> mainTexture() const override { return texture_; }
    // Anchors collapse to anchorMin and the size becomes the texture's size x uvRect's size.
    void SetNativeSize() override;

    static void registerType();

protected:
    void OnPopulateMesh(VertexHelper& vh) override;

private:
    std::shared_ptr<Texture> texture_;
    Rect uvRect_{0, 0, 1, 1};
};

}  // namespace eng
