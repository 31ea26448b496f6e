// The model loader: a job from the .vox bytes to the thumbnail on the tiles, de-duplication, queue
// pruning, the re-render cadence after play and the jobs that cannot finish normally.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/platform/files.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "game/model3d/ModelFiles.h"
#include "game/model3d/ThreadLoad3DManager.h"
#include "game/model3d/unitItem3D.h"
#include "model_fixture.h"
#include "support/log_capture.h"

using namespace model_test;

namespace {

// A 3 x 3 x 3 block: colour 1 everywhere, colour 2 on the centre column.
Bytes Block() {
    // With the default palette, index 1 is 0xff0000ff, red with r in the low byte, and index 2 is
    // 0xff00ff00, green. The r and g values differ for both, so a test can tell painted cubes from
    // grey ones by comparing those two channels.
    return vox(3, 3, 3, {{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 2}, {2, 1, 0, 1},
                         {0, 2, 0, 1}, {1, 2, 0, 1}, {2, 2, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1},
                         {0, 1, 1, 1}, {1, 1, 1, 2}, {2, 1, 1, 1}, {0, 2, 1, 1}, {1, 2, 1, 1}, {2, 2, 1, 1},
                         {0, 0, 2, 1}, {1, 0, 2, 1}, {2, 0, 2, 1}, {0, 1, 2, 1}, {1, 1, 2, 2}, {2, 1, 2, 1},
                         {0, 2, 2, 1}, {1, 2, 2, 1}, {2, 2, 2, 1}});
}

class ModelLoader : public ModelFixture {
protected:
    // The base SetUp has to run first because it sets m. Ids 1 to 6 are registered where the base
    // stops at 3, since the failing-job test pairs each bad id with the good model at id + 3.
    void SetUp() override {
        ModelFixture::SetUp();
        eng::LayerMask::SetLayerName(9, "UIMode");
        std::string table = "id\tdis\ty\tx\r\n";
        for (int id = 1; id <= 6; ++id) {
            table += std::to_string(id) + "\t-60\t0\t0\r\n";
            m->modelPacketList.insert_or_assign(id, ModelPacket(id, {0.8f, 0.8f, 0.8f, 1}));
        }
        LocalizationManager::m_Instance()->LoadTextResByStringData("modeldis", table, "\r\n", "\t");
        eng::GameObject* camObj = eng::GameObject::Create("UIModeCamera");
        camObj->transform()->setLocalPosition({0, 0, -60});
        eng::Camera* cam = camObj->AddComponent<eng::Camera>();
        cam->setEnabled(false);
        cam->fieldOfView = 30;
        // Bit 9 is the layer named UIMode above, so this camera draws a model only while it is on
        // that layer. The background alpha of 0 is what the corner check on the thumbnail reads.
        cam->cullingMask = 1 << 9;
        cam->backgroundColor = {1, 1, 1, 0};
        loader = ThreadLoad3DManager::m_Instance();
        loader->uiModeCamera = cam;
        // The map is searched when the loader asks, so a test may swap an entry until the job
        // reads it. An id without an entry gives empty bytes, and asked records repeated requests
        // too, so a second read of a model shows up.
        loader->SetVoxelSource([this](int id) {
            asked.push_back(id);
            auto it = files.find(id);
            return it == files.end() ? Bytes{} : it->second;
        });
        for (int id = 1; id <= 6; ++id) files[id] = Block();
    }

    // One frame: the loader's tick, the world's routines (the break-up), one pass of the worker.
    void Frame() {
        // The order matters: what the worker reads in its pass can reach the loader's Update in
        // the next frame at the earliest. Update runs once per Frame, which the tests that count
        // idle frames rely on.
        loader->Update(1.0f / 60.0f);
        eng::World::current().frame(1.0f / 60.0f);
        loader->LoadThreadPass();
    }
    // The limit keeps a stuck job from hanging the test, but reaching it reports nothing, so
    // callers check the model's state afterwards. Waiting re-renders are not part of this count
    // and may still be due on return.
    int RunQueue(int limit = 2000) {
        int frames = 0;
        while (loader->GetCurLoadQueueCount() > 0 && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }

    // A tile object as the template has it: board, "gray" raw image, finish icon.
    std::shared_ptr<unitItem3D> Tile(int id, bool bigPage) {
        eng::GameObject* obj = eng::GameObject::Create("tile");
        obj->AddComponent<eng::Image>();
        eng::GameObject::Create("gray", obj)->AddComponent<eng::RawImage>();
        eng::GameObject::Create("finish", obj)->SetActive(false);
        auto tile = unitItem3D::Create(obj, m->GetModelPacket(id), bigPage, false, 0, nullptr, bigPage ? 2 : 0);
        // The fixture shares ownership, so a tile lives as long as the test object even if the
        // caller drops the returned pointer.
        tiles.push_back(tile);
        return tile;
    }

    // Reads the middle of a 512 x 512 thumbnail. Without a thumbnail, or with a texture of another
    // kind, the cast gives null and a default colour is returned.
    static eng::Color32 Centre(const ModelPacket& p) {
        auto* t = dynamic_cast<eng::Texture2D*>(p.uiTexture.get());
        return t ? t->GetPixel32(256, 256) : eng::Color32{};
    }

    ThreadLoad3DManager* loader = nullptr;
    std::map<int, Bytes> files;
    std::vector<int> asked;
    std::vector<std::shared_ptr<unitItem3D>> tiles;
};

TEST_F(ModelLoader, JobRunsSixStepsAndPutsTheThumbnailOnBothTiles) {
    // Both tiles exist before the job starts and share one record, so a single job has to reach
    // the row tile and the big-page tile alike.
    auto rowTile = Tile(1, false);
    auto pageTile = Tile(1, true);
    loader->AddLoadEvent(1);
    const int frames = RunQueue();
    ModelPacket* p = m->GetModelPacket(1);
    // A lower bound only: the steps are spread over frames, and a job that did them all in one
    // Update would fail here.
    EXPECT_GE(frames, 7);
    ASSERT_TRUE(loader->CheckIsHaveLoad(1));
    EXPECT_TRUE(p->isLoaded);
    ASSERT_TRUE(p->uiTexture);
    EXPECT_EQ(p->uiTexture->width(), 512);
    EXPECT_EQ(p->uiTexture->height(), 512);
    for (auto& tile : {rowTile, pageTile}) {
        EXPECT_TRUE(tile->isLoaded);
        EXPECT_EQ(tile->m3DImage->texture(), p->uiTexture);
        EXPECT_TRUE(tile->m3DImage->enabled());
    }
    // The model fills the middle of the picture, the corners stay clear, and the show model is hidden
    // again so that no other camera draws it.
    EXPECT_EQ(Centre(*p).a, 255);
    EXPECT_EQ(dynamic_cast<eng::Texture2D*>(p->uiTexture.get())->GetPixel32(2, 2).a, 0);
    EXPECT_FALSE(p->showModel->mObj->activeSelf());
    EXPECT_EQ(loader->GetCurLoadQueueCount(), 0);
}

TEST_F(ModelLoader, ThumbnailShowsThePaintedColoursOfTheProgressFiles) {
    // Never played: the unpainted grey look.
    loader->AddLoadEvent(2);
    RunQueue();
    const eng::Color32 grey = Centre(*m->GetModelPacket(2));
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.g, grey.b);

    // Model 1 played before: every cube painted right, the four files written.
    ASSERT_TRUE(build(1, Block()));
    ModelPacket* p = m->GetModelPacket(1);
    // The record's maps exist only after a cube build. Giving a cube the number of its right
    // colour is what makes it count as painted.
    for (auto& [key, number] : *p->cubeDataList) number = static_cast<std::uint16_t>(p->cubeList[key]->mRightColorIndex);
    // The progress is written while the built maps are still at hand; Clear and RealeasePNG come
    // after it. The build went past the loader, so the later AddLoadEvent still makes a job for
    // model 1.
    m->SerializeColor();
    m->SerializeGMTOVM();
    m->SerializeColorList();
    m->Clear();
    p->RealeasePNG();

    loader->AddLoadEvent(1);
    RunQueue();
    ASSERT_TRUE(p->isLoaded);
    const eng::Color32 c = Centre(*p);
    EXPECT_NE(c.r, c.g) << "the painted model shows its true colours";
}

TEST_F(ModelLoader, AskingForAQueuedOrLoadedModelDoesNothing) {
    loader->AddLoadEvent(1);
    loader->AddLoadEvent(2);
    loader->AddLoadEvent(1);
    EXPECT_EQ(loader->LoadQueue, (std::vector<int>{1, 2}));
    RunQueue();
    loader->AddLoadEvent(1);
    loader->AddLoadEvent(2);
    EXPECT_EQ(loader->GetCurLoadQueueCount(), 0);
    // One request per model proves that neither the repeated ask while queued nor the asks after
    // loading read the bytes again.
    EXPECT_EQ(asked, (std::vector<int>{1, 2}));
    // An unknown id makes no job.
    loader->AddLoadEvent(99);
    EXPECT_EQ(loader->GetCurLoadQueueCount(), 0);
}

TEST_F(ModelLoader, QueueOptimizeKeepsTheHeadAndTheOrderOfTheKept) {
    struct Case {
        std::set<int> range;
        std::vector<int> left;
    };
    // Job 1 is running when the queue is pruned, so it stays even if the range lacks it: range {3}
    // drops 2 and leaves 1, 3. Ids in the range that were not queued, such as 7 and 8, are not
    // added.
    const Case cases[] = {
        {{3}, {1, 3}},
        {{}, {1}},
        {{7, 8}, {1}},
        {{1, 2, 3}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        for (int id : {1, 2, 3}) loader->AddLoadEvent(id);
        Frame();  // job 1 is running
        loader->QueueOptimize(c.range);
        EXPECT_EQ(loader->LoadQueue, c.left);
        // Pruning has to drop the entries of LoadMap together with those of LoadQueue, or the two
        // would disagree about what is waiting.
        EXPECT_EQ(loader->LoadMap.size(), c.left.size());
        RunQueue();
        for (int id : c.left) EXPECT_TRUE(loader->CheckIsHaveLoad(id));
        // Back to nothing loaded for the next case.
        for (int id : {1, 2, 3})
            if (loader->CheckIsHaveLoad(id)) {
                // The model gets one user so that RemoveAndCheck takes away the last one and
                // returns true. The thumbnail is then given back by the caller, not by that call.
                loader->AddUseCount(id);
                ASSERT_TRUE(loader->RemoveAndCheck(id));
                m->GetModelPacket(id)->RealeasePNG();
            }
    }
    loader->QueueOptimize({});  // empty queue: nothing
    EXPECT_TRUE(loader->LoadQueue.empty());
}

TEST_F(ModelLoader, ReRendersWaitTenIdleFramesEachAndSkipReleasedModels) {
    for (int id : {1, 2, 3}) loader->AddLoadEvent(id);
    RunQueue();
    for (int id : {1, 2, 3}) loader->AddUseCount(id);
    // The capture starts after the first loads because a load job logs a RenderModel line as well,
    // and only re-renders are to be counted here.
    testing_support::LogCapture log;
    auto renders = [&] {
        std::vector<std::string> out;
        for (const std::string& l : log.lines())
            if (l.find("RenderModel:") != std::string::npos) out.push_back(l.substr(l.find("RenderModel:")));
        return out;
    };
    loader->ReadyForRenderModel(1);
    loader->ReadyForRenderModel(2);
    loader->ReadyForRenderModel(3);
    const auto first = m->GetModelPacket(1)->uiTexture;
    // Ten frames only count; the render comes in the eleventh.
    for (int f = 0; f < 10; ++f) Frame();
    EXPECT_TRUE(renders().empty());
    Frame();
    EXPECT_EQ(renders(), (std::vector<std::string>{"RenderModel:1"}));
    EXPECT_NE(m->GetModelPacket(1)->uiTexture, first);
    EXPECT_TRUE(first->destroyed()) << "the replaced thumbnail is given back";
    // Model 2 is released before its turn: it is skipped, and model 3 waits its own ten frames.
    ASSERT_TRUE(loader->RemoveAndCheck(2));
    m->GetModelPacket(2)->RealeasePNG();
    // A skipped model still uses up its turn of eleven frames. Counted from the start, model 1
    // renders in frame 11, model 2 is passed over by frame 22, and model 3 renders in frame 33.
    for (int f = 0; f < 11; ++f) Frame();
    EXPECT_EQ(renders().size(), 1u);
    for (int f = 0; f < 10; ++f) Frame();
    EXPECT_EQ(renders().size(), 1u);
    Frame();
    EXPECT_EQ(renders(), (std::vector<std::string>{"RenderModel:1", "RenderModel:3"}));
}

TEST_F(ModelLoader, AReRenderAfterAFirstGameShowsWhatWasPainted) {
    auto tile = Tile(1, false);
    loader->AddLoadEvent(1);
    RunQueue();
    ModelPacket* p = m->GetModelPacket(1);
    const eng::Color32 before = Centre(*p);
    ASSERT_EQ(before.r, before.g) << "never played: grey";
    // A first game: the cube build makes the record's maps, and every cube gets its right number.
    m->CurModeId = 1;
    // No import or break-up is needed here: the load job has already left a show model that the
    // cube build can use.
    m->ParseMeshToCube(1);
    for (auto& [key, number] : *p->cubeDataList) number = static_cast<std::uint16_t>(p->cubeList[key]->mRightColorIndex);
    m->Clear();
    // None of the Serialize methods is called in this test, so unlike the progress-file test it
    // does not write the painted numbers out itself before asking for the re-render.
    loader->ReadyForRenderModel(1);
    for (int f = 0; f < 11; ++f) Frame();
    const eng::Color32 after = Centre(*p);
    EXPECT_NE(after.r, after.g) << "the thumbnail shows the painted colours";
    EXPECT_EQ(tile->m3DImage->texture(), p->uiTexture);
}

TEST_F(ModelLoader, ReRenderWaitsWhileJobsRun) {
    loader->AddLoadEvent(1);
    RunQueue();
    loader->ReadyForRenderModel(1);
    for (int f = 0; f < 5; ++f) Frame();
    loader->AddLoadEvent(2);
    testing_support::LogCapture log;
    RunQueue();
    EXPECT_TRUE(log.contains("RenderModel:2"));
    EXPECT_FALSE(log.contains("RenderModel:1"));
    // Five idle frames before the job and five after it make ten, so the render is not due yet.
    // The next idle frame is the eleventh.
    for (int f = 0; f < 5; ++f) Frame();
    EXPECT_FALSE(log.contains("RenderModel:1")) << "the count goes on where it stopped";
    for (int f = 0; f < 6; ++f) Frame();
    EXPECT_TRUE(log.contains("RenderModel:1"));
}

TEST_F(ModelLoader, AJobThatCannotFinishEndsWithoutAThumbnailAndTheQueueGoesOn) {
    struct Case {
        int id;
        Bytes file;
        bool camera;
        std::string logged;
    };
    const Case cases[] = {
        {1, {}, true, "model 1 not loaded: its file cannot be read"},
        {2, Bytes{'n', 'o', 't', ' ', 'v', 'o', 'x'}, true, "model 2 is broken"},
        {3, Block(), false, "thumbnail of model 3 not made"},
    };
    // Resetting the loader's reference below does not destroy the camera object. This copy is used
    // to put it back for the follow-up job.
    const eng::Ref<eng::Camera> camera = loader->uiModeCamera;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logged);
        const int next = c.id + 3;
        files[c.id] = c.file;
        auto tile = Tile(c.id, false);
        if (!c.camera) loader->uiModeCamera.reset();
        testing_support::LogCapture log;
        loader->AddLoadEvent(c.id);
        loader->AddLoadEvent(next);
        // Stops as soon as the bad job has left the queue, while the next one is still waiting or
        // running. The checks below therefore see the state and the log before the good job has
        // finished.
        for (int f = 0; f < 2000 && loader->LoadQueue.size() == 2; ++f) Frame();
        ASSERT_EQ(loader->LoadQueue, (std::vector<int>{next}));
        ModelPacket* p = m->GetModelPacket(c.id);
        EXPECT_FALSE(loader->CheckIsHaveLoad(c.id));
        EXPECT_FALSE(p->isLoaded);
        EXPECT_FALSE(p->showModel) << "what the job made is given back";
        EXPECT_FALSE(tile->isLoaded);
        EXPECT_FALSE(tile->m3DImage->texture());
        const auto lines = log.lines();
        // Exactly one line means the failure is reported once and the job is not tried again frame
        // after frame.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& l) { return l.find(c.logged) != std::string::npos; }),
                  1);
        // Not asked for again this run.
        loader->AddLoadEvent(c.id);
        EXPECT_EQ(loader->LoadQueue, (std::vector<int>{next}));
        // The follow-up model needs the camera for its own thumbnail, so it is restored before the
        // queue runs on.
        loader->uiModeCamera = camera;
        RunQueue();
        EXPECT_TRUE(loader->CheckIsHaveLoad(next));
    }
}

TEST_F(ModelLoader, AReadThatThrowsStillEndsItsWait) {
    int calls = 0;
    // This reader fills in nothing and throws for one kind of request. The count of three shows
    // that the other requests are still made and that the failed one is not repeated.
    loader->SetFileReader([&calls](int, int request, ModelProgressRead&) {
        ++calls;
        if (request == ThreadLoad3DManager::RequestGMTOVM) throw std::runtime_error("disk gone");
    });
    testing_support::LogCapture log;
    loader->AddLoadEvent(1);
    // If the throw left the job waiting for its answer, the queue would stay filled until the
    // limit and the model would not count as loaded.
    RunQueue(500);
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(loader->CheckIsHaveLoad(1));
    EXPECT_TRUE(log.contains("progress of model 1 not read: disk gone"));
}

// The worker only reads; the main thread takes what it read at the job's next step, and only into a
// record that has nothing yet. A game of the model that started while the job waited made its own maps
// from the same files and may have painted since: the job's reads of the older files never replace them.
TEST_F(ModelLoader, AJobsReadsNeverReplaceWhatAGameMadeMeanwhile) {
    const CubeDataMap onDisk{{0, 0}, {1, 0}};
    const CubeFaceMap facesOnDisk{{0, {0, 1}}};
    for (int id : {1, 2}) {
        const std::filesystem::path folder = m->ModelFolder(id);
        ASSERT_TRUE(eng::Files::createDirectories(folder));
        ASSERT_TRUE(eng::Files::writeBytes(folder / "drawColor.txt", ModelFiles::EncodeDrawColor(onDisk)));
        ASSERT_TRUE(eng::Files::writeBytes(folder / "gmtvm.txt", ModelFiles::EncodeGmtvm(facesOnDisk)));
    }
    // These maps differ from the ones on disk in both the numbers and the grouping of faces, so a
    // replacement by the job's reads could not go unnoticed.
    const CubeDataMap painted{{0, 1}, {1, 0}};
    const CubeFaceMap faces{{0, {0}}, {1, {1}}};
    ModelPacket* played = m->GetModelPacket(1);
    loader->AddLoadEvent(1);
    loader->AddLoadEvent(2);
    Frame();  // the job of model 1 is under way
    // Set between two frames, after the job has started but before it has finished, which is the
    // moment a game would make its own maps.
    played->cubeDataList = painted;
    played->gameModeToVoxModeList = faces;
    RunQueue();
    EXPECT_EQ(played->cubeDataList, painted);
    EXPECT_EQ(played->gameModeToVoxModeList, faces);
    // A record with nothing of its own takes what was read.
    const ModelPacket* shown = m->GetModelPacket(2);
    EXPECT_EQ(shown->cubeDataList, onDisk);
    EXPECT_EQ(shown->gameModeToVoxModeList, facesOnDisk);
    EXPECT_TRUE(shown->isHaveLoadCubeDataList && shown->isHaveLoadGMTOVM);
}

TEST_F(ModelLoader, UseCountsReleaseOnTheLastUser) {
    loader->AddLoadEvent(1);
    RunQueue();
    loader->AddUseCount(1);
    loader->AddUseCount(1);
    // Two users were added, so the first call only lowers the count. The second takes it to zero,
    // returns true and makes the loader forget the model; a further call leaves the count at 0
    // rather than below it.
    EXPECT_FALSE(loader->RemoveAndCheck(1));
    EXPECT_TRUE(loader->CheckIsHaveLoad(1));
    EXPECT_TRUE(loader->RemoveAndCheck(1));
    EXPECT_FALSE(loader->CheckIsHaveLoad(1));
    EXPECT_FALSE(loader->RemoveAndCheck(1)) << "a model not loaded has no users to lose";
    EXPECT_EQ(m->GetModelPacket(1)->useCount, 0);
}

}  // namespace
