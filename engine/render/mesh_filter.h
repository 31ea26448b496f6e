#pragma once
// Holds the mesh a MeshRenderer on the same object draws.
#include <memory>

#include "engine/core/component.h"
#include "engine/render/mesh.h"

namespace eng {

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
    // The mesh, made empty on first use when there is none.
    Mesh* mesh() {
        if (!sharedMesh) sharedMesh = makeObject<Mesh>();
        return sharedMesh.get();
    }

    static void registerType();
};

}  // namespace eng
