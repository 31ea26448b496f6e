#pragma once
// A check of immediate-mode drawing: after its camera renders, one black line from the viewport's centre
// to its top edge.
#include <memory>

#include "engine/core/core.h"
#include "engine/render/material.h"

class GlDrawLine : public eng::Component {
public:
    std::shared_ptr<eng::Material> lineMaterial;

    void OnPostRender() override;
};
