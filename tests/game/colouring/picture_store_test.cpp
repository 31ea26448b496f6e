/*
 * Checks the shared picture store from catalogue feeds and saved id lists to the changes that play
 * makes. Feeds create or update records and queue work for them, sorting files their ids by day
 * and kind, and the saved texts become lists that mark records as started or complete. During
 * play, the first change and the finish of a picture move its id between lists, ask for a save and
 * flag the home pages for refresh. The back lists and counts hold only what happened since they
 * were last cleared, apart from the saved lists.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/random.h"
#include "game/frame/Global.h"
#include "game/home/UGUI_Home.h"
#include "game/frame/Global.h"
#include "game/state/PlayerData.h"
#include "picture_fixture.h"
#include "support/log_capture.h"

namespace {

using picture_fixture::StoreTest;
using Ids = std::vector<int>;

class PictureStore : public StoreTest {
protected:
    // A catalogue record fed as a shipped list would: (id, day, kind, sort value), free.
    void Feed(int id, int day, int kind, int sortValue) { store().SetConfig(id, day, 0, 0, kind, "u", sortValue); }
    // Taking the flag also clears it, so each call tells only whether a save was asked for since
    // the previous one. Tests call it once to discard earlier requests.
    bool SaveRequested() { return static_cast<bool>(Global::m_Instance()->playerDataFlag.Take()); }
};

// In the text form each id is followed by a bar. Empty pieces are passed over, and an empty text
// adds nothing to the list.
TEST_F(PictureStore, IdListTextsRoundTrip) {
    store().DeSerializeDrawingList("5||9|");
    store().DeSerializeFinishList("7|");
    store().DeSerializeFinishList("");
    EXPECT_EQ(store().PNGDraingList, (Ids{5, 9}));
    EXPECT_EQ(store().PNGFinishList, (Ids{7}));
    EXPECT_EQ(store().SerializeDrawingList(), "5|9|");
    EXPECT_EQ(store().SerializeFinishList(), "7|");

    store().DeserializeImportDraing("2|3|");
    store().DeserializeImportFinish("1|");
    // Import texts hold the short number, and the lists hold it plus 10000000, which keeps imports
    // apart from catalogue ids. Writing subtracts it again.
    EXPECT_EQ(store().PNGImportDraingList, (Ids{10000002, 10000003}));
    EXPECT_EQ(store().SerializeImportDraing(), "2|3|");
    EXPECT_EQ(store().SerializeImportFinish(), "1|");
    // A separate manager is used because the shared one already has ids in its lists.
    EXPECT_EQ(PngManager().SerializeImportFinish(), "") << "an empty list gives the empty text";

    // Appends without clearing or de-duplicating; pieces that are no id are skipped with a log line.
    testing_support::LogCapture log;
    store().DeSerializeDrawingList("9|x|12a| 4|99999999999|-3|");
    EXPECT_EQ(store().PNGDraingList, (Ids{5, 9, 9, -3}));
    // The four lines are for "x", "12a", " 4" with its leading space, and 99999999999, which does
    // not fit an int. The repeated 9 and the negative -3 are accepted.
    EXPECT_EQ(log.lines().size(), 4u);
}

TEST_F(PictureStore, TheCatalogueFeedsAddOrUpdateRecords) {
    store().SetConfig(1, 1, 0, 0, 3, "a", 10);
    store().SetConfig(1, 2, 5, 1000, 4, "b", 20);  // known: keeps all its old values
    PNGPacket* p = store().GetPNGPacket(1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->DayIndex, 1);
    EXPECT_EQ(p->PicKind, 3);
    EXPECT_EQ(p->Url, "a");
    EXPECT_TRUE(p->isBuy);
    EXPECT_EQ(p->isInterPacket, 1);
    EXPECT_TRUE(store().needDownLoadPicIdList.empty());

    // An unknown id from this feed becomes a record outside the package and is queued for
    // download. The second call finds it queued, so it only updates the record.
    store().SecondSetConfig(2, 4, 1, 1000, 5, "c", 1);
    PNGPacket* server = store().GetPNGPacket(2);
    EXPECT_EQ(server->isInterPacket, 0);
    EXPECT_FALSE(server->isBuy);
    store().SecondSetConfig(2, 4, 0, 0, 6, "d", 2);  // known: becomes owned at once, the day stays
    EXPECT_TRUE(server->isBuy);
    EXPECT_EQ(server->PicKind, 6);
    EXPECT_EQ(server->Url, "d");
    EXPECT_EQ(server->sortValue, 2);
    EXPECT_EQ(store().needDownLoadPicIdList, (Ids{2})) << "queued once";
    EXPECT_EQ(store().GetPngIdByDayIndex(4), (Ids{2}));
    EXPECT_EQ(store().GetPngIdByKindId(6), (Ids{2}));

    store().SecondFixedConfig(3, 5, 0, 30, 1, "e", 0);
    store().SecondLocalFixedConfig(4, 5, 0, 1000, 1, "f", 0);
    store().SecondLocalFixedConfig(1, 9, 0, 1000, 2, "g", 0);
    EXPECT_EQ(store().needDownLoadPicIdList, (Ids{2, 3}));
    // The local feed queues known and new ids alike for local set-up, and not for download. It
    // also leaves the known record's day at 1 although 9 was given.
    EXPECT_EQ(store().needLocalInitPicIdList, (std::set<int>{1, 4}));
    EXPECT_FALSE(p->isBuy) << "a video cost takes ownership away";
    EXPECT_EQ(p->DayIndex, 1);
    EXPECT_EQ(store().GetCost(1), 1000);
    // Asking for an unknown id or day is allowed and gives 0 or an empty list.
    EXPECT_EQ(store().GetCost(77), 0);
    EXPECT_TRUE(store().GetPngIdByDayIndex(77).empty());
}

TEST_F(PictureStore, SortFilesByDayAndKindAndMakesTheLatestKind) {
    // Day 1: 20 pictures of kind 1, sort values 0..19 (shuffled by id); day 3 and day 4: kind 2.
    for (int i = 0; i < 20; ++i)
        Feed(100 + i, 1, 1, (i * 7) % 20);
    // Since 7 and 20 share no factor, i * 7 % 20 gave the first day each value from 0 to 19 once,
    // so its order is unambiguous.
    Feed(300, 3, 2, 1);
    Feed(301, 3, 2, 5);
    Feed(400, 4, 2, 0);
    // Maps a kind to its place: kind 0 first, kind 2 second, kind 1 third, which yields the list
    // 0, 2, 1.
    store().PNGListKindSortMap = {{0, 1}, {2, 2}, {1, 3}};

    PlayerData::m_Instance()->NewUpdateBegin = 1;
    PlayerData::m_Instance()->NewUpdateEnd = 1;
    store().SortList();
    const Ids& day1 = store().GetPngIdByDayIndex(1);
    ASSERT_EQ(day1.size(), 20u);
    for (std::size_t i = 1; i < day1.size(); ++i)
        EXPECT_GE(store().GetPNGPacket(day1[i - 1])->sortValue, store().GetPNGPacket(day1[i])->sortValue);
    // When the latest range is day 1 itself, the latest kind takes positions 12 to 17 of the
    // sorted day, six pictures. Position 11 therefore stays unmarked.
    EXPECT_EQ(store().GetPngIdByKindId(0), Ids(day1.begin() + 12, day1.begin() + 18));
    EXPECT_TRUE(store().GetPNGPacket(day1[12])->isLatest);
    EXPECT_FALSE(store().GetPNGPacket(day1[11])->isLatest);
    EXPECT_EQ(store().PNGListKindSortList, (Ids{0, 2, 1}));

    PlayerData::m_Instance()->NewUpdateBegin = 3;
    PlayerData::m_Instance()->NewUpdateEnd = 4;
    store().SortList();
    // Another range rebuilds the latest kind instead of adding to it. Days 3 and 4 are taken
    // whole, in day order, and by falling sort value within a day: 5, 1, then 0.
    EXPECT_EQ(store().GetPngIdByKindId(0), (Ids{301, 300, 400}));
    EXPECT_EQ(store().GetPngIdByKindId(2), (Ids{301, 300, 400}));
}

TEST_F(PictureStore, TheLatestKindOfAShortFirstDayAndKindsWithoutOrder) {
    for (int i = 0; i < 14; ++i)
        Feed(100 + i, 1, 7, 100 - i);
    store().PNGListKindSortMap = {{0, 1}};
    store().SortList();
    // Ids follow the falling sort values 100, 99 and so on, so starting at position 12 of 14
    // leaves only 112 and 113.
    EXPECT_EQ(store().GetPngIdByKindId(0), (Ids{112, 113}));
    EXPECT_EQ(store().PNGListKindSortList, (Ids{0, 7})) << "a kind without a table row goes last";
}

TEST_F(PictureStore, StartOfTheHomeMarksRecordsFromTheLists) {
    Feed(1, 1, 1, 0);
    Feed(2, 1, 1, 0);
    store().SetConfig(3, 1, 9, 0, 1, "u", 0);  // not owned
    store().SetConfig(4, 1, 9, 0, 1, "u", 0);  // not owned, files not present
    // Stands for a picture whose files are present. Only unowned records with this flag are
    // picked, so 3 qualifies and 4 does not.
    store().GetPNGPacket(3)->isFinish = true;
    store().DeSerializeDrawingList("1|55|");
    store().DeSerializeFinishList("2|56|");
    store().DeserializeImportDraing("1|2|");
    store().DeserializeImportFinish("2|3|");

    testing_support::LogCapture log;
    // Import records are made from both import lists here. Import 2 is on both lists and ends up
    // complete, so the finish list wins.
    store().InitImportList();
    store().ParseDrawingList();
    store().ParseFinishList();
    store().PickNotGetPNG();
    EXPECT_TRUE(store().GetPNGPacket(1)->isStartDraw);
    EXPECT_TRUE(store().GetPNGPacket(2)->isDrawOver);
    EXPECT_TRUE(log.contains("draingError:55"));
    EXPECT_EQ(store().SerializeDrawingList(), "1|55|") << "unknown ids stay on the list";
    EXPECT_EQ(store().PNGImportList.size(), 3u) << "an id on both lists gets one record";
    EXPECT_FALSE(store().GetImpPNGPacket(10000001)->isDrawOver);
    EXPECT_TRUE(store().GetImpPNGPacket(10000002)->isDrawOver);
    EXPECT_TRUE(store().GetImpPNGPacket(10000003)->isBuy);
    EXPECT_EQ(store().PNGNotGetList, (Ids{3}));

    eng::Random::InitState(1);
    // Removal acts on the last random pick, so a pick must come first. With a single candidate the
    // result is 3 whatever the seed.
    store().RemoveNotGet();  // no pick yet: nothing
    EXPECT_EQ(store().PNGNotGetList.size(), 1u);
    EXPECT_EQ(store().RandomNotGetPNG(), 3);
    store().RemoveNotGet();
    EXPECT_TRUE(store().PNGNotGetList.empty());
    // -1 tells the caller that nothing is left to offer.
    EXPECT_EQ(store().RandomNotGetPNG(), -1);
}

TEST_F(PictureStore, ListsFollowFirstChangesFinishesAndImports) {
    Feed(10, 1, 1, 0);
    Feed(11, 1, 1, 0);
    Feed(12, 1, 1, 0);
    auto home = std::make_shared<UGUI_Home>();
    Global::m_Instance()->newHome = home;

    // 11 was started before the home was last rebuilt.
    store().StartListCheck(11);
    // Clearing empties the back lists and counts but leaves 11 on the drawing list, which makes it
    // a picture started earlier.
    store().ClearBackList();
    ASSERT_TRUE(SaveRequested());

    home->isNeedRefreshMinePage = false;
    store().StartListCheck(10);
    EXPECT_TRUE(SaveRequested());
    EXPECT_TRUE(home->isNeedRefreshMinePage);
    home->isNeedRefreshMinePage = false;
    store().StartListCheck(10);  // already started: nothing, no save
    EXPECT_FALSE(SaveRequested());
    EXPECT_FALSE(home->isNeedRefreshMinePage);
    EXPECT_EQ(store().PNGDraingList, (Ids{11, 10}));
    EXPECT_EQ(store().PNGBackDrawList, (Ids{10}));
    EXPECT_EQ(store().PNGBackCount, 1);

    // Picture 10 is already in the back count from its start, so finishing only moves it to the
    // other back list and the count stays 1. Picture 11 is not, so its finish raises the count to
    // 2.
    store().StartFinishCheck(*store().GetPNGPacket(10));  // started since the rebuild: moves over
    EXPECT_EQ(store().PNGBackDrawList, Ids{});
    EXPECT_EQ(store().PNGBackFinishList, (Ids{10}));
    EXPECT_EQ(store().PNGBackCount, 1);
    store().StartFinishCheck(*store().GetPNGPacket(11));  // started before: counts one more
    EXPECT_EQ(store().PNGBackFinishList, (Ids{10, 11}));
    EXPECT_EQ(store().PNGBackCount, 2);
    EXPECT_EQ(store().PNGFinishList, (Ids{10, 11}));
    EXPECT_TRUE(store().PNGDraingList.empty());
    EXPECT_TRUE(store().GetPNGPacket(11)->isDrawOver);
    EXPECT_EQ(PlayerData::m_Instance()->havePicIdList, (Ids{10, 11}));
    EXPECT_TRUE(SaveRequested());

    // A complete picture must not return to the drawing list when it is changed again.
    store().StartListCheck(10);  // complete: nothing
    EXPECT_EQ(store().PNGDraingList, Ids{});

    // An import: the photo import lists it, then reports its first change.
    const int imp = 10000005;
    store().PNGImportList.Add(std::make_shared<PNGPacket>(imp, 1));
    // StartImpListCheck does not add to this list, so the id is put there first, as the import
    // itself would do. The second report below changes nothing.
    store().PNGImportDraingList.push_back(imp);
    store().StartImpListCheck(imp);
    store().StartImpListCheck(imp);
    EXPECT_EQ(store().PNGBackImpDrawList, (Ids{imp}));
    EXPECT_EQ(store().PNGBackImpCount, 1);
    EXPECT_FALSE(home->isNeedRefreshImpPage);  // a started import is shown by the Mine flag
    EXPECT_TRUE(home->isNeedRefreshMinePage);
    // The same call serves both sorts of picture: the record decides that the import lists are
    // used.
    store().StartFinishCheck(*store().GetImpPNGPacket(imp));
    EXPECT_EQ(store().PNGImportFinishList, (Ids{imp}));
    EXPECT_TRUE(store().PNGImportDraingList.empty());
    EXPECT_EQ(store().PNGBackImpFinishList, (Ids{imp}));
    EXPECT_EQ(store().PNGBackImpCount, 1);
    EXPECT_EQ(store().SerializeImportFinish(), "5|");
    EXPECT_TRUE(home->isNeedRefreshImpPage);
    // Global outlives the test, so its hold on this home is dropped here.
    Global::m_Instance()->newHome.reset();

    store().ClearBackImpList();
    EXPECT_EQ(store().PNGBackImpCount, 0);
    EXPECT_TRUE(store().PNGBackImpFinishList.empty());
}

TEST_F(PictureStore, InitSetsTheRootFolder) {
    EXPECT_EQ(store().rootPath, (temp_.path() / "internal" / "Pic").string() + "/");
    EXPECT_EQ(PNGPacket::maskPrePath, store().rootPath);
    // rootPath already ends in a slash, so the folder name is appended directly. The "imp" prefix
    // marks an import's folder.
    EXPECT_EQ(PNGPacket::FolderOf(1203, 0).string(), store().rootPath + "1203");
    EXPECT_EQ(PNGPacket::FolderOf(10000002, 1).string(), store().rootPath + "imp10000002");
}

}  // namespace
