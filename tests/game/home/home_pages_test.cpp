/*
 * Drives the home's pages through taps, long presses and the Escape key, and checks which page is
 * open, what it lists and whether the home is locked. Most tests first change the picture store,
 * then switch tabs, because the Mine page takes in new starts and finishes when it is opened. The
 * helpers wait half a second after a step so that the tab highlight has come to rest, since input
 * during its slide is refused. The delete tests also follow the lock and the thumbnail's use
 * count.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "game/colouring/PNGPacket.h"
#include "game/frame/Global.h"
#include "game/home/ImportRowItem.h"
#include "game/home/UGUI_PicInfo.h"
#include "game/home/UGUI_PicInfo_Cb.h"
#include "game/home/ThreadLoadManager.h"
#include "game/state/LocalizationManager.h"
#include "game/state/PlayerData.h"
#include "game/toolkit/Extension.h"
#include "home_fixture.h"

namespace home_test {
namespace {

class PagesTest : public HomeTest {
protected:
    // The key stays down for one frame so that the home has a chance to see it.
    void Back() {
        eng::Input::keyDown(eng::KeyCode::Escape);
        Frames(1);
        eng::Input::keyUp(eng::KeyCode::Escape);
        Seconds(0.5f);
    }
    // The assertion leaves only this helper; the calling test carries on after a failure.
    void More(int kind) {
        eng::Transform* more = Extension::ExtFindChild(Row(kind).mainObj.get(), "more/click");
        ASSERT_TRUE(more);
        Tap(more->gameObject());
        Seconds(0.5f);
    }
    std::string KindTop() const {
        return Home()->kindPageTopDes ? Home()->kindPageTopDes->text() : "";
    }
    // Day-1 picture ids of the catalogue, in kind-row order.
    static std::vector<int> DayOneIds(std::size_t n) {
        // Fewer than n ids come back when kind 0 has too few day-1 pictures.
        std::vector<int> ids;
        for (int id : store().GetPngIdByKindId(0))
            if (store().GetPNGPacket(id)->DayIndex == 1 && ids.size() < n) ids.push_back(id);
        return ids;
    }
    // Runs frames while a condition holds, counting how often the home went from locked to unlocked.
    int Unlocks(float seconds) {
        // The lock is sampled once a frame, so only changes visible between frames count. Locked,
        // unlocked, locked, unlocked over four samples gives 2, while a lock released and taken
        // again within one frame gives none. The home must still be locked at the call for its
        // release to be counted.
        int n = 0;
        bool locked = Home()->CheckIsLock();
        for (float t = 0; t < seconds; t += ingame_test::kFrame) {
            Frames(1);
            const bool now = Home()->CheckIsLock();
            if (locked && !now) ++n;
            locked = now;
        }
        return n;
    }
    eng::GameObject* Dialog(const char* page, const std::string& path) {
        auto ui = pages().Find(page);
        eng::Transform* t = ui ? Extension::ExtFindChild(ui->resource.get(), path) : nullptr;
        EXPECT_TRUE(t) << "no " << path << " on " << page;
        return t ? t->gameObject() : nullptr;
    }
};

TEST_F(PagesTest, RowsFollowTheKindOrderWithThe3DRowOnLineOne) {
    BootGame();
    const std::vector<int>& kinds = store().PNGListKindSortList;
    eng::Transform* board = HomeAt("host/content/board")->transform();
    ASSERT_EQ(board->childCount(), kinds.size() + 1);
    // Each child of the board is matched to its row by object identity, which gives the kinds in
    // the order they stand on screen.
    std::vector<int> lines;
    for (int i = 0; i < static_cast<int>(board->childCount()); ++i)
        for (const auto& [kind, row] : Home()->mRowsMap)
            if (row->mainObj.get() == board->GetChild(i)->gameObject()) lines.push_back(kind);
    // A copy, so that inserting the 3D kind leaves the store's own list alone. Kinds {A, B} become
    // {A, 3D, B}.
    std::vector<int> expected = kinds;
    expected.insert(expected.begin() + 1, RowItem::ModelKindId);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(Row(RowItem::ModelKindId).mTitle->text(), "3D");
    EXPECT_EQ(Row(kinds[0]).mItemList.size(), store().GetPngIdByKindId(kinds[0]).size());
}

// The title has three cases: null skips the check, an empty string stands for the name of the kind
// under test, and any other text is compared as it is.
struct Step {
    const char* action;  // "more <kind>", "mine", "import", "all", "back", "pageBack"
    int bigPage;
    int tab;
    const char* title;  // the kind page's title when a kind or 3D page is open
};

TEST_F(PagesTest, NavigationBetweenRowsKindPagesMineAndImport) {
    BootGame();
    const int kind = store().PNGListKindSortList.at(1);
    const std::string kindName = KindTitle(kind);
    // Each step starts from the page the one before it left, so the order matters. Going kind
    // page, Mine, Import and then back returns to the kind page and not to Mine; a second back
    // closes it and shows the rows. Tapping All from Mine goes straight to the rows when no kind
    // page was open.
    const Step steps[] = {
        {"more", kind, 0, ""},  {"mine", -5, 1, nullptr},    {"import", -10, 2, nullptr},
        {"back", kind, 0, ""},  {"back", -100, 0, nullptr},  {"mine", -5, 1, nullptr},
        {"mine", -5, 1, nullptr}, {"all", -100, 0, nullptr}, {"more3d", 10000, 0, "3D"},
        {"import", -10, 2, nullptr}, {"back", 10000, 0, "3D"}, {"pageBack", -100, 0, nullptr},
        {"import", -10, 2, nullptr}, {"mine", -5, 1, nullptr}, {"all", -100, 0, nullptr},
    };
    int n = 0;
    for (const Step& s : steps) {
        const std::string a = s.action;
        if (a == "more") More(kind);
        else if (a == "more3d") More(RowItem::ModelKindId);
        else if (a == "mine") TapTab(1);
        else if (a == "import") TapTab(2);
        else if (a == "all") TapTab(0);
        else if (a == "back") Back();
        else if (a == "pageBack") {
            Tap(HomeAt("kindHostTop/back/click"));
            Seconds(0.5f);
        }
        SCOPED_TRACE("step " + std::to_string(++n) + " " + a);
        EXPECT_EQ(Home()->CurBigPageIndex, s.bigPage);
        EXPECT_EQ(Home()->CurSelectIndex, s.tab);
        // Taken together, these four checks demand exactly one visible host for every value in the
        // table: -100 the rows, 0 and above a kind page, -5 Mine, -10 Import.
        EXPECT_EQ(HomeAt("host")->activeSelf(), s.bigPage == -100);
        EXPECT_EQ(HomeAt("kindHostTop")->activeSelf(), s.bigPage >= 0);
        EXPECT_EQ(HomeAt("mineHostTop")->activeSelf(), s.bigPage == -5);
        EXPECT_EQ(HomeAt("impHostTop")->activeSelf(), s.bigPage == -10);
        if (s.title) {
            EXPECT_EQ(KindTop(), *s.title ? s.title : kindName);
        }
    }
}

TEST_F(PagesTest, TheImportPagesAddCellSaysWhatItDoes) {
    BootGame();
    TapTab(2);
    ImportRowItem* page = Home()->mRowImpBigPage.get();
    ASSERT_TRUE(page && page->addCell);
    eng::Transform* label = Extension::ExtFindChild(page->addCell.get(), "text");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->gameObject()->GetComponent<eng::Text>()->text(), LocalizationManager::m_Instance()->GetText(1064));
}

TEST_F(PagesTest, TabsAndBackStepsAreRefusedWhileTheHighlightSlides) {
    BootGame();
    Tap(HomeAt("bottomboard/grid/mineClick"));
    // At 0.2 seconds the highlight is still on its way, so the Import tap is refused. The longer
    // wait after it shows that the tap was not kept for later either.
    Seconds(0.2f);
    Tap(HomeAt("bottomboard/grid/import"));
    Seconds(0.5f);
    EXPECT_EQ(Home()->CurBigPageIndex, -5);
    EXPECT_EQ(Home()->CurSelectIndex, 1);
    // Back on the Mine page while the highlight moves toward All: nothing.
    TapTab(0);
    // This tap starts the slide from All to Mine, and Escape goes down two frames into it. The
    // home must still end on Mine.
    Tap(HomeAt("bottomboard/grid/mineClick"));
    Frames(2);
    eng::Input::keyDown(eng::KeyCode::Escape);
    Frames(1);
    eng::Input::keyUp(eng::KeyCode::Escape);
    Seconds(0.5f);
    EXPECT_EQ(Home()->CurBigPageIndex, -5);
    EXPECT_EQ(Home()->CurSelectIndex, 1);
    // A locked home takes no tab and no back key.
    Home()->Lock();
    TapTab(2);
    Back();
    EXPECT_EQ(Home()->CurBigPageIndex, -5);
    Home()->UnLock();
}

TEST_F(PagesTest, TheMinePageTakesNewStartsFirstAndMovesFinishesToTheEnd) {
    BootGame();
    const std::vector<int> ids = DayOneIds(5);
    ASSERT_EQ(ids.size(), 5u);
    const int a = ids[0], b = ids[1], c = ids[2], d = ids[3], e = ids[4];
    // The latest start goes to the front: a then b is listed as {b, a}.
    store().StartListCheck(a);
    store().StartListCheck(b);
    TapTab(1);
    SpeRowItem* mine = Home()->MinePage();
    ASSERT_TRUE(mine);
    EXPECT_EQ(Ids(*mine), (std::vector<int>{b, a}));
    EXPECT_TRUE(store().PNGBackDrawList.empty()) << "a new page starts from the full lists";
    TapTab(0);

    // These changes are made while the Mine page is closed. They only raise the refresh flag, and
    // the next tap on the tab applies them and clears it.
    store().StartFinishCheck(*store().GetPNGPacket(a));
    for (int id : {c, d, e})
        store().StartListCheck(id);
    EXPECT_TRUE(Home()->isNeedRefreshMinePage);
    TapTab(1);
    EXPECT_FALSE(Home()->isNeedRefreshMinePage);
    EXPECT_EQ(Ids(*mine), (std::vector<int>{e, d, c, b, a}));
    TapTab(0);
    // Finished pictures go behind the unfinished ones in the order they were finished. With a
    // finished earlier, finishing d and then c turns {e, d, c, b, a} into {e, b, a, d, c}.
    store().StartFinishCheck(*store().GetPNGPacket(d));
    store().StartFinishCheck(*store().GetPNGPacket(c));
    TapTab(1);
    EXPECT_EQ(Ids(*mine), (std::vector<int>{e, b, a, d, c}));
    // A cell's position is held in three places, the item list, its mIndex and the grid's child
    // order, and a move has to update all of them.
    eng::Transform* grid = mine->mGrid->gameObject()->transform();
    for (int i = 0; i < static_cast<int>(mine->mItemList.size()); ++i) {
        EXPECT_EQ(mine->CellAt(i)->mIndex, i);
        EXPECT_EQ(grid->GetChild(i)->gameObject(), mine->CellAt(i)->mMainObj.get()) << "grid order " << i;
    }
    EXPECT_TRUE(store().PNGBackFinishList.empty());
}

TEST_F(PagesTest, DeleteDialogsCancelCloseAndConfirmUnlockTheHomeOnce) {
    BootGame();
    const std::vector<int> ids = DayOneIds(2);
    for (int id : ids)
        store().StartListCheck(id);
    TapTab(1);
    LoadAll();
    SpeRowItem* mine = Home()->MinePage();
    ASSERT_EQ(Ids(*mine), (std::vector<int>{ids[1], ids[0]}));
    // The first cell must be decoded for a long press to work, which is why the loader is drained
    // before the first use. Every press starts from an unlocked home and leaves it locked under
    // the dialog.
    auto press = [&] {
        Hold(mine->CellAt(0)->mMainObj.get(), 0.5f);
        Settle();
        EXPECT_TRUE(pages().CheckIsActive("UGUI_PicInfo"));
        EXPECT_TRUE(Home()->CheckIsLock());
    };

    press();  // cancel: nothing changes
    Tap(Dialog("UGUI_PicInfo", "board/cancel"));
    // Counting begins right after the tap. Zero would mean the home stayed locked, and two that
    // the dialog let go twice.
    EXPECT_EQ(Unlocks(1.0f), 1);
    EXPECT_EQ(Ids(*mine).size(), 2u);

    press();  // delete, then the confirmation's close: nothing is deleted
    Tap(Dialog("UGUI_PicInfo", "board/delete"));
    Settle();
    EXPECT_TRUE(pages().CheckIsActive("UGUI_PicInfo_Cb"));
    EXPECT_TRUE(Home()->CheckIsLock()) << "the confirmation holds the home";
    Tap(Dialog("UGUI_PicInfo_Cb", "board/close/click"));
    EXPECT_EQ(Unlocks(1.0f), 1);
    EXPECT_EQ(Ids(*mine).size(), 2u);

    press();  // delete and confirm: the cell goes, the picture starts over
    Tap(Dialog("UGUI_PicInfo", "board/delete"));
    Settle();
    Tap(Dialog("UGUI_PicInfo_Cb", "board/ok"));
    EXPECT_EQ(Unlocks(1.0f), 1);
    // ids[1] was started last and so stood first, which makes it the one deleted. The remaining
    // cell moves up to index 0.
    EXPECT_EQ(Ids(*mine), (std::vector<int>{ids[0]}));
    EXPECT_EQ(mine->CellAt(0)->mIndex, 0);
    PNGPacket* deleted = store().GetPNGPacket(ids[1]);
    EXPECT_FALSE(deleted->isStartDraw);
    EXPECT_FALSE(deleted->homeMineUI);
    EXPECT_EQ(mine->MinePageLoad.count(ids[1]), 0u);
    EXPECT_EQ(store().PNGDraingList, (std::vector<int>{ids[0]}));
    // The row cell needs a new thumbnail after the delete, so its job has to finish before
    // isLoaded is read.
    LoadAll();
    EXPECT_TRUE(deleted->homeUpdateUI->isLoaded) << "its row cell shows it again";
    EXPECT_FALSE(deleted->maskSprite);
}

TEST_F(PagesTest, TheLastUseEndedByADeleteGivesTheThumbnailBack) {
    BootGame();
    // A picture added after the rows were made: only the Mine page shows it.
    const int id = 1999;
    PNGPacket* p = &AddPicture(id, ingame_test::Bands(16, 3));
    store().StartListCheck(id);
    TapTab(1);
    LoadAll();
    ASSERT_TRUE(p->isHaveLoaded);
    ASSERT_EQ(p->useCount, 1);
    // Called directly on the packet, without the dialogs. The Mine cell was the only user, so the
    // count falls from 1 to 0 and the loader forgets the picture.
    p->DeleteData();
    EXPECT_FALSE(ThreadLoadManager::m_Instance()->CheckIsHaveLoad(id));
    EXPECT_EQ(p->useCount, 0);
    EXPECT_FALSE(p->gray) << "the grey texture went back to the pool";
    EXPECT_FALSE(p->isHaveLoaded);
    // Shown again later, it asks for a new thumbnail and counts one use.
    store().StartListCheck(id);
    // Leaving and reopening the Mine page makes it take in the new start. A count of 1 afterwards
    // shows that the earlier use was not carried over.
    TapTab(0);
    TapTab(1);
    LoadAll();
    EXPECT_TRUE(p->isHaveLoaded);
    EXPECT_EQ(p->useCount, 1);
}

}  // namespace
TEST_F(PagesTest, TheVideoBoardShowsTheTimeToTheNextDayOnBothFaces) {
    BootGame();
    std::shared_ptr<UGUI_Home> home = Home();
    // The update is called by hand and the expected string is read with no frame between, because
    // the remaining time keeps running.
    home->VideoTimerTextUpdate();
    const std::string left = PlayerData::m_Instance()->watchVideoCountTimer.GetDisTimeInStr();
    // Three two-digit fields and two separators make eight characters, as in 05:07:09.
    ASSERT_EQ(left.size(), 8u) << "hours:minutes:seconds";
    for (const auto& timer : home->videoTimerTexts) {
        ASSERT_TRUE(timer);
        EXPECT_EQ(timer->text(), left);
    }
    for (const auto& des : home->videoDesTexts) {
        ASSERT_TRUE(des);
        EXPECT_EQ(des->text(), LocalizationManager::m_Instance()->GetText(1043));
    }
}

}  // namespace home_test
