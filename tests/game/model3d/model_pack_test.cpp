#include <gtest/gtest.h>

#include <set>

#include "engine/physics/box_collider.h"
#include "engine/render/mesh_filter.h"
#include "game/frame/ABManagerDepend.h"
#include "game/frame/game_fixture.h"
#include "game/model3d/DudiRuz3DManager.h"
#include "game/model3d/VoxelImporter.h"
#include "support/log_capture.h"

namespace {

class ModelPack : public GameFixture {};

// Every shipped model goes through the whole cube build within the limits the game relies on.
TEST_F(ModelPack, EveryModelBuildsItsCubesWithinTheLimits) {
    boot();
    frames(1);
    DudiRuz3DManager* m = DudiRuz3DManager::m_Instance();
    ASSERT_EQ(m->modelPacketList.size(), 82u);
    for (int id = 1; id <= 82; ++id) {
        SCOPED_TRACE("model " + std::to_string(id));
        const std::vector<std::uint8_t> bytes = m->LoadVoxel(id);
        ASSERT_FALSE(bytes.empty());
        auto chunk = VoxelImporter::LoadFromBytes(bytes);
        ASSERT_TRUE(chunk);
        EXPECT_EQ(VoxelImporter::CheckLimits(*chunk, VoxelImporter::GreedyMesh(*chunk)), "");
        ASSERT_TRUE(m->LoadVoxelFile(id, bytes));
        ModelPacket* p = m->GetModelPacket(id);
        DudiRuz3DBreakUp breakUp(p->showModel, m->showModeMaterial);
        while (breakUp.MoveNext()) {
        }
        const std::size_t faces = p->showModel->mRightColors->size();
        EXPECT_EQ(faces, static_cast<std::size_t>(VoxelImporter::CountUnitFaces(*chunk)));
        EXPECT_LE(faces, 16384u);
        m->CurModeId = id;
        m->ParseMeshToCube(id);
        EXPECT_GT(p->cubeList.size(), 0u);
        EXPECT_LE(p->GetColorCount(), 20);
        EXPECT_EQ(p->cubeList.size(), p->cubeDataList->size());
        std::size_t listed = 0;
        for (const auto& [n, u] : *p->colorList) listed += u.mContainCubeList.size();
        EXPECT_EQ(listed, p->cubeList.size());
        for (const auto& [key, cube] : p->cubeList) {
            ASSERT_LT(cube->mX, 40);
            ASSERT_LT(cube->mY, 40);
            ASSERT_LT(cube->mZ, 40);
            ASSERT_EQ(key, cube->mX + 40 * cube->mY + 1600 * cube->mZ);
        }
        m->Clear();
        p->RealeasePNG();
        ABManagerDepend::m_Instance()->Realease("model/" + std::to_string(id), false, true);
    }
}

TEST_F(ModelPack, TheCubeTemplateMaterialsAndNumberTexturesAreShipped) {
    testing_support::LogCapture log;
    boot();
    frames(1);
    DudiRuz3DManager* m = DudiRuz3DManager::m_Instance();
    ASSERT_TRUE(m->cubeTemplate);
    EXPECT_EQ(eng::LayerMask::LayerToName(m->cubeTemplate->layer()), "mode");
    ASSERT_TRUE(m->cubeTemplate->GetComponent<eng::BoxCollider>());
    auto* filter = m->cubeTemplate->GetComponent<eng::MeshFilter>();
    ASSERT_TRUE(filter && filter->sharedMesh);
    EXPECT_EQ(filter->sharedMesh->triangles().size(), 36u);
    EXPECT_TRUE(filter->sharedMesh->uvUsable());
    ASSERT_TRUE(m->materialModel && m->showModeMaterial);
    EXPECT_EQ(m->materialModel->shader(), "Unlit/NumberOverlay");
    ASSERT_EQ(m->textureList.size(), 21u);
    for (const auto& t : m->textureList) EXPECT_TRUE(t);
    ASSERT_TRUE(m->Root && m->magicVoxelProxy);
    EXPECT_EQ(m->Root->parent(), m->Root3D.get());
    EXPECT_FALSE(log.contains("not found"));
    EXPECT_FALSE(log.contains("not in the bundles"));
}

}  // namespace
