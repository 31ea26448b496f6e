#pragma once
// Voxel files built byte by byte, and a fixture with the model game's scene objects (Root3D, CubeRoot,
// magicVoxelProxy), a cube template with a unit cube mesh and a renderer, and a fresh data folder.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/core.h"
#include "engine/platform/data_folders.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/runtime.h"
#include "game/model3d/DudiRuz3DManager.h"
#include "game/state/LocalizationManager.h"
#include "support/temp_dir.h"

namespace model_test {

using Bytes = std::vector<std::uint8_t>;

inline void put32(Bytes& b, std::uint32_t v) {
    for (int s = 0; s < 32; s += 8) b.push_back(static_cast<std::uint8_t>(v >> s));
}

inline Bytes chunk(const char* id, const Bytes& content, const Bytes& children = {}) {
    Bytes b(id, id + 4);
    put32(b, static_cast<std::uint32_t>(content.size()));
    put32(b, static_cast<std::uint32_t>(children.size()));
    b.insert(b.end(), content.begin(), content.end());
    b.insert(b.end(), children.begin(), children.end());
    return b;
}

struct V {
    int x, y, z, c;  // file axes (z up), colour index
};

// A .vox file: SIZE, XYZI and an RGBA palette whose entry i - 1 is the colour of index i.
inline Bytes vox(int sx, int sy, int sz, const std::vector<V>& voxels,
                 std::vector<std::uint32_t> rgba = {0xff0000ff, 0xff00ff00, 0xffff0000}) {
    Bytes size, xyzi, pal;
    put32(size, sx);
    put32(size, sy);
    put32(size, sz);
    put32(xyzi, static_cast<std::uint32_t>(voxels.size()));
    for (const V& v : voxels)
        for (int b : {v.x, v.y, v.z, v.c}) xyzi.push_back(static_cast<std::uint8_t>(b));
    std::vector<std::uint32_t> entries = std::move(rgba);
    entries.resize(256, 0xff808080);
    for (std::uint32_t e : entries) put32(pal, e);  // r in the low byte
    Bytes children = chunk("SIZE", size);
    for (const Bytes& c : {chunk("XYZI", xyzi), chunk("RGBA", pal)}) children.insert(children.end(), c.begin(), c.end());
    Bytes file{'V', 'O', 'X', ' '};
    put32(file, 150);
    const Bytes main = chunk("MAIN", {}, children);
    file.insert(file.end(), main.begin(), main.end());
    return file;
}

// A unit cube about the origin: four corners and two triangles per side, sides in the order +x, -x, +y,
// -y, +z, -z.
inline std::shared_ptr<eng::Mesh> unitCube() {
    std::vector<eng::Vec3> v;
    std::vector<std::uint32_t> t;
    for (int axis = 0; axis < 3; ++axis)
        for (float side : {0.5f, -0.5f}) {
            const auto base = static_cast<std::uint32_t>(v.size());
            for (auto [a, b] : {std::pair{-0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}}) {
                float p[3];
                p[axis] = side;
                p[(axis + 1) % 3] = a;
                p[(axis + 2) % 3] = b;
                v.push_back({p[0], p[1], p[2]});
            }
            t.insert(t.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
    auto mesh = eng::makeObject<eng::Mesh>();
    mesh->setVertices(std::move(v));
    mesh->setTriangles(std::move(t));
    return mesh;
}

class ModelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng::DataFolders::setRoot(data.path());
        eng::bootEngine({});
        eng::GameObject* root3d = eng::GameObject::Create("Root3D");
        m = DudiRuz3DManager::m_Instance();
        m->Root3D = root3d;
        m->Root = eng::GameObject::Create("CubeRoot", root3d);
        m->magicVoxelProxy = eng::GameObject::Create("magicVoxelProxy", root3d);
        cubeTemplate = eng::GameObject::CreateDetached("cube");
        cubeTemplate->AddComponent<eng::MeshRenderer>();
        cubeTemplate->AddComponent<eng::MeshFilter>()->sharedMesh = unitCube();
        m->cubeTemplate = cubeTemplate;
        m->materialModel = eng::makeObject<eng::Material>("Unlit/NumberOverlay");
        m->showModeMaterial = eng::makeObject<eng::Material>();
        m->textureList.clear();
        for (int n = 0; n <= DudiRuz3DManager::TextureCount; ++n) {
            auto t = eng::makeObject<eng::Texture2D>(1, 1);
            t->setName(std::to_string(n));
            m->textureList.push_back(t);
        }
        LocalizationManager::m_Instance()->LoadTextResByStringData(
            "modeldis", "id\tdis\ty\tx\r\n1\t60\t1.5\t-2\r\n2\t60\t0\t0\r\n3\t60\t0\t0\r\n", "\r\n", "\t");
        for (int id = 1; id <= 3; ++id) m->modelPacketList.insert_or_assign(id, ModelPacket(id, {0.8f, 0.8f, 0.8f, 1}));
    }

    // Import, the whole break-up, then the cube build; false when the import refused the bytes.
    bool build(int id, const Bytes& bytes) {
        if (!m->LoadVoxelFile(id, bytes)) return false;
        DudiRuz3DBreakUp breakUp(m->GetModelPacket(id)->showModel, m->showModeMaterial);
        while (breakUp.MoveNext()) {
        }
        m->CurModeId = id;
        m->ParseMeshToCube(id);
        return true;
    }

    testing_support::TempDir data;
    DudiRuz3DManager* m = nullptr;
    std::shared_ptr<eng::GameObject> cubeTemplate;
};

}  // namespace model_test
