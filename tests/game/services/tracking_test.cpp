/*
 * Checks at which frame the controller releases the consent step, on a bare world without a scene,
 * and then the warm-up and explainer pages on the booted game. The page tests boot first and
 * settle before they look at a page, as it opens and closes over several frames.
 */
#include <gtest/gtest.h>

#include "engine/core/core.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "game/frame/Global.h"
#include "game/services/ATTController.h"
#include "game/services/AttManager.h"
#include "game/services/NormalEventAttShow.h"
#include "game/services/UGUI_ATT.h"
#include "game/services/UGUI_AttPanel.h"
#include "game/state/LocalizationManager.h"
#include "pages_fixture.h"

namespace {

using services_test::ServicePagesTest;

// Frame at which the controller releases the consent step when it is made at `madeAt`.
int ReleaseFrame(int madeAt) {
    eng::World::reset();
    // Set before the controller is made, so that it starts its life at this frame.
    eng::Time::frameCount = madeAt;
    int released = -1;
    // -1 means never released. The first call records its frame and a second overwrites it with
    // -2, which no expected frame equals.
    AttManager::CallGDPR = [&] { released = released < 0 ? eng::Time::frameCount : -2; };
    MyATT::ATTController::GetInstance();
    // Long enough to pass several multiples of 60 (from 75: 120, 180 and 240), so a repeated
    // release would show.
    for (int i = 0; i < 200; ++i) eng::World::current().frame(1.0f / 60.0f);
    // The callback is static and holds a reference to the local above; left in place, a later call
    // would write to a dead variable.
    AttManager::CallGDPR = nullptr;
    return released;
}

TEST(TrackingController, ReleasesTheConsentStepOnceAtAMultipleOf60) {
    // From 75 the next multiple of 60 is 120; from 10 it is 60.
    EXPECT_EQ(ReleaseFrame(75), 120);
    EXPECT_EQ(ReleaseFrame(10), 60);
}

TEST_F(ServicePagesTest, EveryHomeEntryLeavesAWaitingWarmUpCheckAndARequestOpensThePageOnce) {
    BootGame();
    Global* g = Single<Global>::m_Instance();
    std::vector<std::shared_ptr<NormalEventAttShow>> events;
    for (int i = 0; i < 5; ++i) events.push_back(std::make_shared<NormalEventAttShow>());
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(events[i]->Run(0.0f)) << i;
    g->IsShowAtt = true;
    // Run returns true once an event is done. The first to tick uses up the request, so the four
    // after it find none and one request opens one page.
    EXPECT_TRUE(events[0]->Run(0.0f));
    for (int i = 1; i < 5; ++i) EXPECT_FALSE(events[i]->Run(0.0f)) << "still waiting: " << i;
    EXPECT_EQ(Events("gga_warmup").size(), 1u);
    Settle();
    EXPECT_TRUE(pages().CheckIsActive("UGUI_AttPanel"));
}

TEST_F(ServicePagesTest, TheDebugKeyOpensTheWarmUpPageWhoseButtonClosesIt) {
    BootGame();
    Single<Global>::m_Instance()->isDebug = true;
    eng::Input::keyDown(eng::KeyCode::E);
    Frames(1);
    eng::Input::keyUp(eng::KeyCode::E);
    Settle();
    ASSERT_TRUE(pages().CheckIsActive("UGUI_AttPanel"));
    // The debug key opens the page without the analytics event that a request sends.
    EXPECT_TRUE(Events("gga_warmup").empty());
    auto* des = At("UGUI_AttPanel", "Animation/ShowBack/bg/bg0/des")->GetComponent<eng::Text>();
    EXPECT_EQ(des->text(), Single<LocalizationManager>::m_Instance()->GetText(1131));
    auto* title = At("UGUI_AttPanel", "Animation/ShowBack/bg/bg0/title")->GetComponent<eng::Text>();
    EXPECT_NE(title->text().find('\n'), std::string::npos) << "the title's \\n is a line break";
    auto* label = At("UGUI_AttPanel", "Animation/ShowBack/bg/bg0/btn/label")->GetComponent<eng::Text>();
    EXPECT_EQ(label->text(), Single<LocalizationManager>::m_Instance()->GetText(1132));
    Tap(At("UGUI_AttPanel", "Animation/ShowBack/bg/bg0/btn"));
    Settle();
    EXPECT_FALSE(pages().CheckIsActive("UGUI_AttPanel"));
}

TEST_F(ServicePagesTest, TheExplainerPageShowsItsTextsAndCloses) {
    BootGame();
    pages().OpenUI<UGUI_ATT>("UGUI_ATT", false, nullptr, 1.0f, true);
    Settle();
    LocalizationManager* text = Single<LocalizationManager>::m_Instance();
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(At("UGUI_ATT", "board/page1/" + std::to_string(i))->GetComponent<eng::Text>()->text(),
                  text->GetText(1123 + i));
    Tap(At("UGUI_ATT", "board/close/click"));
    Settle();
    EXPECT_FALSE(pages().CheckIsActive("UGUI_ATT"));
}

TEST(WarmUpTitle, TurnsEscapedBreaksIntoLineBreaks) {
    // The input holds real backslashes: \n and \r are converted, while the unknown \x and the lone
    // backslash at the end stay as they are.
    EXPECT_EQ(UGUI_AttPanel::TitleText("a\\nb\\rc\\x\\"), "a\nb\rc\\x\\");
}

}  // namespace
