#pragma once
// Base of components that draw: a shared material, an instance copy made on first use of material(),
// and the sorting order among transparent things (higher draws later, on top).
#include <memory>

#include "engine/core/component.h"
#include "engine/render/material.h"

namespace eng {

class Renderer : public Component {
public:
    // The material as kept (possibly shared by many renderers).
    const std::shared_ptr<Material>& sharedMaterial() const { return shared_; }
    void setSharedMaterial(std::shared_ptr<Material> m) {
        shared_ = std::move(m);
        instanced_ = false;
        Redraw::mark();
    }
    // This renderer's own copy of the material: made from the shared one on first use (a new default
    // material when there is none) and kept as the shared material from then on.
    Material* material();
    void setMaterial(std::shared_ptr<Material> m) { setSharedMaterial(std::move(m)); }
    bool hasInstanceMaterial() const { return instanced_; }

    int sortingOrder = 0;

    // What the render walk draws this as, set by the subclasses it knows.
    enum class Kind { Other, Mesh, Sprite, Particles };
    Kind kind() const { return kind_; }
    Renderer* asRenderer() override { return this; }

    static void registerType();

protected:
    explicit Renderer(Kind kind = Kind::Other) : kind_(kind) {}
    Kind kind_;
    std::shared_ptr<Material> shared_;
    bool instanced_ = false;
};

}  // namespace eng
