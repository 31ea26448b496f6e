#include <gtest/gtest.h>

#include <algorithm>

#include "game/colouring/PNGPacket.h"
#include "game/home/ThreadLoadManager.h"
#include "game/toolkit/UGUICtrl_GridHorazontal.h"
#include "home_fixture.h"

namespace home_test {
namespace {

// A row without an object, for the window's order alone.
class BareRow : public RowItem {
public:
    BareRow() : RowItem(1) {}
};

TEST(RowWindow, VisitsUpwardUnlessTheWindowMovedBack) {
    struct Case {
        int preBegin, low, high;
        std::vector<int> order;
    };
    const Case cases[] = {
        {-1, 0, 3, {0, 1, 2, 3}},  // the first pass
        {2, 2, 4, {2, 3, 4}},      // unmoved
        {1, 3, 5, {3, 4, 5}},      // forwards
        {6, 3, 5, {5, 4, 3}},      // backwards
        {4, 0, -1, {}},            // an empty window
    };
    for (const Case& c : cases) {
        BareRow row;
        row.preBegin = c.preBegin;
        EXPECT_EQ(row.VisitOrder(c.low, c.high), c.order) << c.preBegin << " " << c.low << ".." << c.high;
        EXPECT_EQ(row.preBegin, c.low);
    }
}

class RowTest : public HomeTest {
protected:
    // Puts the row's view band on columns b..e and runs its load window once.
    static void Band(RowItem& row, int b, int e) {
        row.isfull = true;
        row.mSrEasy->preBeginIndex = b;
        row.mSrEasy->preEndIndex = e;
        row.UpdateRes();
    }
    static std::vector<int> Keys(const RowItem& row) {
        std::vector<int> keys;
        for (const auto& [index, cell] : row.loadList)
            keys.push_back(index);
        return keys;
    }
    static std::vector<int> Queued() { return ThreadLoadManager::m_Instance()->LoadQueue; }
    static int IdAt(RowItem& row, int i) { return row.mItemList[static_cast<std::size_t>(i)]->mAimPacket->PNGID; }
};

TEST_F(RowTest, TheWindowReachesFourCellsPastTheBandAndStopsAtTheEnds) {
    BootGame();
    // The longest picture row.
    RowItem* longest = nullptr;
    for (const auto& [kind, row] : Home()->mRowsMap)
        if (kind != RowItem::ModelKindId && (!longest || row->mItemList.size() > longest->mItemList.size()))
            longest = row.get();
    RowItem& row = *longest;
    const int n = static_cast<int>(row.mItemList.size());
    ASSERT_GE(n, 7);
    LoadAll();
    EXPECT_EQ(Keys(row), (std::vector<int>{0, 1, 2, 3, 4, 5})) << "the first six cells at the start";
    auto undecoded = [&](std::vector<int> order) {
        std::vector<int> ids;
        for (int i : order)
            if (!ThreadLoadManager::m_Instance()->CheckIsHaveLoad(IdAt(row, i))) ids.push_back(IdAt(row, i));
        return ids;
    };

    Band(row, 0, 0);  // window 0..4 at the start of the row
    EXPECT_EQ(Keys(row), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_TRUE(Queued().empty());

    Band(row, n - 1, n - 1);  // window n-5..n-1 at its end, asked for upward
    std::vector<int> window;
    for (int i = n - 5; i < n; ++i)
        window.push_back(i);
    EXPECT_EQ(Queued(), undecoded(window));
    for (int k : Keys(row))
        EXPECT_GE(k, n - 5);
    LoadAll();
    EXPECT_EQ(Keys(row), window);

    Band(row, 0, 0);  // back to the start: asked for from the top of the window down
    EXPECT_EQ(Queued(), undecoded({4, 3, 2, 1, 0}));
    EXPECT_FALSE(Queued().empty());
    for (int k : Keys(row))
        EXPECT_LE(k, 4);
}

TEST_F(RowTest, AThumbnailSharedByTwoRowsIsReleasedOnlyByTheLastOne) {
    BootGame();
    LoadAll();
    // A picture among the first cells of both its kind row and the latest row.
    PNGPacket* p = nullptr;
    for (const auto& cell : Row(0).mItemList)
        if (cell->mIndex < 6 && cell->mAimPacket->homeNormalUI && cell->mAimPacket->homeNormalUI->mIndex < 6 &&
            cell->mAimPacket->dailyIndex == 0) {
            p = cell->mAimPacket;
            break;
        }
    ASSERT_TRUE(p);
    EXPECT_EQ(p->useCount, 2);
    RowItem& latest = Row(0);
    RowItem& own = *p->homeNormalUI->mRowItem;
    const int far = static_cast<int>(latest.mItemList.size()) - 1;
    Band(latest, far, far);
    EXPECT_EQ(p->useCount, 1);
    EXPECT_TRUE(p->isHaveLoaded);
    EXPECT_TRUE(p->homeNormalUI->isLoaded);
    Band(own, 100, 100);  // far past its last cell: the window is empty of it
    EXPECT_EQ(p->useCount, 0);
    EXPECT_FALSE(p->isHaveLoaded);
    EXPECT_FALSE(p->gray);
    EXPECT_FALSE(p->homeNormalUI->isLoaded);
}

}  // namespace
}  // namespace home_test
