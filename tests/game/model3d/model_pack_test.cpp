/*
 * Checks the shipped model data with the game booted instead of hand-made voxel files. One test
 * takes each model's bytes through parsing, meshing, break-up and cube build and compares the
 * counts between those stages; another projects the show model's vertices through the scene's
 * thumbnail camera; the last looks at the shared cube template, materials and textures. Each test
 * boots and runs a frame before it uses the managers. The loops give a model and its bundle back
 * before loading the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_texture.h"
#include "game/frame/ABManagerDepend.h"
#include "game/frame/game_fixture.h"
#include "game/model3d/DudiRuz3DManager.h"
#include "game/model3d/ThreadLoad3DManager.h"
#include "game/model3d/VoxelImporter.h"
#include "plain_walk_mesh.h"
#include "support/log_capture.h"

namespace {

class ModelPack : public GameFixture {};

// Every shipped model goes through the whole cube build within the limits the game relies on, its quads those
// of the plain walk.
TEST_F(ModelPack, EveryModelBuildsItsCubesWithinTheLimits) {
    boot();
    frames(1);
    DudiRuz3DManager* m = DudiRuz3DManager::m_Instance();
    // The loops run over ids 1 to 82 without a gap, so a change in the number of shipped models
    // has to be made here and in both loops.
    ASSERT_EQ(m->modelPacketList.size(), 82u);
    for (int id = 1; id <= 82; ++id) {
        SCOPED_TRACE("model " + std::to_string(id));
        const std::vector<std::uint8_t> bytes = m->LoadVoxel(id);
        ASSERT_FALSE(bytes.empty());
        // Parsed separately from the LoadVoxelFile call below, so that the mesh and the face count
        // can be checked against the raw voxels.
        auto chunk = VoxelImporter::LoadFromBytes(bytes);
        ASSERT_TRUE(chunk);
        const VoxelQuads quads = VoxelImporter::GreedyMesh(*chunk);
        EXPECT_EQ(VoxelImporter::CheckLimits(*chunk, quads), "");
        model_test::ExpectSameQuads(quads, model_test::PlainWalkMesh(*chunk));
        ASSERT_TRUE(m->LoadVoxelFile(id, bytes));
        ModelPacket* p = m->GetModelPacket(id);
        DudiRuz3DBreakUp breakUp(p->showModel, m->showModeMaterial);
        // The break-up works in steps and must run to its end before the face colours are counted
        // and the cubes are built from them.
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
            // With each coordinate below 40 the key is unique: (3, 2, 1) gives 3 + 80 + 1600 =
            // 1683. A cube at x = 40 would share key 40 with the one at y = 1.
            ASSERT_EQ(key, cube->mX + 40 * cube->mY + 1600 * cube->mZ);
        }
        m->Clear();
        p->RealeasePNG();
        ABManagerDepend::m_Instance()->Realease("model/" + std::to_string(id), false, true);
    }
}

// Every model's thumbnail shows the whole model, centred and filling most of the picture: each vertex of the show
// model, placed and turned as the gallery places it, projected by the scene's thumbnail camera at the model's
// distance.
TEST_F(ModelPack, EveryThumbnailFramesItsWholeModel) {
    boot();
    frames(1);
    DudiRuz3DManager* m = DudiRuz3DManager::m_Instance();
    eng::Camera* camera = ThreadLoad3DManager::m_Instance()->uiModeCamera.get();
    ASSERT_TRUE(camera);
    // The thumbnail's square target.
    std::shared_ptr<eng::RenderTexture> target = eng::RenderTexture::GetTemporary(512, 512, 32);
    camera->setTargetTexture(target);
    for (int id = 1; id <= 82; ++id) {
        SCOPED_TRACE("model " + std::to_string(id));
        ASSERT_TRUE(m->LoadVoxelFile(id, m->LoadVoxel(id)));
        ModelPacket* p = m->GetModelPacket(id);
        eng::Transform* show = p->showModel->mObj->transform();
        eng::Transform* cam = camera->transform();
        eng::Vec3 at = cam->localPosition();
        // Only the distance changes from model to model; x and y stay as the scene has them.
        at.z = ThreadLoad3DManager::CameraDistance(id);
        cam->setLocalPosition(at);
        // The bounds start inside out so that the first vertex sets them all. A mesh without
        // vertices would leave a middle of 0 and fail the centring check.
        float lo[2] = {1e9f, 1e9f}, hi[2] = {-1e9f, -1e9f}, nearest = 1e9f;
        for (const eng::Vec3& v : p->showModel->mMesh->vertices()) {
            const eng::Vec3 vp = camera->WorldToViewportPoint(show->TransformPoint(v));
            const float xy[2] = {vp.x, vp.y};
            for (int a = 0; a < 2; ++a) {
                lo[a] = std::min(lo[a], xy[a]);
                hi[a] = std::max(hi[a], xy[a]);
            }
            nearest = std::min(nearest, vp.z);
        }
        // A vertex closer than the near plane would be cut off even if its x and y lie inside the
        // picture.
        EXPECT_GT(nearest, camera->nearClipPlane);
        for (int a = 0; a < 2; ++a) {
            EXPECT_GE(lo[a], 0.02f) << "axis " << a;
            EXPECT_LE(hi[a], 0.98f) << "axis " << a;
            EXPECT_NEAR((lo[a] + hi[a]) / 2, 0.5f, 0.01f) << "axis " << a;
        }
        // Only the longer side has to fill the picture, so a tall, thin model passes: 0.08 to 0.92
        // in height is 0.84, whatever its width.
        EXPECT_GE(std::max(hi[0] - lo[0], hi[1] - lo[1]), 0.8f);
        p->RealeasePNG();
        ABManagerDepend::m_Instance()->Realease("model/" + std::to_string(id), false, true);
    }
    // The camera lets go of the target before it is released, so it is not left pointing at a
    // texture that has gone back.
    camera->setTargetTexture(nullptr);
    eng::RenderTexture::ReleaseTemporary(target);
}

TEST_F(ModelPack, TheCubeTemplateMaterialsAndNumberTexturesAreShipped) {
    // Starts before boot so that messages about missing assets during loading are caught for the
    // last two checks.
    testing_support::LogCapture log;
    boot();
    frames(1);
    DudiRuz3DManager* m = DudiRuz3DManager::m_Instance();
    ASSERT_TRUE(m->cubeTemplate);
    EXPECT_EQ(eng::LayerMask::LayerToName(m->cubeTemplate->layer()), "mode");
    ASSERT_TRUE(m->cubeTemplate->GetComponent<eng::BoxCollider>());
    auto* filter = m->cubeTemplate->GetComponent<eng::MeshFilter>();
    ASSERT_TRUE(filter && filter->sharedMesh);
    // Six sides of two triangles with three indices each.
    EXPECT_EQ(filter->sharedMesh->triangles().size(), 36u);
    EXPECT_TRUE(filter->sharedMesh->uvUsable());
    ASSERT_TRUE(m->materialModel && m->showModeMaterial);
    EXPECT_EQ(m->materialModel->shader(), "Unlit/NumberOverlay");
    // Numbers start at 0, so the 20 colours a model may have need 21 entries.
    ASSERT_EQ(m->textureList.size(), 21u);
    for (const auto& t : m->textureList) EXPECT_TRUE(t);
    ASSERT_TRUE(m->Root && m->magicVoxelProxy);
    EXPECT_EQ(m->Root->parent(), m->Root3D.get());
    EXPECT_FALSE(log.contains("not found"));
    EXPECT_FALSE(log.contains("not in the bundles"));
}

}  // namespace
