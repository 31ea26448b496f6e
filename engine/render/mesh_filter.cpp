/*
 * Registers MeshFilter under its name, with sharedMesh as its field.
 */
#include "engine/render/mesh_filter.h"

#include "engine/core/registry.h"

namespace eng {

void MeshFilter::registerType() {
    ComponentRegistry::add<MeshFilter>("MeshFilter").field("sharedMesh", &MeshFilter::sharedMesh);
}

}  // namespace eng
