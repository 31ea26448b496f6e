#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/frame/Global.h"
#include "game/home/ImportRowItem.h"
#include "game/home/RowItem.h"
#include "game/home/unitItem.h"
#include "game/model3d/ThreadLoad3DManager.h"
#include "game/toolkit/UGUICtrl_FreeScrollChild.h"
#include "home_fixture.h"

namespace home_test {
namespace {

struct Size {
    int w, h;
};

struct ResizeCase {
    Size other;
    bool builtThere;  // the Import page is first opened at the other size
};

class ResizeTest : public HomeTest, public ::testing::WithParamInterface<ResizeCase> {
protected:
    static void Resize(Size s) {
        ASSERT_TRUE(eng::Screen::setSize(s.w, s.h));
        Frames(4);
    }
    // Photos started on the phone, so that the Import page holds cells behind its add cell.
    void AddPhotos(int n) {
        for (int i = 1; i <= n; ++i) {
            const int id = Global::m_Instance()->impPicIdBoard + i;
            ASSERT_TRUE(store().InternetImpPNGCreate(id, ingame_test::GridTexture(ingame_test::Bands(8, 2))));
            store().CreateImpPacket(id);
            store().PNGImportDraingList.push_back(id);
        }
    }
    // The add cell, then the picture cells, as screen rectangles.
    static std::vector<eng::Rect> Cells() {
        std::vector<eng::Rect> out;
        ImportRowItem* page = Home()->mRowImpBigPage.get();
        if (!page) return out;
        std::vector<eng::GameObject*> objs{page->addCell.get()};
        for (int i = 1; i < static_cast<int>(page->mItemList.size()); ++i)
            objs.push_back(page->CellAt(i) ? page->CellAt(i)->mMainObj.get() : nullptr);
        for (eng::GameObject* obj : objs) {
            auto* rt = obj ? dynamic_cast<eng::RectTransform*>(obj->transform()) : nullptr;
            if (!rt) {
                ADD_FAILURE() << "a cell without its object";
                continue;
            }
            eng::Vec3 c[4];
            rt->GetWorldCorners(c);
            out.push_back(eng::Rect(c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y));
        }
        return out;
    }
    // Every cell inside the screen's width and sized for it; the first line in the view.
    static void ExpectOnScreen(const std::vector<eng::Rect>& cells, const char* when) {
        const float w = static_cast<float>(eng::Screen::width()), h = static_cast<float>(eng::Screen::height());
        ASSERT_FALSE(cells.empty());
        for (std::size_t i = 0; i < cells.size(); ++i) {
            SCOPED_TRACE(std::string(when) + ", cell " + std::to_string(i));
            EXPECT_GE(cells[i].xMin(), 0.0f);
            EXPECT_LE(cells[i].xMax(), w);
            // Laid out for this width: two columns of 470 of the 1080 reference units across.
            EXPECT_NEAR(cells[i].width, 470.0f * w / 1080.0f, 1.0f);
        }
        // The two columns stand in the middle: as far from the left side as from the right.
        if (cells.size() > 1) {
            EXPECT_NEAR(cells[0].xMin(), w - cells[1].xMax(), 1.0f) << when;
        }
        // The first line (the add cell) stands in the view.
        EXPECT_GE(cells[0].yMin(), 0.0f) << when;
        EXPECT_LE(cells[0].yMax(), h) << when;
    }
};

TEST_P(ResizeTest, TheImportPageKeepsEveryCellOnScreenAcrossResizes) {
    const Size home{540, 960};
    ASSERT_TRUE(eng::Screen::setSize(home.w, home.h));
    BootGame();
    // Nothing here reads pixels: the cameras draw nothing, for quicker frames.
    for (eng::Camera* c : eng::Camera::allCameras()) c->setEnabled(false);
    // Seven lines: the masking hides those below the view.
    AddPhotos(13);
    if (GetParam().builtThere) Resize(GetParam().other);
    TapTab(2);
    Frames(4);
    ASSERT_TRUE(Home()->mRowImpBigPage);
    ASSERT_EQ(Home()->mRowImpBigPage->mItemList.size(), 14u);
    const std::vector<eng::Rect> first = Cells();
    ExpectOnScreen(first, "opened");

    Resize(GetParam().builtThere ? home : GetParam().other);
    ExpectOnScreen(Cells(), "after the first resize");
    Resize(GetParam().builtThere ? GetParam().other : home);
    const std::vector<eng::Rect> back = Cells();
    ExpectOnScreen(back, "back");
    // Back at the size it was opened at, the page stands as it was.
    ASSERT_EQ(back.size(), first.size());
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_NEAR(back[i].x, first[i].x, 0.5f) << "cell " << i;
        EXPECT_NEAR(back[i].y, first[i].y, 0.5f) << "cell " << i;
        EXPECT_NEAR(back[i].width, first[i].width, 0.5f) << "cell " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, ResizeTest,
                         ::testing::Values(ResizeCase{{800, 800}, false}, ResizeCase{{1200, 900}, false},
                                           ResizeCase{{800, 800}, true}, ResizeCase{{1200, 900}, true}));

eng::Rect ScreenRect(eng::GameObject* obj) {
    auto* rt = obj ? dynamic_cast<eng::RectTransform*>(obj->transform()) : nullptr;
    if (!rt) return {};
    eng::Vec3 c[4];
    rt->GetWorldCorners(c);
    return eng::Rect(c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y);
}

// The cells of the row that stand in its view on the screen, but for pictures still to come and days still
// locked, which show their own looks.
std::vector<std::pair<int, unitItem*>> CellsOnScreen(const RowItem& row, float w, float h) {
    // The row's view clips what lies beyond it.
    if (eng::GameObject* view = row.mSr ? row.mSr->gameObject() : nullptr) w = std::min(w, ScreenRect(view).xMax());
    std::vector<std::pair<int, unitItem*>> out;
    for (std::size_t i = 0; i < row.mItemList.size(); ++i) {
        unitItem* cell = row.mItemList[i].get();
        const eng::Rect at = ScreenRect(cell->mMainObj.get());
        if (at.xMax() <= 0.0f) continue;
        if (at.xMin() >= w) break;
        if (at.yMin() < 0.0f || at.yMax() > h) break;  // the rows below the screen load as they come in
        if (cell->mAimPacket && !cell->mAimPacket->isFinish) continue;
        if (cell->mLockIcon && cell->mLockIcon->activeSelf()) continue;
        out.emplace_back(static_cast<int>(i), cell);
    }
    return out;
}

bool Shown(const unitItem* cell) {
    return cell->mMainObj->activeSelf() && cell->isLoaded;
}

// Waits (the loaders work on their own threads) until every cell on the screen is shown with its thumbnail,
// then checks each; gives how many there are.
int ExpectCellsOnScreenShown(const RowItem& row, float w, float h) {
    page_driver::Until(
        [&] {
            for (const auto& [i, cell] : CellsOnScreen(row, w, h))
                if (!Shown(cell)) return false;
            return true;
        },
        20.0f);
    const auto cells = CellsOnScreen(row, w, h);
    for (const auto& [i, cell] : cells) {
        EXPECT_TRUE(cell->mMainObj->activeSelf()) << "cell " << i << " is on the screen";
        EXPECT_TRUE(cell->isLoaded) << "cell " << i << " is on the screen";
    }
    return static_cast<int>(cells.size());
}

// Frames until the model loader has no job waiting and no thumbnail left to draw.
void LoadModelsToo() {
    page_driver::Until(
        [] {
            ThreadLoad3DManager* models = ThreadLoad3DManager::m_Instance();
            return models->GetCurLoadQueueCount() == 0 && models->needRenderModel.empty();
        },
        20.0f);
    page_driver::Frames(30);
}

class WideRowsTest : public HomeTest, public ::testing::WithParamInterface<Size> {};

// On a screen wider than a phone's the rows start at its left edge, their "more" labels stay on it,
// and every cell the screen shows gets its thumbnail without a drag.
TEST_P(WideRowsTest, TheRowsFillTheWidthAndEveryCellInViewGetsItsThumbnail) {
    const Size size = GetParam();
    ASSERT_TRUE(eng::Screen::setSize(size.w, size.h));
    BootGame();
    for (eng::Camera* c : eng::Camera::allCameras()) c->setEnabled(false);
    LoadAll();
    LoadModelsToo();
    Frames(2);
    const float w = static_cast<float>(size.w), h = static_cast<float>(size.h);
    int rowsShown = 0;
    for (const auto& [kind, row] : Home()->mRowsMap) {
        SCOPED_TRACE("row of kind " + std::to_string(kind));
        const eng::Rect rowRect = ScreenRect(row->mainObj.get());
        EXPECT_NEAR(rowRect.xMin(), 0.0f, 1.0f);
        ASSERT_TRUE(row->mMore);
        const eng::Rect more = ScreenRect(row->mMore->gameObject());
        EXPECT_LE(more.xMax(), w);
        EXPECT_GT(more.xMin(), w * 0.6f) << "the label stands at the right edge";
        if (ExpectCellsOnScreenShown(*row, w, h) > 0) ++rowsShown;
    }
    EXPECT_GE(rowsShown, 2);
}

// A row scrolled to its end on a phone's screen, then widened: the new range shows the cells before the
// ones it showed, and those come into view with their thumbnails.
TEST_F(HomeTest, ARowScrolledToItsEndShowsTheCellsAWiderScreenBringsIn) {
    ASSERT_TRUE(eng::Screen::setSize(540, 960));
    BootGame();
    for (eng::Camera* c : eng::Camera::allCameras()) c->setEnabled(false);
    LoadAll();
    RowItem& row = Row(RowItem::ModelKindId);
    ASSERT_TRUE(row.isfull);
    // As a drag to the end: the home updates the row while it moves, then lets it rest.
    Home()->AddCheckRow(RowItem::ModelKindId);
    row.isTriggerEnd = false;
    row.mSr->setHorizontalNormalizedPosition(1.0f);
    Frames(4);
    row.isTriggerEnd = true;
    Frames(2);
    LoadModelsToo();
    Frames(2);
    ASSERT_GT(ExpectCellsOnScreenShown(row, 540.0f, 960.0f), 2);

    // Wider, the row glides back inside its new range over a few frames.
    ASSERT_TRUE(eng::Screen::setSize(1200, 900));
    Seconds(0.5f);
    LoadModelsToo();
    Frames(2);
    EXPECT_GT(ExpectCellsOnScreenShown(row, 1200.0f, 900.0f), 6);
}

INSTANTIATE_TEST_SUITE_P(Sizes, WideRowsTest,
                         ::testing::Values(Size{540, 960}, Size{800, 800}, Size{1200, 900}, Size{1920, 1080}));

// The tab bar built at one size and shown at every other: each tab, the highlight and the delete hint
// stand inside the screen, the highlight on the tab it selected.
class TabBarTest : public HomeTest, public ::testing::WithParamInterface<Size> {};

TEST_P(TabBarTest, TheTabsTheHighlightAndTheHintStayInsideTheScreenAtEverySize) {
    ASSERT_TRUE(eng::Screen::setSize(GetParam().w, GetParam().h));
    BootGame();
    for (eng::Camera* c : eng::Camera::allCameras()) c->setEnabled(false);
    static const char* const kTabs[] = {"allClick", "mineClick", "import"};
    const auto check = [&](Size s, int tab) {
        SCOPED_TRACE("tab " + std::to_string(tab) + " at " + std::to_string(s.w) + " x " + std::to_string(s.h));
        const float w = static_cast<float>(s.w);
        const eng::Rect light = ScreenRect(HomeAt("bottomboard/select"));
        EXPECT_GE(light.xMin(), 0.0f);
        EXPECT_LE(light.xMax(), w);
        for (const char* name : kTabs) {
            const eng::Rect icon = ScreenRect(HomeAt(std::string("bottomboard/grid/") + name + "/icon"));
            EXPECT_GE(icon.xMin(), 0.0f) << name;
            EXPECT_LE(icon.xMax(), w) << name;
        }
        // The delete hint above the bar, shown on the Mine and Import tabs.
        const eng::Rect hint = ScreenRect(HomeAt("bottomboard/tips"));
        EXPECT_GE(hint.xMin(), 0.0f) << "the hint";
        EXPECT_LE(hint.xMax(), w) << "the hint";
        const eng::Rect selected = ScreenRect(HomeAt(std::string("bottomboard/grid/") + kTabs[tab]));
        EXPECT_NEAR(light.center().x, selected.center().x, 0.5f);
        // Over the icon and clear of the label as the tabs shrink: the template stands the highlight 18
        // units above the tab's middle and the label 58 below, on a tab 200 high.
        const eng::Rect label = ScreenRect(HomeAt(std::string("bottomboard/grid/") + kTabs[tab] + "/text"));
        EXPECT_NEAR((light.center().y - label.center().y) / selected.height, 76.0f / 200.0f, 0.01f);
    };
    for (Size s : {Size{480, 1000}, Size{540, 960}, Size{800, 800}, Size{1200, 900}, Size{432, 960}}) {
        ASSERT_TRUE(eng::Screen::setSize(s.w, s.h));
        Frames(4);
        check(s, Home()->CurSelectIndex);
        // Each tab in turn, the highlight sliding to it, and back to All.
        for (int tab : {2, 1, 0}) {
            TapTab(tab);
            ASSERT_EQ(Home()->CurSelectIndex, tab);
            check(s, tab);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TabBarTest, ::testing::Values(Size{540, 960}, Size{480, 1000}));

}  // namespace
}  // namespace home_test
