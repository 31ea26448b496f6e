// The advert notice page and the event that opens it before the first interstitial of a run, on the
// whole game booted from the main scene.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/input/input.h"
#include "engine/platform/native_device.h"
#include "engine/ui/rect_transform.h"
#include "game/common/page_driver.h"
#include "game/frame/ABUIManagerDepend.h"
#include "game/frame/Global.h"
#include "game/frame/game_fixture.h"
#include "game/services/NormalEvent_BigAd.h"
#include "game/services/SDKManager.h"
#include "game/services/UGUI_AdBreak.h"
#include "game/services/UGUI_Ads.h"
#include "game/toolkit/Extension.h"

namespace {

// The game on a small 9:16 screen, so that frames stay cheap.
class AdvertPagesTest : public GameFixture {
protected:
    void SetUp() override {
        eng::DataFolders::setRoot(data.path());
        eng::NativeDevice::resetShared();
        page_driver::BootSmallScreen();
        boot();
        ASSERT_TRUE(untilHome());
        // Let the interstitial load, and let the facade show one (the player has left a picture).
        eng::NativeDevice::shared().update(5.0f);
        Single<SDKManager>::m_Instance()->isShowBigAd = true;
        eng::NativeDevice::shared().clearCallLog();
    }
    static ABUIManagerDepend* ui() { return Single<ABUIManagerDepend>::m_Instance(); }
    // A tap on a page's object, at its centre or at a fraction of its rectangle.
    void tap(const std::string& page, const std::string& path, eng::Vec2 at01 = {0.5f, 0.5f}) {
        auto p = ui()->Find(page);
        ASSERT_TRUE(p && p->resource);
        eng::Transform* t = Extension::ExtFindChild(p->resource.get(), path);
        ASSERT_TRUE(t) << path;
        auto* rt = dynamic_cast<eng::RectTransform*>(t);
        eng::Vec3 c[4];
        rt->GetWorldCorners(c);
        const eng::Vec2 at{c[0].x + (c[2].x - c[0].x) * at01.x, c[0].y + (c[2].y - c[0].y) * at01.y};
        eng::Input::touchDown(0, at);
        frames(1);
        eng::Input::touchUp(0, at);
        frames(1);
    }
    template <class Pred>
    bool until(Pred pred, int limit = 300) {
        for (int i = 0; i < limit && !pred(); ++i) frames(1);
        return pred();
    }
    static size_t Shows() { return eng::NativeDevice::shared().callCount("shIG"); }
};

TEST_F(AdvertPagesTest, TheFirstInterstitialOfARunComesAfterTheNoticeIsClosed) {
    Global* g = Single<Global>::m_Instance();
    g->isFirstPlayBigAdFlag = false;
    g->FirstCheckBigAd();
    ASSERT_TRUE(until([] { return ui()->CheckIsActive("UGUI_Ads"); }));
    auto page = ui()->GetUI<UGUI_Ads>("UGUI_Ads");
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->normal);
    EXPECT_EQ(page->adsComeFrom, 1);
    EXPECT_EQ(Shows(), 0u) << "nothing shows while the notice is up";
    std::weak_ptr<NormalEvent_FirstPlayBigAd> event = page->normal;

    ASSERT_TRUE(until([&] { return page->state == UIBase::UIState::None; }));
    tap("UGUI_Ads", "board/ok");
    ASSERT_TRUE(until([] { return !ui()->CheckIsActive("UGUI_Ads"); }));
    frames(2);
    EXPECT_EQ(Shows(), 1u);
    EXPECT_TRUE(event.expired() || event.lock()->isfinished);

    // Once per run.
    g->FirstCheckBigAd();
    frames(30);
    EXPECT_FALSE(ui()->CheckIsActive("UGUI_Ads"));
}

TEST_F(AdvertPagesTest, TheNoticeNeverOpensWhenAnEntryAlreadyShowedOne) {
    Global* g = Single<Global>::m_Instance();
    g->isFirstPlayBigAdFlag = true;
    NormalEvent_FirstPlayBigAd event;
    EXPECT_TRUE(event.Run(1.0f / 60.0f)) << "ends at its first tick";
    g->FirstCheckBigAd();
    frames(60);
    EXPECT_FALSE(ui()->CheckIsActive("UGUI_Ads"));
}

TEST_F(AdvertPagesTest, TheNoticeOpenedWithoutItsEventOnlyCloses) {
    auto page = ui()->OpenUI<UGUI_Ads>("UGUI_Ads", false, nullptr, 1.0f, true);
    ASSERT_TRUE(page);
    ASSERT_TRUE(until([&] { return page->state == UIBase::UIState::None; }));
    tap("UGUI_Ads", "mask", {0.5f, 0.95f});  // above the card
    ASSERT_TRUE(until([] { return !ui()->CheckIsActive("UGUI_Ads"); }));
    frames(2);
    EXPECT_EQ(Shows(), 0u);
}

TEST_F(AdvertPagesTest, AShownInterstitialClosesTheAdBreakPage) {
    ASSERT_TRUE(ui()->OpenUI<UGUI_AdBreak>("UGUI_AdBreak", false, nullptr, 1.0f, true));
    ASSERT_TRUE(until([] { return ui()->CheckIsActive("UGUI_AdBreak"); }));
    Single<SDKManager>::m_Instance()->ShowBigAdWithPlaceMent("interstitial_enterGame");
    // The device reports the interstitial shown after its delay; the page then closes.
    EXPECT_TRUE(until([] { return !ui()->CheckIsActive("UGUI_AdBreak"); }, 600));
}

}  // namespace
