/*
 * Checks the page manager's life cycle by opening, closing, preloading and releasing pages by name
 * and stepping the manager tick by tick. An ordinary opening leaves a page locked in Enter, the
 * next tick moves it to Run, and a page without its own Run then drops to None and is no longer
 * ticked. A closing goes through Exit to DontDestroy or Destroy before its callbacks run, and the
 * page is then hidden or dropped along with its bundle. Tests keep their own shared pointer to a
 * page, so they can still inspect it after the manager has let it go.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pages_fixture.h"
#include "support/log_capture.h"

namespace {

using pages_test::OtherPage;
using pages_test::PagesTest;
using pages_test::ProbePage;
using pages_test::RunningPage;
using State = UIBase::UIState;

TEST_F(PagesTest, OpeningMakesThePageUnderCanvasUiAndCompletesWhenTheEnterEnds) {
    std::vector<std::string> order;
    auto page = OpenProbe([&] { order.push_back("opener"); });
    ASSERT_TRUE(page);
    // Setting the hook after OpenUI is early enough, because an entry that is not jumped ends on a
    // later tick.
    page->EnterFinishCb = [&] { order.push_back("own"); };
    ASSERT_TRUE(page->resource);
    EXPECT_EQ(page->resource->parent(), eng::GameObject::Find("Canvas/UI"));
    EXPECT_EQ(page->resource->name(), "UGUI_Probe");
    // The page's own name is the opened name without its "UGUI_" prefix.
    EXPECT_EQ(page->name, "Probe");
    EXPECT_FLOAT_EQ(page->animationSpeed, 1.0f);
    auto* rt = dynamic_cast<eng::RectTransform*>(page->resource->transform());
    ASSERT_NE(rt, nullptr);
    // On stretched anchors the template's sizeDelta of 10 keeps offsetMax 10 above offsetMin on
    // both axes, so two zero offsets mean the page was refitted to its parent.
    EXPECT_EQ(rt->offsetMin(), eng::Vec2::zero());
    EXPECT_EQ(rt->offsetMax(), eng::Vec2::zero());
    EXPECT_EQ(page->inits, 1);
    EXPECT_EQ(page->enters, 1);
    EXPECT_EQ(page->state, State::Enter);
    EXPECT_TRUE(page->CheckIsLock());
    EXPECT_TRUE(ui_->CheckIsActive("UGUI_Probe"));
    // ResourceList maps an open page to its full bundle key, which is "multi/" plus the lower-case
    // name from the table.
    EXPECT_EQ(ui_->ResourceList.at("UGUI_Probe"), "multi/ugui_probe");

    Tick();  // no animator: the enter ends on the first tick
    EXPECT_EQ(page->state, State::Run);
    EXPECT_FALSE(page->CheckIsLock());
    EXPECT_EQ(order, (std::vector<std::string>{"own", "opener"}));
    Tick();
    EXPECT_EQ(page->state, State::None) << "a page without its own Run leaves the tick";
    Tick(3);
    EXPECT_EQ(order.size(), 2u) << "an opening completes once";
}

// One way of closing a page and the timing expected of it.
struct CloseCase {
    const char* name;
    bool jumpAnimation;
    // Counted from the CloseUI call, including the tick on which the callbacks run.
    int ticksToComplete;
    // Whether the lock taken by CloseUI is still held once the page is hidden.
    bool lockedWhileHidden;
};

class PagesClose : public PagesTest, public ::testing::WithParamInterface<CloseCase> {};

// Runs once for each CloseCase. The closing hides and does not destroy, so the page object, its
// C++ instance and its bundle must all survive to be reused.
TEST_P(PagesClose, HidingCompletesOnTheRightTickAndKeepsThePageAndItsBundle) {
    const CloseCase& c = GetParam();
    auto page = OpenProbe();
    // The first tick ends the enter and the second takes the page to None, so the closing starts
    // from a settled page.
    Tick(2);
    std::vector<std::string> order;
    page->ExitFinishCb = [&] { order.push_back("own"); };
    ui_->CloseUI(
        "UGUI_Probe", c.jumpAnimation, false, [&] { order.push_back("closer"); }, 1.0f);
    EXPECT_EQ(page->state, State::Exit);
    EXPECT_TRUE(page->CheckIsLock());
    EXPECT_EQ(page->exits, 1);
    // Covers the ticks before the last one: with ticksToComplete at 3 it checks ticks 1 and 2, and
    // the Tick after the loop is the third.
    for (int i = 1; i < c.ticksToComplete; ++i) {
        Tick();
        EXPECT_TRUE(order.empty()) << "tick " << i;
        EXPECT_TRUE(ui_->CheckIsActive("UGUI_Probe"));
    }
    Tick();
    // The page's own exit hook runs before the callback handed to CloseUI.
    EXPECT_EQ(order, (std::vector<std::string>{"own", "closer"}));
    EXPECT_FALSE(ui_->CheckIsActive("UGUI_Probe"));
    EXPECT_EQ(page->state, State::DontDestroy);
    EXPECT_EQ(page->CheckIsLock(), c.lockedWhileHidden);
    EXPECT_EQ(ui_->GetUI<ProbePage>("UGUI_Probe"), page) << "hidden pages are found";
    EXPECT_TRUE(BundleLoaded("multi/ugui_probe"));
    Tick(3);
    EXPECT_EQ(order.size(), 2u) << "a closing completes once";

    // Reopening runs OnEnter again, not Init, on the same object.
    eng::GameObject* object = page->resource.get();
    EXPECT_EQ(OpenProbe(), page);
    EXPECT_EQ(page->resource.get(), object);
    EXPECT_EQ(page->inits, 1);
    EXPECT_EQ(page->enters, 2);
    EXPECT_TRUE(ui_->CheckIsActive("UGUI_Probe"));
}

// Without an animator the exit animation ends on the first tick, so the closing completes two ticks
// after that; a closing that skips the animation completes two ticks after CloseUI and stays locked.
INSTANTIATE_TEST_SUITE_P(Cases, PagesClose,
                         ::testing::Values(CloseCase{"SkippingTheExit", true, 2, true},
                                           CloseCase{"ExitWithoutAnimator", false, 3, false}),
                         [](const ::testing::TestParamInfo<CloseCase>& info) { return std::string(info.param.name); });

// The destroy flag is the third argument of CloseUI. The page stays registered until the closing
// completes, and an opening in that gap neither cancels the closing nor enters the page again.
TEST_F(PagesTest, DestroyingDropsThePageAndItsBundleAndTheNextOpeningMakesItAnew) {
    auto page = OpenProbe();
    Tick(2);
    int closed = 0;
    ui_->CloseUI(
        "UGUI_Probe", true, true, [&] { ++closed; }, 1.0f);
    Tick();
    EXPECT_EQ(page->state, State::Destroy);
    EXPECT_EQ(OpenProbe(), page) << "while the closing has not completed the closing page comes back unchanged";
    EXPECT_EQ(page->enters, 1);
    Tick();
    EXPECT_EQ(closed, 1);
    // The test's pointer keeps the page instance alive, so its cleared resource can be read after
    // the manager has dropped it.
    EXPECT_FALSE(page->resource) << "the page object is gone at once";
    EXPECT_FALSE(ui_->GetUI<ProbePage>("UGUI_Probe"));
    EXPECT_FALSE(ui_->CheckIsActive("UGUI_Probe"));
    EXPECT_FALSE(BundleLoaded("multi/ugui_probe"));
    EXPECT_EQ(ui_->ResourceList.count("UGUI_Probe"), 0u);

    auto fresh = OpenProbe();
    ASSERT_TRUE(fresh);
    // The old page is still held here, so its address cannot be reused and the comparison really
    // tells two instances apart.
    EXPECT_NE(fresh, page);
    EXPECT_EQ(fresh->inits, 1);
    EXPECT_TRUE(BundleLoaded("multi/ugui_probe"));
    // A count of 1 shows that the destroyed page gave its reference back and the new one took a
    // single reference.
    EXPECT_EQ(ab->mABDictionary.at("multi/ugui_probe")->refCount, 1);
}

// The first closing plays the exit and hides. The later calls ask to skip the exit and destroy,
// once during Exit and once in DontDestroy, and neither may change the flags or the callback of
// the closing under way.
TEST_F(PagesTest, ASecondCloseWhileClosingKeepsTheFirstClosersCallback) {
    auto page = OpenProbe();
    Tick(2);
    std::vector<std::string> calls;
    ui_->CloseUI(
        "UGUI_Probe", false, false, [&] { calls.push_back("first"); }, 1.0f);
    ui_->CloseUI(
        "UGUI_Probe", true, true, [&] { calls.push_back("in exit"); }, 1.0f);
    EXPECT_FALSE(page->isNeedDestroy);
    // The exit ends on the first of these ticks, and the closing still needs one more tick after
    // them, three in all.
    Tick(2);
    EXPECT_EQ(page->state, State::DontDestroy);
    ui_->CloseUI(
        "UGUI_Probe", true, true, [&] { calls.push_back("waiting to hide"); }, 1.0f);
    Tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(page->resource) << "the first closing hides, it does not destroy";
    Tick(3);
    EXPECT_EQ(calls.size(), 1u);
}

// A second opening returns the same page, does not run OnEnter again and drops its callback.
TEST_F(PagesTest, OpeningAnOpenPageChangesNothing) {
    int first = 0, second = 0;
    auto page = OpenProbe([&] { ++first; });
    EXPECT_EQ(OpenProbe([&] { ++second; }), page);
    EXPECT_EQ(page->enters, 1);
    Tick(3);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0) << "the second opener's callback is not kept";

    // A page of another class is not returned as that class, and GetUI checks the class too.
    EXPECT_FALSE((ui_->OpenUI<OtherPage>("UGUI_Probe", false, nullptr, 1.0f, true)));
    EXPECT_FALSE(ui_->GetUI<OtherPage>("UGUI_Probe"));
    EXPECT_TRUE(ui_->GetUI<UIBase>("UGUI_Probe"));
}

// The second argument of OpenUI skips the entry animation: virtualEnter runs in place of OnEnter,
// and the page is unlocked and in Run with its callback already called when OpenUI returns.
TEST_F(PagesTest, JumpEntryCompletesBeforeOpenReturns) {
    std::vector<std::string> order;
    auto page = ui_->OpenUI<ProbePage>(
        "UGUI_Probe", true, [&] { order.push_back("opener"); }, 1.0f, true);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->enters, 0);
    EXPECT_EQ(page->virtualEnters, 1);
    EXPECT_EQ(page->state, State::Run);
    EXPECT_FALSE(page->CheckIsLock());
    EXPECT_TRUE(page->isNeedJumpEnterAniamtion);
    EXPECT_EQ(order, (std::vector<std::string>{"opener"}));

    // EnterFinishCb is the page's own hook; set by Init it runs first on a later jump entry.
    ui_->CloseUI("UGUI_Probe", true, false, nullptr, 1.0f);
    // A closing that skips the exit needs two ticks, after which the page is hidden and can be
    // opened again.
    Tick(2);
    page->EnterFinishCb = [&] { order.push_back("own"); };
    ui_->OpenUI<ProbePage>(
        "UGUI_Probe", true, [&] { order.push_back("again"); }, 1.0f, true);
    EXPECT_EQ(order, (std::vector<std::string>{"opener", "own", "again"}));
}

// The manager must tolerate changes to its page lists while it walks them, because closing and
// opening callbacks run inside Update.
TEST_F(PagesTest, CallbacksMayReenterTheManagerDuringItsSweep) {
    auto probe = OpenProbe();
    auto other = ui_->OpenUI<OtherPage>("UGUI_Other", false, nullptr, 1.0f, true);
    auto running = ui_->OpenUI<RunningPage>("UGUI_Running", false, nullptr, 1.0f, true);
    // Settles the three pages; running stays in Run while the other two leave the tick.
    Tick(2);

    // A closer that releases another page, reopens its own and opens a new one, all inside the sweep.
    int reopened = 0;
    ui_->CloseUI(
        "UGUI_Probe", true, false,
        [&] {
            ui_->RealeaseUI("UGUI_Other");
            OpenProbe([&] { ++reopened; });
            ui_->CloseUI("UGUI_Running", true, true, nullptr, 1.0f);
        },
        1.0f);
    // The closer runs on the second tick, so its effects are all visible after this line.
    Tick(2);
    EXPECT_FALSE(ui_->GetUI<OtherPage>("UGUI_Other"));
    EXPECT_FALSE(other->resource);
    EXPECT_FALSE(BundleLoaded("multi/ugui_other"));
    EXPECT_TRUE(ui_->CheckIsActive("UGUI_Probe"));
    EXPECT_EQ(probe->enters, 2);
    // Closings are completed before pages are ticked within one Update, so the reopened probe gets
    // its entry tick in that same Update.
    EXPECT_EQ(reopened, 1) << "reopened before the tick step, it entered in the same tick";
    // Running was closed inside the previous Update, whose tick step counted as the first of its
    // two ticks, so one more completes it.
    Tick();
    EXPECT_FALSE(ui_->GetUI<RunningPage>("UGUI_Running"));
    EXPECT_FALSE(running->resource);
    EXPECT_FALSE(BundleLoaded("multi/ugui_running"));

    // A destroying closer that releases its own page first: the sweep must not release it twice.
    ui_->CloseUI(
        "UGUI_Probe", true, true, [&] { ui_->RealeaseUI("UGUI_Probe"); }, 1.0f);
    Tick(2);
    EXPECT_FALSE(ui_->GetUI<ProbePage>("UGUI_Probe"));
    // No bundle is left, so every page opened so far has returned its reference exactly once.
    EXPECT_EQ(ab->AssetBundleNum(), 0);

    // An opener's callback that releases its own page inside the tick.
    auto self = OpenProbe([&] { ui_->RealeaseUI("UGUI_Probe"); });
    Tick(2);
    EXPECT_FALSE(self->resource);
    EXPECT_FALSE(ui_->GetUI<ProbePage>("UGUI_Probe"));
    EXPECT_EQ(ab->AssetBundleNum(), 0);
}

// A page that is added or replaced while the tick is walking the pages must wait for the next
// Update, even when it takes over a name that was already due in this one.
TEST_F(PagesTest, PagesMadeDuringTheTickAreFirstTickedNextFrame) {
    std::shared_ptr<RunningPage> remade;
    std::shared_ptr<OtherPage> fresh;
    // Probe comes first in the tick; when its enter ends its opener makes Running anew and opens Other.
    OpenProbe([&] {
        ui_->RealeaseUI("UGUI_Running");
        remade = ui_->OpenUI<RunningPage>("UGUI_Running", false, nullptr, 1.0f, true);
        fresh = ui_->OpenUI<OtherPage>("UGUI_Other", false, nullptr, 1.0f, true);
    });
    auto running = ui_->OpenUI<RunningPage>("UGUI_Running", false, nullptr, 1.0f, true);
    Tick();
    ASSERT_TRUE(remade);
    ASSERT_TRUE(fresh);
    EXPECT_NE(remade, running);
    // The manager no longer holds this page; only the test's pointer does, and its state shows
    // that the walk skipped it.
    EXPECT_EQ(running->state, State::Enter) << "released before its turn, it is not ticked";
    EXPECT_EQ(remade->state, State::Enter);
    EXPECT_EQ(fresh->state, State::Enter);
    Tick();
    // The second Update is the first to tick both new pages, and it ends their enter.
    EXPECT_EQ(remade->state, State::Run);
    EXPECT_EQ(fresh->state, State::Run);
}

// Order under Canvas/UI decides what is on top here: the last child is the highest. The loading
// page must be last after each opening, not just after it is created.
TEST_F(PagesTest, TheLoadingPageIsRaisedOverPagesOpenedBeforeIt) {
    OpenProbe();
    auto loading = ui_->OpenUI<ProbePage>("UGUI_Loading", false, nullptr, 1.0f, true);
    ASSERT_TRUE(loading);
    eng::GameObject* canvasUI = eng::GameObject::Find("Canvas/UI");
    EXPECT_EQ(canvasUI->child(canvasUI->childCount() - 1), loading->resource.get());

    ui_->CloseUI("UGUI_Loading", true, false, nullptr, 1.0f);
    // Hiding keeps the loading page's object among the children, so the next page opened goes
    // above it and the reopening has something to undo.
    Tick(2);
    auto other = ui_->OpenUI<OtherPage>("UGUI_Other", false, nullptr, 1.0f, true);
    EXPECT_EQ(canvasUI->child(canvasUI->childCount() - 1), other->resource.get());
    ui_->OpenUI<ProbePage>("UGUI_Loading", false, nullptr, 1.0f, true);
    EXPECT_EQ(canvasUI->child(canvasUI->childCount() - 1), loading->resource.get()) << "raised again on reopening";

    ui_->PushDown("UGUI_Loading");
    // PushDown makes the page the first child and PushUp makes it the last; neither opens or
    // closes it.
    EXPECT_EQ(canvasUI->child(0), loading->resource.get());
    ui_->PushUp("UGUI_Loading");
    EXPECT_EQ(canvasUI->child(canvasUI->childCount() - 1), loading->resource.get());
}

// DeleteUI waits for the next tick while RealeaseUI acts at once; both drop the page and its
// bundle without calling the exit hook.
TEST_F(PagesTest, DeleteAndReleaseDestroyOnceWithoutCallbacks) {
    auto page = OpenProbe();
    int closed = 0;
    page->ExitFinishCb = [&] { ++closed; };
    ui_->DeleteUI("UGUI_Probe");
    // Queuing a page twice, or a name that was never opened, must not release anything twice.
    ui_->DeleteUI("UGUI_Probe");
    ui_->DeleteUI("UGUI_Nothing");
    EXPECT_TRUE(page->resource) << "queued until the next tick";
    Tick();
    EXPECT_FALSE(page->resource);
    EXPECT_FALSE(ui_->GetUI<ProbePage>("UGUI_Probe"));
    EXPECT_EQ(ab->AssetBundleNum(), 0);
    EXPECT_EQ(closed, 0);

    page = OpenProbe();
    ui_->RealeaseUI("UGUI_Probe");
    EXPECT_FALSE(page->resource) << "released at once";
    EXPECT_EQ(ab->AssetBundleNum(), 0);
    // Calls on a name that has just been released must do nothing, and the tick after them must
    // find no leftover work.
    ui_->RealeaseUI("UGUI_Probe");
    ui_->CloseUI("UGUI_Probe", true, true, nullptr, 1.0f);
    ui_->LockUI("UGUI_Probe");
    Tick();
}

// A closing is driven by ticks and a hidden page gets none, so CloseUI moves it to Exit but the
// callback stays uncalled. Opening the page takes it out of Exit and back into the normal entry.
TEST_F(PagesTest, ClosingAHiddenPageDoesNotCompleteUntilItIsOpenedAgain) {
    auto page = OpenProbe();
    Tick(2);
    ui_->CloseUI("UGUI_Probe", true, false, nullptr, 1.0f);
    Tick(2);
    int late = 0;
    ui_->CloseUI(
        "UGUI_Probe", true, false, [&] { ++late; }, 1.0f);
    EXPECT_EQ(page->state, State::Exit);
    Tick(3);
    EXPECT_EQ(late, 0) << "hidden pages are not ticked";
    OpenProbe();
    EXPECT_EQ(page->state, State::Enter);
    Tick();
    EXPECT_EQ(page->state, State::Run);
}

// The countdown of AutoUnlock advances only in the page's own tick, so it needs a page that stays
// in Run.
TEST_F(PagesTest, AutomaticUnlockFiresOnlyWhileThePageIsTicked) {
    auto running = ui_->OpenUI<RunningPage>("UGUI_Running", false, nullptr, 1.0f, true);
    Tick();
    int fired = 0;
    running->autoUnlockCallBack = [&] { ++fired; };
    running->Lock();
    running->AutoUnlock(3.0f);
    running->UnLock();  // leaves the automatic unlock armed
    running->Lock();
    // Five ticks of 0.5 s reach 2.5 s, short of the 3 s set above; the sixth reaches 3.0 and
    // unlocks. The steps are exact in binary, so no rounding shifts the tick.
    for (int i = 1; i <= 5; ++i) {
        Tick(1, 0.5f);
        EXPECT_TRUE(running->CheckIsLock()) << "tick " << i;
    }
    Tick(1, 0.5f);
    EXPECT_FALSE(running->CheckIsLock());
    EXPECT_EQ(fired, 1);
    Tick(4, 0.5f);
    // The countdown fires once and disarms, and the count of 1 also shows that the earlier manual
    // UnLock did not call the callback.
    EXPECT_EQ(fired, 1);
    EXPECT_GT(running->runs, 0);

    // A page without its own Run is no longer ticked, so its automatic unlock waits.
    auto probe = OpenProbe();
    Tick(2);
    ASSERT_EQ(probe->state, State::None);
    probe->Lock();
    probe->AutoUnlock(0.1f);
    // These ticks add up to 2.5 s, far more than the 0.1 s asked for, yet the page stays locked.
    Tick(5, 0.5f);
    EXPECT_TRUE(probe->CheckIsLock());
}

// virtualOpenUI shows an existing hidden page through virtualEnter and keeps it locked and out of
// the tick. Its Run count must stand still until OpenUI opens it properly.
TEST_F(PagesTest, VirtualPagesAreShownLockedAndNotTicked) {
    auto running = ui_->OpenUI<RunningPage>("UGUI_Running", false, nullptr, 1.0f, true);
    Tick(2);
    ui_->CloseUI("UGUI_Running", true, false, nullptr, 1.0f);
    Tick(2);
    int runs = running->runs;
    ui_->virtualOpenUI("UGUI_Running");
    EXPECT_TRUE(ui_->CheckIsActive("UGUI_Running"));
    EXPECT_TRUE(running->CheckIsLock());
    EXPECT_EQ(running->virtualEnters, 1);
    Tick(3);
    EXPECT_EQ(running->runs, runs);

    ui_->OpenUI<RunningPage>("UGUI_Running", false, nullptr, 1.0f, true);
    EXPECT_TRUE(ui_->VirtualUI.empty()) << "a proper opening takes it out of the virtual list";
    // One tick ends the enter, so a second is needed before Run can count.
    Tick(2);
    EXPECT_GT(running->runs, runs);

    ui_->virtualOpenUI("UGUI_Running");
    // Unlike CloseUI, this hides and unlocks the page at once, with no tick in between.
    ui_->virtualCloseUI("UGUI_Running");
    EXPECT_FALSE(ui_->CheckIsActive("UGUI_Running"));
    EXPECT_FALSE(running->CheckIsLock());
    ui_->virtualOpenUI("UGUI_Nothing");
}

// PreLoad creates the page and runs Init but does not show or enter it. Repeating it must not take
// a second bundle reference, and a later opening reuses the instance without another Init.
TEST_F(PagesTest, PreloadMakesThePageHiddenOnce) {
    ui_->PreLoad<ProbePage>("UGUI_Probe", true);
    auto page = ui_->GetUI<ProbePage>("UGUI_Probe");
    ASSERT_TRUE(page);
    EXPECT_EQ(page->inits, 1);
    EXPECT_FALSE(ui_->CheckIsActive("UGUI_Probe"));
    EXPECT_EQ(page->state, State::None);
    ui_->PreLoad<ProbePage>("UGUI_Probe", true);
    EXPECT_EQ(ab->mABDictionary.at("multi/ugui_probe")->refCount, 1);
    EXPECT_EQ(OpenProbe(), page);
    EXPECT_EQ(page->inits, 1);
    EXPECT_EQ(page->enters, 1);
}

// The first name has no row in the table; the second has a bundle without its template. The second
// case must also give back the bundle it loaded, or the count below would not be 0.
TEST_F(PagesTest, UnknownPagesAndMissingTemplatesGiveNullAndLeaveNothingBehind) {
    testing_support::LogCapture log;
    EXPECT_FALSE(ui_->OpenUI<ProbePage>("UGUI_Nothing", false, nullptr, 1.0f, true));
    EXPECT_FALSE(ui_->OpenUI<ProbePage>("UGUI_Empty", false, nullptr, 1.0f, true));
    EXPECT_TRUE(ui_->InstanceList.empty());
    EXPECT_TRUE(ui_->ResourceList.empty());
    EXPECT_EQ(ab->AssetBundleNum(), 0);
    EXPECT_FALSE(ui_->CheckIsActive("UGUI_Nothing"));
    Tick();
}

TEST_F(PagesTest, PageTableHoldsTheSystemsPagesInLowerCase) {
    EXPECT_EQ(ui_->nameToAssetBundleNameList.at("UGUI_Loading"), "ugui_loading");
    EXPECT_EQ(ui_->nameToAssetBundleNameList.at("UGUI_PicInfo_Cb"), "ugui_picinfo_cb");
    EXPECT_EQ(ui_->nameToAssetBundleNameList.at("UGUI_AttPanel"), "ugui_attpanel");
    // The first row for a name wins, so a later call with another bundle name is ignored.
    ui_->AddNameToABName("UGUI_Loading", "elsewhere");
    EXPECT_EQ(ui_->nameToAssetBundleNameList.at("UGUI_Loading"), "ugui_loading") << "a row is added once";
}

}  // namespace
