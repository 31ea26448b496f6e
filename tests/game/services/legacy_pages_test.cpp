// The older gallery, its menu and the coin pages, on the booted game.
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/ui/text.h"
#include "game/colouring/PNGPacket.h"
#include "game/colouring/PngManager.h"
#include "game/frame/GameBoot.h"
#include "game/frame/Global.h"
#include "game/home/HallItem.h"
#include "game/home/ThreadLoadManager.h"
#include "game/home/UGUI_Hall.h"
#include "game/secondary/CoinsAmt.h"
#include "game/secondary/UGUI_Buy.h"
#include "game/secondary/UGUI_Coins.h"
#include "game/secondary/UGUI_GuideCoins.h"
#include "game/secondary/UGUI_Menu.h"
#include "game/secondary/UGUI_VideoClaim.h"
#include "game/services/SDKCallBack.h"
#include "game/services/SDKManager.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/Extension.h"
#include "game/toolkit/TipsManager.h"
#include "pages_fixture.h"

namespace {

using services_test::ServicePagesTest;

// Shared steps for the older pages: read a label, look for a toast, price a picture, open a page
// over the locked gallery and report a video's result.
class LegacyPagesTest : public ServicePagesTest {
protected:
    static PlayerData& player() { return *PlayerData::m_Instance(); }
    static std::shared_ptr<UGUI_Hall> Hall() { return pages().GetUI<UGUI_Hall>("UGUI_Hall"); }
    static std::string TextAt(const std::string& page, const std::string& path) {
        eng::GameObject* obj = At(page, path);
        // A missing object or label gives "<no text>", so a wrong path shows up as a failed
        // comparison and not as a crash.
        auto* label = obj ? obj->GetComponent<eng::Text>() : nullptr;
        return label ? label->text() : std::string("<no text>");
    }
    static bool Toasted(const std::string& text) {
        const auto& list = TipsManager::m_Instance()->tipsList;
        // Looks at the newest tip only. A tip whose object is already gone counts as not shown.
        if (list.empty() || !list.back()->obj) return false;
        eng::Transform* des = Extension::ExtFindChild(list.back()->obj.get(), "des");
        auto* label = des ? des->gameObject()->GetComponent<eng::Text>() : nullptr;
        return label && label->text() == text;
    }
    // A catalogue picture whose files are present, priced for the test.
    static PNGPacket* PricedPicture(int price) {
        // Takes the first picture that has its files and is not bought. After a purchase the next
        // call therefore returns another picture. The list keeps ownership of the returned packet.
        for (const auto& p : PngManager::m_Instance()->PNGList)
            if (p->isFinish && !p->isBuy) {
                p->UnlockCost(price);
                return p.get();
            }
        // ADD_FAILURE marks the test as failed but does not stop it, so callers assert on the null
        // pointer before they use it.
        ADD_FAILURE() << "no catalogue picture with its files";
        return nullptr;
    }
    // The coin pages are opened from the older gallery, which locks itself first.
    template <class T>
    std::shared_ptr<T> OpenFromHall(const std::string& name, int pictureId) {
        // The lock is taken here because closing the opened page is what releases it, and tests
        // check for that. The page itself is checked with EXPECT, since ASSERT cannot be used in a
        // function that returns a value.
        Hall()->Lock();
        auto page = pages().OpenUI<T>(name, false, nullptr, 1.0f, true, {pictureId});
        EXPECT_TRUE(page) << name;
        Settle();
        return page;
    }
    static void VideoResult(int source, bool watched) {
        // Set before the callback: the receiver is handed an empty text, so this field is what
        // tells it which page asked for the video.
        SDKManager::m_Instance()->awardVideoComeFrom = source;
        auto* receiver = eng::GameObject::Find("SDKCallBack")->GetComponent<SDKCallBack>();
        if (watched)
            receiver->AwardVideoSuccessCallBack("");
        else
            receiver->AwardVideoUnSuccessCallBack("");
    }
};

TEST_F(LegacyPagesTest, TheOlderGalleryIsMadeHiddenAtStartWithItsLinesAndCoinCounter) {
    BootGame();
    auto hall = Hall();
    ASSERT_TRUE(hall);
    EXPECT_FALSE(pages().CheckIsActive("UGUI_Hall")) << "preloaded, never shown";
    // Twenty lines hold forty cells on each page, two to a line.
    EXPECT_EQ(hall->page1objList.size(), 20u);
    EXPECT_EQ(hall->page2objList.size(), 20u);
    EXPECT_EQ(hall->page1ItemList.size(), 40u);
    EXPECT_EQ(hall->page2ItemList.size(), 40u);
    ASSERT_TRUE(hall->videoItem);
    EXPECT_FALSE(hall->videoItem->activeSelf());
    for (std::size_t i = 0; i < hall->page1ItemList.size(); ++i) {
        // A cell's index must equal its place in the list across both cells of a line, and the
        // second page's cells must carry page number 2.
        EXPECT_EQ(hall->page1ItemList[i]->index, static_cast<int>(i));
        EXPECT_EQ(hall->page2ItemList[i]->pageNum, 2);
    }
    ASSERT_TRUE(hall->coins);
    ASSERT_TRUE(hall->coinsAnimator);
    EXPECT_TRUE(hall->coinsAnimator->HasState(0, "coinsAmt"));
    ASSERT_TRUE(hall->container && hall->gridPage1 && hall->gridPage2 && hall->svPage1 && hall->svPage2);
    player().ChangeGold(70);
    // The balance and its label are separate: ChangeGold alters the first, and the label is read
    // only after UpdateCoins has written it.
    hall->UpdateCoins();
    EXPECT_EQ(hall->coins->text(), "70");
}

TEST_F(LegacyPagesTest, OpenedTheGalleryListsTheDaysNewestFirstAndThePlayersPicturesStartedNewestFirst) {
    BootGame();
    PngManager* store = PngManager::m_Instance();
    std::vector<int> ids;
    // Takes the first three catalogue ids, to stand as two pictures in progress and one finished.
    for (const auto& p : store->PNGList)
        if (ids.size() < 3) ids.push_back(p->PNGID);
    ASSERT_EQ(ids.size(), 3u);
    // Filled before InitPage, which lays out the cells from these lists. ids[1] comes later in the
    // drawing list, so it counts as started last and must be shown first. The expected order is
    // ids[1], ids[0], then the finished ids[2].
    store->PNGDraingList = {ids[0], ids[1]};
    store->PNGFinishList = {ids[2]};
    auto hall = Hall();
    hall->InitPage();
    pages().OpenUI<UGUI_Hall>("UGUI_Hall", false, nullptr, 1.0f, true);
    Settle();
    // Two pictures in progress and one finished.
    ASSERT_EQ(hall->curPage2Num, 3);
    EXPECT_EQ(hall->page2ItemList[0]->AimPNG->PNGID, ids[1]);
    EXPECT_EQ(hall->page2ItemList[1]->AimPNG->PNGID, ids[0]);
    EXPECT_EQ(hall->page2ItemList[2]->AimPNG->PNGID, ids[2]);
    // Picture and cell point at each other. The picture keeps its cell on this page in mineUI and
    // its cell on page 1 in aimUI, so both links can hold at once.
    EXPECT_EQ(store->GetPNGPacket(ids[1])->mineUI.get(), hall->page2ItemList[0].get());
    EXPECT_FALSE(hall->page2ItemList[3]->root->activeSelf()) << "the cell after the last picture stays hidden";
    EXPECT_FALSE(At("UGUI_Hall", "sr/grid/board2/emptyDes")->activeSelf());

    // Page 1: the current content day first, every day down to 1 in order.
    ASSERT_GT(hall->curPage1Num, 0);
    // Starts at the current day, which also rules out a picture of a later day in the first cell.
    // Each cell then sets the limit for the next: days 3, 3, 2, 1 pass, while 2 followed by 3
    // fails.
    int lastDay = player().GetCurUpdateDay();
    for (int i = 0; i < hall->curPage1Num; ++i) {
        PNGPacket* p = hall->page1ItemList[static_cast<std::size_t>(i)]->AimPNG;
        ASSERT_TRUE(p);
        EXPECT_LE(p->DayIndex, lastDay) << "cell " << i;
        lastDay = p->DayIndex;
        EXPECT_EQ(p->aimUI.get(), hall->page1ItemList[static_cast<std::size_t>(i)].get());
    }
}

// A burst of coins: its split over ten coins, and a full run that counts in exactly the coins.
struct SplitCase {
    // each is what the first nine coins are worth, and last is the value of the tenth, which takes
    // up the remainder of the division.
    int coins;
    int each;
    int last;
};

class CoinBurst : public ::testing::TestWithParam<SplitCase> {};

TEST_P(CoinBurst, SplitsOverTenCoinsAndCountsInExactlyItsCoins) {
    const SplitCase c = GetParam();
    // This suite boots no game, so it starts from an empty world before it creates the objects of
    // the burst.
    eng::World::reset();
    eng::GameObject* root = eng::GameObject::Create("1");
    eng::GameObject* coin = eng::GameObject::Create("coinPre");
    int finished = 0, arrived = 0;
    // Two separate counters: this action belongs to the whole burst and must run once, while the
    // one passed to Init runs for each coin that arrives, ten times in all.
    CoinsAmt burst(root, coin, [&] { ++finished; });
    burst.beginPos = {0, 0, 0};
    burst.aimPos = {300, 900, 0};
    burst.Init(0, c.coins, [&] { ++arrived; });
    ASSERT_EQ(burst.coinsList.size(), 10u);
    for (int k = 0; k < 10; ++k) {
        EXPECT_EQ(burst.coinsList[static_cast<std::size_t>(k)].AddCoinNum, k < 9 ? c.each : c.last) << k;
        // The first five coins go to the left side, the other five do not.
        EXPECT_EQ(burst.coinsList[static_cast<std::size_t>(k)].isLeft, k < 5) << k;
        EXPECT_TRUE(burst.coinsList[static_cast<std::size_t>(k)].obj->activeSelf());
    }
    int shown = 0;
    // Run returns true once the burst is over. The limit of 240 steps, 4 seconds of burst time,
    // turns a burst that never ends into a failed check instead of an endless loop.
    for (int frame = 0; frame < 240 && !burst.Run(1.0f / 60.0f); ++frame) {
        EXPECT_GE(burst.GetUnitTotal(), shown) << "the count never goes back";
        shown = burst.GetUnitTotal();
    }
    EXPECT_TRUE(burst.isFinished);
    EXPECT_EQ(burst.GetUnitTotal(), c.coins);
    EXPECT_EQ(arrived, 10);
    // One more step after the end, to show that a finished burst does not call its finish action
    // again.
    burst.Run(1.0f / 60.0f);
    EXPECT_EQ(finished, 1) << "the finish action runs once";
    for (const auto& unit : burst.coinsList)
        EXPECT_FALSE(unit.obj->activeSelf()) << "an arrived coin hides";
}

// 57 coins give nine times 5, which is 45, and 12 for the last. 9 coins give nine times 0 and 9
// for the last, so coins worth nothing still fly and the total stays exact.
INSTANTIATE_TEST_SUITE_P(Splits, CoinBurst,
                         ::testing::Values(SplitCase{50, 5, 5}, SplitCase{57, 5, 12}, SplitCase{9, 0, 9}),
                         [](const auto& info) { return "Coins" + std::to_string(info.param.coins); });

TEST_F(LegacyPagesTest, BuyingWithExactlyThePriceUnlocksThePictureAndShortOfCoinsGoesToTheGuide) {
    struct Case {
        int coins;
        int price;
        bool buys;
    };
    BootGame();
    // The two sides of the limit: a balance equal to the price buys, while 100 against 120 is 20
    // short. The second round gets a different picture, since PricedPicture skips the one bought
    // in the first.
    for (const Case& c : {Case{120, 120, true}, Case{100, 120, false}}) {
        SCOPED_TRACE(std::to_string(c.coins) + " coins for " + std::to_string(c.price));
        PNGPacket* picture = PricedPicture(c.price);
        ASSERT_TRUE(picture);
        // ChangeGold adds a difference, so the wanted balance minus the present one gives exactly
        // c.coins, whatever the round before left.
        player().ChangeGold(c.coins - player().GetGoldNum());
        OpenFromHall<UGUI_Buy>("UGUI_Buy", picture->PNGID);
        EXPECT_EQ(TextAt("UGUI_Buy", "board/title/coins"), std::to_string(c.coins));
        EXPECT_EQ(TextAt("UGUI_Buy", "board/buy/price/des"), std::to_string(c.price));
        EXPECT_FALSE(At("UGUI_Buy", "board/video")->activeSelf()) << "no coin video is ever ready";
        Tap(At("UGUI_Buy", "board/buy"));
        Settle();
        EXPECT_FALSE(pages().CheckIsActive("UGUI_Buy"));
        if (c.buys) {
            EXPECT_EQ(player().GetGoldNum(), 0);
            EXPECT_TRUE(picture->isBuy);
            EXPECT_FALSE(Hall()->CheckIsLock()) << "closing the buy page unlocks the gallery";
        } else {
            // A failed purchase takes nothing, not even part of the price.
            EXPECT_EQ(player().GetGoldNum(), c.coins);
            EXPECT_FALSE(picture->isBuy);
            ASSERT_TRUE(pages().CheckIsActive("UGUI_GuideCoins"));
            EXPECT_EQ(TextAt("UGUI_GuideCoins", "board/content1"), "CURRENT 100 COINS");
            EXPECT_EQ(TextAt("UGUI_GuideCoins", "board/content2"), "(20 COINS MISSING)");
            EXPECT_EQ(TextAt("UGUI_GuideCoins", "board/content3"), "WATCH A VIDEO TO EARN 50 COINS");
            // The way back has two steps: the guide returns to the buy page, and closing that page
            // releases the gallery. Checking the lock after the guide alone would be too early.
            Tap(At("UGUI_GuideCoins", "board/close/click"));
            Settle();
            EXPECT_TRUE(pages().CheckIsActive("UGUI_Buy")) << "the guide's close goes back to the buy page";
            Tap(At("UGUI_Buy", "board/close/click"));
            Settle();
            EXPECT_FALSE(Hall()->CheckIsLock());
        }
    }
}

TEST_F(LegacyPagesTest, AVideoButtonThatStartsNothingUnlocksItsPageAgain) {
    BootGame();
    PNGPacket* picture = PricedPicture(120);
    ASSERT_TRUE(picture);
    auto buy = OpenFromHall<UGUI_Buy>("UGUI_Buy", picture->PNGID);
    // Called directly, and the page locks itself at once. No result ever comes, so only the page's
    // own timeout can free it, and the waits below place that between 3.5 and 4.5 seconds after
    // the click.
    buy->ClickVideo();
    EXPECT_TRUE(buy->CheckIsLock());
    Seconds(3.5f);
    EXPECT_TRUE(buy->CheckIsLock()) << "waits for a result first";
    Seconds(1.0f);
    EXPECT_FALSE(buy->CheckIsLock());
    EXPECT_TRUE(pages().CheckIsActive("UGUI_Buy"));

    // The guide page's watch button only says that no video is ready.
    buy->ClickClose();
    Settle();
    // Closing the buy page released the gallery, so the helper can lock it again for the guide.
    auto guide = OpenFromHall<UGUI_GuideCoins>("UGUI_GuideCoins", picture->PNGID);
    Tap(At("UGUI_GuideCoins", "board/watch"));
    // The flag is set even though no video starts, but the page is not left locked, unlike the buy
    // page above.
    EXPECT_TRUE(guide->isWatchInThisTime);
    EXPECT_FALSE(guide->CheckIsLock());
    EXPECT_TRUE(Toasted("The video is not ready.Please make sure the network is connected."));
}

// A watched coin video from the coin guide page (source 1) or the buy page (source 2).
struct VideoCase {
    int source;
    const char* page;
    const char* backLabel;  // a text of the page that comes back, and what it says
    const char* backText;
};

class CoinVideoTest : public LegacyPagesTest, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(CoinVideoTest, PaysCoinsThatFlyToTheCounterThenTheCoinPageComesBack) {
    const VideoCase c = GetParam();
    BootGame();
    PNGPacket* picture = PricedPicture(120);
    ASSERT_TRUE(picture);
    // Brings the balance to 0, so the 50 coins checked below can only be the reward.
    player().ChangeGold(-player().GetGoldNum());
    // The two sources open different page classes. Both are held as UIBase, since the test needs
    // only the lock from them.
    std::shared_ptr<UIBase> page = c.source == 1
                                       ? std::static_pointer_cast<UIBase>(
                                             OpenFromHall<UGUI_GuideCoins>(c.page, picture->PNGID))
                                       : std::static_pointer_cast<UIBase>(OpenFromHall<UGUI_Buy>(c.page, picture->PNGID));
    // Locked by hand, as the page would be while its video plays, to show that the unsuccessful
    // result releases it.
    page->Lock();
    VideoResult(c.source, false);
    EXPECT_FALSE(page->CheckIsLock()) << "a video not watched unlocks the page";

    VideoResult(c.source, true);
    // The coins are paid when the result arrives, before the claim page is even open. The flight
    // after the claim only shows them, so cutting it short would not cost the player anything.
    EXPECT_EQ(player().GetGoldNum(), 50);
    Settle();
    EXPECT_FALSE(pages().CheckIsActive(c.page));
    ASSERT_TRUE(pages().CheckIsActive("UGUI_VideoClaim"));
    EXPECT_EQ(TextAt("UGUI_VideoClaim", "board/price/des"), "50");

    Tap(At("UGUI_VideoClaim", "board/claim"));
    auto overlay = pages().GetUI<UGUI_Coins>("UGUI_Coins");
    ASSERT_TRUE(overlay);
    EXPECT_TRUE(pages().CheckIsActive("UGUI_Coins"));
    // The balance is already 50, but the overlay counts up from the amount before the reward, 50 -
    // 50 = 0.
    EXPECT_EQ(overlay->BaseCoins, 0);
    ASSERT_EQ(overlay->coinsUseList.size(), 1u);
    // Set back by hand, so that the "50" read after the flight must have been written by the coins
    // coming in.
    Hall()->coins->setText("0");
    EXPECT_TRUE(Until([&] { return !pages().CheckIsActive("UGUI_Coins"); }, 5.0f)) << "the overlay closes itself";
    EXPECT_EQ(Hall()->coins->text(), "50") << "the gallery's counter counted the coins in";
    // A finished burst moves from coinsUseList to coinsBackList, from which a later reward can
    // take it.
    EXPECT_EQ(overlay->coinsBackList.size(), 1u) << "the burst is kept for reuse";

    // The page that asked for the video returns with fresh figures: the guide now lacks 120 - 50 =
    // 70 coins, and the buy page shows the new balance.
    EXPECT_TRUE(Until([&] { return pages().CheckIsActive(c.page); }, 3.0f));
    EXPECT_FALSE(pages().CheckIsActive("UGUI_VideoClaim"));
    Settle();
    EXPECT_EQ(TextAt(c.page, c.backLabel), c.backText);
}

// substr(5) drops "UGUI_", so the test names end in GuideCoins and Buy. GoogleTest advises against
// underscores in test names.
INSTANTIATE_TEST_SUITE_P(Sources, CoinVideoTest,
                         ::testing::Values(VideoCase{1, "UGUI_GuideCoins", "board/content2", "(70 COINS MISSING)"},
                                           VideoCase{2, "UGUI_Buy", "board/title/coins", "50"}),
                         [](const auto& info) { return std::string(info.param.page).substr(5); });

TEST_F(LegacyPagesTest, AGalleryCellOpensItsDecodedPictureOrRetriesItsDownload) {
    BootGame();
    auto hall = Hall();
    hall->InitPage();
    pages().OpenUI<UGUI_Hall>("UGUI_Hall", false, nullptr, 1.0f, true);
    pages().PushUp("UGUI_Hall");
    Settle();
    // Cell 0 is made to lack its file, so at least one more is needed for the picture that opens.
    ASSERT_GE(hall->curPage1Num, 2);
    HallItem* waiting = hall->page1ItemList[0].get();
    PNGPacket* missing = waiting->AimPNG;
    // Both flags are cleared to put the picture in the state of a failed download: no files, and
    // no transfer running that would make a retry pointless.
    missing->isFinish = false;
    missing->isDownloading = false;
    // The same click is tried twice, first locked and then free, so the lock alone accounts for
    // the different result.
    hall->Lock();
    hall->ClickItem(waiting);
    EXPECT_FALSE(missing->isDownloading) << "a locked page ignores its cells";
    hall->UnLock();
    hall->ClickItem(waiting);
    EXPECT_TRUE(missing->isDownloading);
    EXPECT_TRUE(waiting->loading->activeSelf());

    // The search starts at 1 because cell 0 was just marked as missing. A cell must have both its
    // files and a decoded thumbnail, since the files alone do not make it ready to open.
    HallItem* ready = nullptr;
    for (int i = 1; i < hall->curPage1Num && !ready; ++i) {
        HallItem* cell = hall->page1ItemList[static_cast<std::size_t>(i)].get();
        if (cell->AimPNG->isFinish && ThreadLoadManager::m_Instance()->CheckIsHaveLoad(cell->AimPNG->PNGID)) ready = cell;
    }
    ASSERT_TRUE(ready) << "no decoded thumbnail on page 1";
    hall->ClickItem(ready);
    Settle();
    EXPECT_FALSE(pages().CheckIsActive("UGUI_Hall"));
    EXPECT_TRUE(pages().CheckIsActive("UGUI_NormalRun")) << "the picture opened for colouring";
}

class LegacyMenuTest : public LegacyPagesTest, public ::testing::WithParamInterface<bool> {};

TEST_P(LegacyMenuTest, GrantsCoinsOnlyInDeveloperBuildsAndUnlocksTheGallery) {
    const bool debug = GetParam();
    // Set before the boot, so that the flag already holds when the pages are made.
    Global::m_Instance()->isDebug = debug;
    BootGame();
    auto menu = OpenFromHall<UGUI_Menu>("UGUI_Menu", 0);
    EXPECT_EQ(At("UGUI_Menu", "daySet")->activeSelf(), debug);
    EXPECT_EQ(TextAt("UGUI_Menu", "menu/top/coins/des"), "0");
    // Called directly, so even with the developer controls hidden the method itself must refuse.
    // In a developer build it adds 200 and refreshes both the menu's label and the gallery's
    // counter.
    menu->AddCoins();
    EXPECT_EQ(player().GetGoldNum(), debug ? 200 : 0);
    EXPECT_EQ(TextAt("UGUI_Menu", "menu/top/coins/des"), debug ? "200" : "0");
    EXPECT_EQ(Hall()->coins->text(), debug ? "200" : "0");

    // Read before the tap, so the check is for a change of the setting and does not depend on its
    // default.
    const bool notify = player().isNotify();
    Tap(At("UGUI_Menu", "menu/grid/notify/select/click"));
    EXPECT_EQ(player().isNotify(), !notify) << "the settings page's switch";

    Tap(At("UGUI_Menu", "menu/top/back/click"));
    Settle();
    EXPECT_FALSE(pages().CheckIsActive("UGUI_Menu"));
    EXPECT_FALSE(Hall()->CheckIsLock());
}

// Runs once with isDebug false, named Player, and once with it true, named Developer.
INSTANTIATE_TEST_SUITE_P(Builds, LegacyMenuTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Developer" : "Player"; });

}  // namespace
