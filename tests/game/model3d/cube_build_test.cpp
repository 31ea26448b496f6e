#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/render/mesh_filter.h"
#include "game/model3d/VoxelImporter.h"
#include "game/toolkit/ExtensionColor.h"
#include "game/state/LocalizationManager.h"
#include "model_fixture.h"
#include "support/log_capture.h"

using namespace model_test;

namespace {

std::uint16_t key(int x, int y, int z) { return static_cast<std::uint16_t>(x + 40 * y + 1600 * z); }

class CubeBuild : public ModelFixture {};

TEST_F(CubeBuild, OneVoxelGivesSixFacesOneCubeInDirectionOrder) {
    ASSERT_TRUE(build(1, vox(1, 1, 1, {{0, 0, 0, 1}})));
    ModelPacket* p = m->GetModelPacket(1);
    const eng::Mesh& mesh = *p->showModel->mMesh;
    ASSERT_EQ(mesh.vertices().size(), 24u);
    EXPECT_EQ(mesh.triangles().size(), 36u);
    const eng::Vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (int f = 0; f < 6; ++f) {
        const eng::Vec3 n = mesh.normals()[4 * f];
        EXPECT_EQ(n.x, normals[f].x);
        EXPECT_EQ(n.y, normals[f].y);
        EXPECT_EQ(n.z, normals[f].z);
    }
    const eng::Vec3 at = p->showModel->mObj->transform()->localPosition();
    EXPECT_EQ(at.x, -2.0f);  // "modeldis" column 3
    EXPECT_EQ(at.y, 1.5f);   // column 2
    ASSERT_EQ(p->cubeList.size(), 1u);
    const std::uint16_t k = key(20, 20, 20);
    ASSERT_TRUE(p->cubeList.count(k));
    EXPECT_EQ(p->cubeList[k]->mCube->name(), "32820");
    EXPECT_EQ((*p->gameModeToVoxModeList)[k], (std::vector<std::uint16_t>{0, 4, 8, 12, 16, 20}));
    // After the break-up the show model is grey; the true colour is kept per face.
    EXPECT_EQ(mesh.colors32()[0], eng::Color32::FromColor(Extension::StandardGrayColor({1, 0, 0, 1})));
    EXPECT_EQ((*p->showModel->mRightColors)[5].r, 1.0f);
    // The first build enters 0 for every cube and shows its gray look.
    EXPECT_EQ((*p->cubeDataList)[k], 0);
    EXPECT_EQ(p->cubeList[k]->mMeshRender->sharedMaterial(), m->GetGrayMaterial(1));
    EXPECT_EQ(m->GetGrayMaterial(1)->mainTexture(), m->GetTexture(1));
}

TEST_F(CubeBuild, BarTopIsCutIntoThreeFacesFromTheHighestX) {
    ASSERT_TRUE(build(1, vox(3, 1, 1, {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}})));
    ModelPacket* p = m->GetModelPacket(1);
    const auto& v = p->showModel->mMesh->vertices();
    // Unit faces: +X (0), -X (1), then the +Y quad's three faces (2, 3, 4).
    ASSERT_EQ(v.size(), 4u * 14u);
    for (int f = 2; f <= 4; ++f) {
        EXPECT_EQ(p->showModel->mMesh->normals()[4 * f].y, 1.0f);
        EXPECT_FLOAT_EQ(v[4 * f].x, 1.5f - (f - 2));
        EXPECT_FLOAT_EQ(v[4 * f + 2].x, 0.5f - (f - 2));
    }
    auto& faces = *p->gameModeToVoxModeList;
    EXPECT_EQ(faces[key(21, 20, 20)][1], 8);
    EXPECT_EQ(faces[key(20, 20, 20)][0], 12);
    EXPECT_EQ(faces[key(19, 20, 20)][1], 16);
    EXPECT_EQ(p->cubeList.size(), 3u);
}

TEST_F(CubeBuild, ColourNumbersFollowFirstAppearanceInFaceOrder) {
    // The +X face of the green end cell is the first unit face, so green is number 1.
    ASSERT_TRUE(build(1, vox(3, 1, 1, {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 2}})));
    ModelPacket* p = m->GetModelPacket(1);
    ASSERT_EQ(p->colorList->size(), 2u);
    EXPECT_EQ(p->colorList->at(1).mRightColor.g, 1.0f);
    EXPECT_EQ(p->colorList->at(2).mRightColor.r, 1.0f);
    EXPECT_EQ(p->cubeList[key(21, 20, 20)]->mRightColorIndex, 1);
    EXPECT_EQ(p->cubeList[key(19, 20, 20)]->mRightColorIndex, 2);
    // Its -X end face (unit face 1) comes before the top faces.
    EXPECT_EQ(p->colorList->at(2).mContainCubeList, (std::vector<int>{key(19, 20, 20), key(20, 20, 20)}));
    const DudiRuz3DColorUnit& red = p->colorList->at(2);
    EXPECT_FLOAT_EQ(red.mErrorColor.g, 0.5f);
    EXPECT_FLOAT_EQ(red.mGrayColor.r, 0.3f);
    EXPECT_FALSE(p->CheckTrueColorIsHighLight(2));
}

TEST_F(CubeBuild, GreedyQuadsGrowFirstAxisThenWholeRunsOnTheSecond) {
    // One layer (file z = 0) on the program's X-Z plane, seen from +Y.
    struct Case {
        std::initializer_list<V> cells;
        std::vector<std::vector<float>> topQuads;  // xa..xb, za..zb of each +Y quad in order
    };
    const Case cases[] = {
        // x-run of two at z 0, then the lone cell at z 1 (the run cannot grow along z).
        {{{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}}, {{-1, 1, -1, 0}, {-1, 0, 0, 1}}},
        // a one-cell x-run grows along z; the other cell stands alone.
        {{{0, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}}, {{-1, 0, -1, 1}, {0, 1, 0, 1}}},
        // two colours never merge.
        {{{0, 0, 0, 1}, {1, 0, 0, 2}}, {{-1, 0, -1, 0}, {0, 1, -1, 0}}},
    };
    for (const Case& c : cases) {
        auto chunk = VoxelImporter::LoadFromBytes(vox(2, 2, 1, c.cells));
        ASSERT_TRUE(chunk);
        const VoxelQuads q = VoxelImporter::GreedyMesh(*chunk);
        std::vector<std::vector<float>> top;
        for (std::size_t i = 0; i < q.quadCount(); ++i) {
            if (q.normals[4 * i].y != 1.0f) continue;
            const eng::Vec3 a = q.vertices[4 * i], b = q.vertices[4 * i + 2];
            EXPECT_EQ(a.y, 0.5f);
            top.push_back({std::min(a.x, b.x), std::max(a.x, b.x), std::min(a.z, b.z), std::max(a.z, b.z)});
        }
        EXPECT_EQ(top, c.topQuads);
    }
}

TEST_F(CubeBuild, CubesDrawOnlyTheFacesThatCanBeSeen) {
    // Faces touching a neighbour, or facing an enclosed hollow, are left out; faces open to the outside
    // (also through a hole into the hollow) stay.
    const auto block = [](bool hole) {
        std::vector<V> cells;
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 3; ++y)
                for (int z = 0; z < 3; ++z)
                    if (!(x == 1 && y == 1 && z == 1) && !(hole && x == 1 && y == 1 && z == 2))
                        cells.push_back({x, y, z, 1});
        return cells;
    };
    struct Case {
        const char* what;
        std::vector<V> cells;
        int size;
        std::size_t faces;
    };
    const Case cases[] = {
        {"a bar of three", {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}}, 3, 14},
        {"a closed shell: only its outside", block(false), 3, 54},
        // The outside less the hole's face, the hole's four sides and the hollow's five walls.
        {"a shell with a hole on top", block(true), 3, 54 - 1 + 4 + 5},
    };
    int id = 1;  // the fixture has records 1 to 3
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(build(id, vox(c.size, c.size, c.size, c.cells)));
        std::size_t faces = 0;
        for (auto& [k, cube] : m->GetModelPacket(id)->cubeList) {
            const auto& mesh = cube->mCube->GetComponent<eng::MeshFilter>()->sharedMesh;
            ASSERT_TRUE(mesh);
            EXPECT_EQ(mesh->vertices().size(), 24u);
            faces += mesh->triangles().size() / 6;
        }
        EXPECT_EQ(faces, c.faces);
        ++id;
    }
}

TEST_F(CubeBuild, CellCoordinatesOfFullAndOddWidths) {
    ASSERT_TRUE(build(1, vox(40, 1, 1, {{0, 0, 0, 1}, {39, 0, 0, 1}})));
    ASSERT_TRUE(build(2, vox(39, 1, 1, {{0, 0, 0, 1}, {38, 0, 0, 1}})));
    auto xs = [&](int id) {
        std::vector<int> out;
        for (auto& [k, cube] : m->GetModelPacket(id)->cubeList) out.push_back(cube->mX);
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(xs(1), (std::vector<int>{0, 39}));
    EXPECT_EQ(xs(2), (std::vector<int>{1, 39}));
}

TEST_F(CubeBuild, ASecondBuildReusesTheMapsAndShowsThePaintedLooks) {
    const Bytes bytes = vox(3, 1, 1, {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 2}});
    ASSERT_TRUE(build(1, bytes));
    ModelPacket* p = m->GetModelPacket(1);
    const CubeFaceMap faces = *p->gameModeToVoxModeList;
    const ColorTable colours = *p->colorList;
    (*p->cubeDataList)[key(21, 20, 20)] = 1;  // right
    (*p->cubeDataList)[key(20, 20, 20)] = 1;  // wrong: number 2 is right here
    m->Clear();
    EXPECT_TRUE(p->cubeList.empty());
    EXPECT_EQ(m->Root->childCount(), 3u);  // pooled, not destroyed
    m->ParseMeshToCube(1);
    EXPECT_EQ(*p->gameModeToVoxModeList, faces);
    EXPECT_EQ(p->colorList->at(2).mContainCubeList, colours.at(2).mContainCubeList);
    EXPECT_EQ(m->Root->childCount(), 3u);
    auto& right = p->cubeList[key(21, 20, 20)];
    EXPECT_TRUE(right->mIsFinish);
    EXPECT_EQ(right->mMeshRender->sharedMaterial(), m->GetRightMaterial(1));
    auto& wrong = p->cubeList[key(20, 20, 20)];
    EXPECT_EQ(wrong->mCurColorIndex, 1);
    EXPECT_EQ(wrong->mMeshRender->sharedMaterial(), m->GetErrorMaterial(1, key(20, 20, 20)));
    EXPECT_EQ(m->GetErrorMaterial(1, key(20, 20, 20))->mainTexture(), m->GetTexture(2));
    EXPECT_EQ(p->cubeList[key(19, 20, 20)]->mCurColorIndex, 0);
    p->ComputeComplete();
    EXPECT_EQ(p->CompleteCount, 1);
    EXPECT_FALSE(p->CheckOver());
    EXPECT_FALSE(p->CheckColorIsFinish(2));
    EXPECT_TRUE(p->CheckColorIsFinish(1));
}

TEST_F(CubeBuild, RefusedBytesAndModelsOutsideTheLimitsAreBrokenJobs) {
    Bytes good = vox(2, 1, 1, {{0, 0, 0, 1}});
    Bytes truncated(good.begin(), good.end() - 7);
    Bytes pastEnd = good;
    pastEnd[20] = 0xff;  // MAIN's children size
    Bytes noMain = good;
    noMain[11] = 'X';
    std::vector<std::uint32_t> many;
    for (std::uint32_t i = 0; i < 21; ++i) many.push_back(0xff000000u | (i * 10));
    const Bytes cases[] = {
        truncated,
        pastEnd,
        noMain,
        vox(2, 1, 1, {{5, 0, 0, 1}}),
        vox(41, 1, 1, {{0, 0, 0, 1}}),
        vox(21, 1, 1, {{0, 0, 0, 1},  {1, 0, 0, 2},  {2, 0, 0, 3},  {3, 0, 0, 4},  {4, 0, 0, 5},  {5, 0, 0, 6},
                       {6, 0, 0, 7},  {7, 0, 0, 8},  {8, 0, 0, 9},  {9, 0, 0, 10}, {10, 0, 0, 11}, {11, 0, 0, 12},
                       {12, 0, 0, 13}, {13, 0, 0, 14}, {14, 0, 0, 15}, {15, 0, 0, 16}, {16, 0, 0, 17},
                       {17, 0, 0, 18}, {18, 0, 0, 19}, {19, 0, 0, 20}, {20, 0, 0, 21}},
            many),
    };
    int n = 0;
    for (const Bytes& bytes : cases) {
        SCOPED_TRACE(n++);
        testing_support::LogCapture log;
        EXPECT_FALSE(m->LoadVoxelFile(1, bytes));
        EXPECT_EQ(m->GetModelPacket(1)->showModel, nullptr);
        EXPECT_TRUE(log.contains("model 1 is broken"));
        int ended = -1;
        m->BeginBreakUp(1, [&](bool ok) { ended = ok; });
        EXPECT_EQ(ended, 0);  // nothing waits for it
    }
}

TEST_F(CubeBuild, BreakUpPausesEveryFiftyQuadsAndSeventyFaces) {
    // A checkerboard row: no two neighbours share a colour, so every face is its own quad.
    Bytes file = vox(30, 1, 1, {{0, 0, 0, 1},  {1, 0, 0, 2},  {2, 0, 0, 1},  {3, 0, 0, 2},  {4, 0, 0, 1},  {5, 0, 0, 2},
                                {6, 0, 0, 1},  {7, 0, 0, 2},  {8, 0, 0, 1},  {9, 0, 0, 2},  {10, 0, 0, 1}, {11, 0, 0, 2},
                                {12, 0, 0, 1}, {13, 0, 0, 2}, {14, 0, 0, 1}, {15, 0, 0, 2}, {16, 0, 0, 1}, {17, 0, 0, 2},
                                {18, 0, 0, 1}, {19, 0, 0, 2}, {20, 0, 0, 1}, {21, 0, 0, 2}, {22, 0, 0, 1}, {23, 0, 0, 2},
                                {24, 0, 0, 1}, {25, 0, 0, 2}, {26, 0, 0, 1}, {27, 0, 0, 2}, {28, 0, 0, 1}, {29, 0, 0, 2}});
    ASSERT_TRUE(m->LoadVoxelFile(1, file));
    // 2 end faces + 30 x 4 side faces = 122 quads = 122 unit faces.
    DudiRuz3DBreakUp breakUp(m->GetModelPacket(1)->showModel, m->showModeMaterial);
    int pauses = 0;
    while (breakUp.MoveNext()) ++pauses;
    // Quads: pauses at 50 and 100 (22 left over); faces continue the count: 48 more to 70, then 70 -> 4 left;
    // then one pause for the material.
    EXPECT_EQ(pauses, 2 + 2 + 1);
    EXPECT_EQ(m->GetModelPacket(1)->showModel->mRightColors->size(), 122u);
    EXPECT_EQ(m->GetModelPacket(1)->showModel->mObj->GetComponent<eng::MeshRenderer>()->sharedMaterial(),
              m->showModeMaterial);
}

// One unit face as its four corners in mesh order, with "+" when its first triangle runs 0-1-2.
std::string unitFace(const eng::Mesh& mesh, std::size_t face) {
    std::string s = mesh.triangles()[6 * face + 1] == 4 * face + 1 ? "+" : "-";
    for (std::size_t k = 0; k < 4; ++k) {
        const eng::Vec3 v = mesh.vertices()[4 * face + k];
        char buf[48];
        std::snprintf(buf, sizeof buf, " %g,%g,%g", v.x, v.y, v.z);
        s += buf;
    }
    return s;
}

TEST_F(CubeBuild, BreakUpCutsEachQuadIntoUnitFacesInAFixedOrder) {
    // One colour: every side is a single 2 x 2 quad, cut along both of its axes.
    ASSERT_TRUE(build(1, vox(2, 2, 2, {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1},
                                       {0, 0, 1, 1}, {1, 0, 1, 1}, {0, 1, 1, 1}, {1, 1, 1, 1}})));
    const eng::Mesh& mesh = *m->GetModelPacket(1)->showModel->mMesh;
    ASSERT_EQ(mesh.vertices().size(), 4u * 24u);
    ASSERT_EQ(mesh.triangles().size(), 6u * 24u);
    // Quads in direction order (+X, -X, +Y, -Y, +Z, -Z); each one's faces along its first spanning axis
    // (y, x, x), then its second (z, z, y), from the quad's first corner.
    const std::vector<std::string> expected = {
        "+ 1,-1,-1 1,0,-1 1,0,0 1,-1,0", "+ 1,-1,0 1,0,0 1,0,1 1,-1,1",
        "+ 1,0,-1 1,1,-1 1,1,0 1,0,0", "+ 1,0,0 1,1,0 1,1,1 1,0,1",
        "- -1,-1,-1 -1,0,-1 -1,0,0 -1,-1,0", "- -1,-1,0 -1,0,0 -1,0,1 -1,-1,1",
        "- -1,0,-1 -1,1,-1 -1,1,0 -1,0,0", "- -1,0,0 -1,1,0 -1,1,1 -1,0,1",
        "+ 1,1,-1 0,1,-1 0,1,0 1,1,0", "+ 1,1,0 0,1,0 0,1,1 1,1,1",
        "+ 0,1,-1 -1,1,-1 -1,1,0 0,1,0", "+ 0,1,0 -1,1,0 -1,1,1 0,1,1",
        "- 1,-1,-1 0,-1,-1 0,-1,0 1,-1,0", "- 1,-1,0 0,-1,0 0,-1,1 1,-1,1",
        "- 0,-1,-1 -1,-1,-1 -1,-1,0 0,-1,0", "- 0,-1,0 -1,-1,0 -1,-1,1 0,-1,1",
        "+ -1,1,1 -1,0,1 0,0,1 0,1,1", "+ -1,0,1 -1,-1,1 0,-1,1 0,0,1",
        "+ 0,1,1 0,0,1 1,0,1 1,1,1", "+ 0,0,1 0,-1,1 1,-1,1 1,0,1",
        "- -1,1,-1 -1,0,-1 0,0,-1 0,1,-1", "- -1,0,-1 -1,-1,-1 0,-1,-1 0,0,-1",
        "- 0,1,-1 0,0,-1 1,0,-1 1,1,-1", "- 0,0,-1 0,-1,-1 1,-1,-1 1,0,-1"
    };
    for (std::size_t f = 0; f < expected.size(); ++f) EXPECT_EQ(unitFace(mesh, f), expected[f]) << "unit face " << f;
}

TEST(ModelCatalogue, FinishListTextPiecesAndRoundTrip) {
    struct Case {
        const char* text;
        std::vector<int> ids;
        bool clean;
    };
    const Case cases[] = {
        {"3|17|", {3, 17}, true}, {"3||17", {3, 17}, true}, {"", {}, true},
        {"3|x|17|", {3, 17}, false}, {"4|-|1.5|9", {4, 9}, false}, {"5|5|", {5, 5}, true},
    };
    for (const Case& c : cases) {
        DudiRuz3DManager m;
        EXPECT_EQ(m.DeSerializeFinishList(c.text), c.clean) << c.text;
        EXPECT_EQ(m.finishList, c.ids) << c.text;
    }
    DudiRuz3DManager m;
    m.DeSerializeFinishList("3|17|");
    m.DeSerializeFinishList("17|");
    EXPECT_EQ(m.SerializeFinishList(), "3|17|17|");
}

TEST_F(CubeBuild, CatalogueReadsModelIndexAsTheLoaderLeftIt) {
    LocalizationManager* loc = LocalizationManager::m_Instance();
    std::string index = "index\tmodel\r\n", bg = "id\tr\tg\tb\r\n";
    for (int i = 1; i <= 81; ++i) index += std::to_string(i) + "\t" + std::to_string(i == 7 ? 82 : i) + "\r\n";
    for (int i = 1; i <= 82; ++i) bg += std::to_string(i) + "\t255\t" + std::to_string(i) + "\t0\r\n";
    loc->LoadTextResByStringData("modelindex", index, "\r\n", "\t");
    loc->LoadTextResByStringData("modelbg", bg, "\r\n", "\t");
    // What the text loader does for players of the first model order.
    loc->mLocalDataDictionary["modelindex"].ChangeData("7", 1, "76");
    m->modelPacketList.clear();
    m->finishList = {5, 5, 99};
    m->BuildCatalogue();
    m->UnlockCatalogue();
    EXPECT_EQ(m->modelPacketList.size(), 82u);
    EXPECT_EQ(m->GetModelByIndex(7)->id, 76);
    EXPECT_EQ(m->GetModelByIndex(8)->id, 8);
    EXPECT_EQ(m->GetUnlockCount(), 81);
    EXPECT_TRUE(m->GetModelPacket(76)->isUnlock);
    EXPECT_FALSE(m->GetModelPacket(82)->isUnlock);  // no display index left for it
    EXPECT_TRUE(m->GetModelPacket(5)->isDrawOver);
    EXPECT_FALSE(m->GetModelPacket(6)->isDrawOver);
    EXPECT_FLOAT_EQ(m->GetModelPacket(3)->BgColor.g, 3.0f / 255.0f);
    EXPECT_EQ(m->SerializeFinishList(), "5|5|99|");
    EXPECT_EQ(m->GetModelByIndex(82), nullptr);
}

}  // namespace
