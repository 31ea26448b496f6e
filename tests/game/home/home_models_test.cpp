// The 3D row and the 3D page: model tiles with the loader's thumbnails, the row's load window, and the
// tap that hands over to the model game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/screen.h"
#include "engine/ui/raw_image.h"
#include "game/model3d/DudiRuz3DManager.h"
#include "game/model3d/ThreadLoad3DManager.h"
#include "game/model3d/UGUI_LoadModel.h"
#include "game/model3d/unitItem3D.h"
#include "game/toolkit/UGUICtrl_GridHorazontal.h"
#include "game/toolkit/UGUICtrl_GridVertical.h"
#include "home_fixture.h"
#include "support/log_capture.h"

namespace home_test {
namespace {

class ModelRowTest : public HomeTest {
protected:
    static ThreadLoad3DManager& loader() { return *ThreadLoad3DManager::m_Instance(); }
    static unitItem3D* TileAt(RowItem& row, int i) {
        return dynamic_cast<unitItem3D*>(row.mItemList[static_cast<std::size_t>(i)].get());
    }
    static int IdAt(RowItem& row, int i) { return TileAt(row, i)->mAimModelPacket->id; }
    static void LoadModels(float limit = 60.0f) {
        ASSERT_TRUE(Until([] { return loader().GetCurLoadQueueCount() == 0; }, limit));
        Frames(2);
    }
    static std::vector<int> Keys(const RowItem& row) {
        std::vector<int> keys;
        for (const auto& [index, cell] : row.loadList) keys.push_back(index);
        return keys;
    }
    // Files tile i as loaded without rendering it, as a finished job would leave it.
    static void FakeLoaded(RowItem& row, int i) {
        const int id = IdAt(row, i);
        loader().HaveLoad.insert(id);
        row.FinishModelAdd(TileAt(row, i));
    }
    static void Band(RowItem& row, int b, int e) {
        row.isfull = true;
        row.mSrEasy->preBeginIndex = b;
        row.mSrEasy->preEndIndex = e;
        row.UpdateResForModel();
    }
};

TEST_F(ModelRowTest, TheRowAndThePageShareTheThumbnailAndAReRenderUpdatesBoth) {
    BootGame();
    RowItem& row = Row(RowItem::ModelKindId);
    ASSERT_EQ(row.mItemList.size(), 81u);
    LoadModels();
    EXPECT_EQ(Keys(row), (std::vector<int>{0, 1, 2, 3, 4, 5})) << "the first six tiles at the start";
    for (int i = 0; i < 6; ++i) {
        unitItem3D* tile = TileAt(row, i);
        ASSERT_TRUE(tile->isLoaded);
        ASSERT_TRUE(tile->mAimModelPacket->uiTexture);
        EXPECT_EQ(tile->m3DImage->texture(), tile->mAimModelPacket->uiTexture);
        EXPECT_EQ(tile->mAimModelPacket->useCount, 1);
    }
    EXPECT_FALSE(TileAt(row, 6)->isLoaded);

    Home()->ShowBigPage(RowItem::ModelKindId);
    SpeRowItem& page = *Home()->mRowsBigPageMap.at(RowItem::ModelKindId);
    ASSERT_EQ(page.mItemList.size(), 81u);
    ModelPacket* first = TileAt(row, 0)->mAimModelPacket;
    EXPECT_EQ(first->bigPageitem.get(), TileAt(page, 0));
    EXPECT_TRUE(TileAt(page, 0)->isLoaded) << "a loaded model shows at once";
    EXPECT_EQ(TileAt(page, 0)->m3DImage->texture(), first->uiTexture);
    EXPECT_EQ(first->useCount, 2);
    // The page asks for every other model; keep only the one in progress.
    EXPECT_EQ(loader().GetCurLoadQueueCount(), 75);
    loader().QueueOptimize({});
    LoadModels();

    const auto before = first->uiTexture;
    loader().ReadyForRenderModel(first->id);
    Frames(12);
    ASSERT_NE(first->uiTexture, before);
    EXPECT_EQ(TileAt(row, 0)->m3DImage->texture(), first->uiTexture);
    EXPECT_EQ(TileAt(page, 0)->m3DImage->texture(), first->uiTexture);
    EXPECT_EQ(first->useCount, 2) << "a re-render takes no new use";
}

TEST_F(ModelRowTest, TheRowKeepsNineteenTilesAndDropsJobsThatLeftItsWindow) {
    BootGame();
    RowItem& row = Row(RowItem::ModelKindId);
    LoadModels();
    for (int i = 6; i < 19; ++i) FakeLoaded(row, i);
    ASSERT_EQ(row.loadList.size(), 19u);

    // Window 59..63: nothing released below twenty; its five models queued in order.
    Band(row, 60, 62);
    EXPECT_EQ(row.loadList.size(), 19u);
    std::vector<int> window;
    for (int i = 59; i <= 63; ++i) window.push_back(IdAt(row, i));
    EXPECT_EQ(loader().LoadQueue, window);
    Frames(1);  // the first of them is in progress

    // Back to the start: the queued jobs outside the window go, the one in progress stays.
    Band(row, 1, 3);
    EXPECT_EQ(loader().LoadQueue, (std::vector<int>{window[0]}));

    // Twenty-five loaded, ten of them outside the window 10..24: six are released, the first in order.
    for (int i = 19; i < 25; ++i) FakeLoaded(row, i);
    ASSERT_EQ(row.loadList.size(), 25u);
    const int released = IdAt(row, 0);
    Band(row, 11, 23);
    std::vector<int> kept;
    for (int i = 6; i < 25; ++i) kept.push_back(i);
    EXPECT_EQ(Keys(row), kept);
    EXPECT_FALSE(loader().CheckIsHaveLoad(released));
    EXPECT_FALSE(TileAt(row, 0)->isLoaded);
    EXPECT_FALSE(TileAt(row, 0)->m3DImage->texture());
    EXPECT_FALSE(DudiRuz3DManager::m_Instance()->GetModelPacket(released)->showModel);
}

TEST_F(ModelRowTest, AfterAFastScrollToTheEndOfThePageEveryTileInViewGetsItsThumbnailSoon) {
    BootGame();
    LoadModels();
    Home()->ShowBigPage(RowItem::ModelKindId);
    SpeRowItem& page = *Home()->mRowsBigPageMap.at(RowItem::ModelKindId);
    Frames(3);
    ASSERT_TRUE(page.isfull);
    // The whole page at once, as a fling lands: every tile was queued in page order when it opened.
    page.mNormalSr->setNormalizedPosition({0.0f, 0.0f});
    Frames(2);
    const int first = 2 * page.mSrEasyV->preBeginIndex, last = std::min(2 * page.mSrEasyV->preEndIndex + 1, 80);
    ASSERT_EQ(last, 80) << "the end of the page is in view";
    auto inViewLoaded = [&] {
        for (int i = first; i <= last; ++i)
            if (!TileAt(page, i)->isLoaded) return false;
        return true;
    };
    std::vector<bool> loadedBefore;
    for (int i = 0; i < first; ++i) loadedBefore.push_back(TileAt(page, i)->isLoaded);
    // The tiles in view are served first, one after another: by the time the last of them has its
    // thumbnail, no tile out of view has got one but the job that was running when the page landed.
    // A job's frames depend on how fast the loader's thread reads, so the wait is for the loader.
    ASSERT_TRUE(Until(inViewLoaded, 120.0f)) << "tiles " << first << " to " << last << " still without a thumbnail";
    int servedBefore = 0;
    for (int i = 0; i < first; ++i) servedBefore += TileAt(page, i)->isLoaded && !loadedBefore[static_cast<std::size_t>(i)];
    EXPECT_LE(servedBefore, 1) << servedBefore << " tiles out of view got their thumbnails before the tiles in view";
    EXPECT_GT(loader().GetCurLoadQueueCount(), 0) << "the rest of the page still waits behind them";
}

// What the demo's first shot waits for: the thumbnails of the cells on screen, not the jobs of the
// cells out of view, which on a busy machine can take longer than the wait allows.
TEST_F(ModelRowTest, TheFirstScreenIsInOnceTheCellsOnScreenHaveTheirThumbnails) {
    BootGame();
    auto home = Home();
    ASSERT_TRUE(Until([&] { return home->ThumbnailsInViewLoaded(); }, 60.0f));
    RowItem& row = Row(RowItem::ModelKindId);
    const float right = static_cast<float>(eng::Screen::width());
    int onScreen = 0;
    for (int i = 0; i < 6; ++i) {
        unitItem3D* tile = TileAt(row, i);
        const eng::GameObject* obj = tile->mMainObj.get();
        const float halfWidth = eng::RectTransform::of(obj->transform())->rect().width * 0.5f *
                                obj->transform()->lossyScale().x;
        if (ScreenOf(obj).x - halfWidth >= right) continue;
        ++onScreen;
        EXPECT_TRUE(tile->isLoaded) << "tile " << i << " is on screen without its thumbnail";
    }
    EXPECT_GE(onScreen, 3);
    EXPECT_GT(loader().GetCurLoadQueueCount(), 0) << "the tiles out of view are not waited for";

    // A tile on screen that waits for its job again holds the first screen back.
    unitItem3D* first = TileAt(row, 0);
    const int id = first->mAimModelPacket->id;
    loader().HaveLoad.erase(id);
    first->SetEmpty();
    loader().AddLoadEvent(id);
    EXPECT_FALSE(home->ThumbnailsInViewLoaded());
}

TEST_F(ModelRowTest, ATileTapLocksTheHomeUntilTheModelGameHasOpened) {
    BootGame();
    RowItem& row = Row(RowItem::ModelKindId);
    LoadModels();
    testing_support::LogCapture log;
    TileAt(row, 40)->OnClickModel();  // off screen, never loaded
    EXPECT_TRUE(log.contains("model not ready"));
    EXPECT_FALSE(pages().GetUI<UGUI_LoadModel>("UGUI_LoadModel"));

    const int id = IdAt(row, 0);
    unitItem* picture = nullptr;
    for (const auto& [kind, r] : Home()->mRowsMap)
        if (kind != RowItem::ModelKindId && !r->mItemList.empty()) picture = r->mItemList.front().get();
    ASSERT_TRUE(picture);
    // Two quick taps on two tiles and one on a picture cell: one loading page, no picture game.
    Tap(TileAt(row, 0)->mMainObj.get());
    Tap(TileAt(row, 1)->mMainObj.get());
    Tap(picture->mMainObj.get());
    const auto lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& l) { return l.find("startGame:") != std::string::npos; }),
              1);
    EXPECT_TRUE(log.contains("startGame:" + std::to_string(id)));
    EXPECT_TRUE(pages().GetUI<UGUI_LoadModel>("UGUI_LoadModel"));
    EXPECT_FALSE(board().isGaming);
    EXPECT_TRUE(Home()->CheckIsLock());
    const auto before = TileAt(row, 0)->mAimModelPacket->uiTexture;
    Settle();
    DudiRuz3DManager* models = DudiRuz3DManager::m_Instance();
    EXPECT_EQ(models->CurModeId, id);
    EXPECT_TRUE(models->isGaming);
    EXPECT_FALSE(Home()->resource->activeSelf()) << "the home is hidden for play";
    EXPECT_FALSE(board().isGaming);

    // Back home, the tile's thumbnail is rendered again.
    models->ExitGame();
    ASSERT_TRUE(Until([] { return Home()->resource->activeSelf() && !Home()->CheckIsLock(); }));
    Frames(12);
    ModelPacket* p = TileAt(row, 0)->mAimModelPacket;
    EXPECT_NE(p->uiTexture, before);
    EXPECT_EQ(TileAt(row, 0)->m3DImage->texture(), p->uiTexture);
}

}  // namespace
}  // namespace home_test
