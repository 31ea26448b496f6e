/*
 * Runs the consent step on the booted game: the device's answer sets flags on SDKManager, a check
 * queued for the home page opens UGUI_GDPR when consent must be asked for, and OK records the
 * acceptance and lets adverts show. The answer is put in profile.consentMessage, which has to be
 * filled before BootGame. Results are read from the flags, the open pages and the log of native
 * calls.
 */
#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "game/frame/Global.h"
#include "game/services/NormalEventAttShow.h"
#include "game/services/SDKManager.h"
#include "game/services/UGUI_GDPR.h"
#include "game/toolkit/UIHyperlinkText.h"
#include "pages_fixture.h"

namespace {

using services_test::kFrame;
using services_test::ServicePagesTest;

SDKManager& sdk() { return *SDKManager::m_Instance(); }

TEST_F(ServicePagesTest, TheConsentPageAskedForOpensOnTheHomeAndAcceptingEndsIt) {
    // Three fields parted by "#". The nonzero first field means that the player still has to be
    // asked.
    profile.consentMessage = "1#https://p.example#https://v.example";
    BootGame();
    // Answer received but not accepted is the state in which the check opens the page.
    EXPECT_TRUE(sdk().gdpr_isRecCallBack);
    EXPECT_FALSE(sdk().gdpr_accept);
    // The home's check opens it once the tracking controller lets it (frame 60 at the latest).
    ASSERT_TRUE(Until([] { return pages().CheckIsActive("UGUI_GDPR"); }, 3.0f));
    Settle();
    EXPECT_EQ(Events("gga_GDPR"), std::vector<std::string>{"{\"control\":\"show\"}"});

    auto* title = At("UGUI_GDPR", "board/title")->GetComponent<UIHyperlinkText>();
    ASSERT_NE(title, nullptr);
    title->mesh();
    ASSERT_EQ(title->hyperlinkInfoList.size(), 2u);
    EXPECT_EQ(title->hyperlinkInfoList[0].InnerValue, "PrivacyPolicy");
    EXPECT_EQ(title->hyperlinkInfoList[0].RefValue, SDKManager::PrivacyPolicyUrl);
    EXPECT_EQ(title->hyperlinkInfoList[1].InnerValue, "TermsofService");
    EXPECT_FALSE(title->hyperlinkInfoList[0].BoxList.empty()) << "the shown sentence holds the first label";
    EXPECT_FALSE(title->hyperlinkInfoList[1].BoxList.empty()) << "the shown sentence holds the second label";

    // Counted before the tap, so the later comparison measures only what accepting adds, whatever
    // was shown earlier.
    const std::size_t bannerShows = Calls("shB");
    Tap(At("UGUI_GDPR", "board/ok"));
    Settle();
    EXPECT_FALSE(pages().CheckIsActive("UGUI_GDPR"));
    EXPECT_EQ(eng::NativeDevice::shared().consentResult(), 1);
    EXPECT_TRUE(sdk().gdpr_accept);
    EXPECT_EQ(Calls("shB"), bannerShows) << "no banner on the home page";

    // Accepting does not make consent final: once the consent step is released, the next home entry asks
    // again in this run.
    EXPECT_FALSE(sdk().gdpr_isFinish);
    // Has to be true before the check runs. Otherwise the check ends without opening the page and
    // leaves a request in sdk().isCouldShowGDPR.
    Single<Global>::m_Instance()->IsCouldShowGDPR = true;
    Single<Global>::m_Instance()->AddNormalEvent(std::make_shared<NormalEvent_GDPR_Check>());
    Seconds(0.5f);
    EXPECT_TRUE(pages().CheckIsActive("UGUI_GDPR"));
}

TEST_F(ServicePagesTest, AConsentGivenByTheDialogNeedsNoPageAndLetsTheBannerShow) {
    // A first field of 0 is a final consent: gdpr_isFinish becomes true here, while the page's OK
    // button sets gdpr_accept alone.
    profile.consentMessage = "0##";
    BootGame();
    Seconds(1.5f);
    EXPECT_FALSE(pages().CheckIsActive("UGUI_GDPR"));
    EXPECT_TRUE(sdk().gdpr_accept);
    EXPECT_TRUE(sdk().gdpr_isFinish);
    EXPECT_EQ(sdk().AIShowBanner(), 1);
}

TEST_F(ServicePagesTest, AConsentAnswerWithANonNumericFirstFieldCountsAsGiven) {
    profile.consentMessage = "yes##";
    // 32 base64 characters carry 192 bits, long enough for the analysis to reach a decision and
    // send its event.
    profile.tcfString = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
    BootGame();
    Seconds(1.5f);
    EXPECT_TRUE(sdk().gdpr_accept);
    EXPECT_TRUE(sdk().gdpr_isFinish);
    EXPECT_FALSE(pages().CheckIsActive("UGUI_GDPR"));
    EXPECT_EQ(Events("gga_GDPR_TCF"), std::vector<std::string>{"{\"button\":\"Confirm choice\"}"});
    EXPECT_EQ(sdk().AIShowBanner(), 1);
}

TEST_F(ServicePagesTest, AnAnswerWithoutThreeFieldsKeepsAdvertsOff) {
    // One "#" makes two fields, so the message is rejected and no flag changes. The banner request
    // then answers -1 and never reaches the native side.
    profile.consentMessage = "0#";
    BootGame();
    Seconds(1.5f);
    EXPECT_FALSE(sdk().gdpr_accept);
    EXPECT_FALSE(pages().CheckIsActive("UGUI_GDPR"));
    EXPECT_EQ(sdk().AIShowBanner(), -1);
    EXPECT_EQ(Calls("shB"), 0u);
}

TEST_F(ServicePagesTest, AcceptingOverAnotherPageShowsTheBanner) {
    profile.consentMessage = "1##";
    BootGame();
    ASSERT_TRUE(Until([] { return pages().CheckIsActive("UGUI_GDPR"); }, 3.0f));
    // The home is closed beneath the consent page, because accepting over the home shows no
    // banner.
    pages().CloseUI("UGUI_Home", true, false, nullptr, 1.0f);
    Settle();
    ASSERT_FALSE(pages().CheckIsActive("UGUI_Home"));
    Tap(At("UGUI_GDPR", "board/ok"));
    Settle();
    EXPECT_TRUE(sdk().gdpr_accept);
    EXPECT_GE(Calls("shB"), 1u);
}

TEST_F(ServicePagesTest, OkIsIgnoredWhileThePageIsStillEntering) {
    // With no answer from the device the check keeps waiting, so the page opened by hand below is
    // the only one.
    profile.consentMessage = "";
    BootGame();
    auto page = pages().OpenUI<UGUI_GDPR>("UGUI_GDPR", false, nullptr, 1.0f, true);
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->CheckIsLock());
    // Called with no frame run since the opening, so the entry lock still holds. An unset
    // consentResult proves that the click sent nothing, neither yes nor no.
    page->ClickOk();
    EXPECT_FALSE(eng::NativeDevice::shared().consentResult().has_value());
}

TEST_F(ServicePagesTest, TheCheckWaitsForAnAnswerAndHandsTheOpeningToTheRelease) {
    profile.consentMessage = "";
    BootGame();
    Global* g = Single<Global>::m_Instance();
    // Run by hand, outside the event queue, to see its result: false means keep waiting, true
    // means the check is done.
    NormalEvent_GDPR_Check check;
    EXPECT_FALSE(check.Run(kFrame)) << "no consent answer yet";
    sdk().gdpr_isRecCallBack = true;
    // With the step not released, Run still finishes but only notes the request in
    // sdk().isCouldShowGDPR. AttShowGDPRCallBack then opens the page and clears the note, so one
    // request opens it once.
    g->IsCouldShowGDPR = false;
    EXPECT_TRUE(check.Run(kFrame));
    EXPECT_TRUE(sdk().isCouldShowGDPR);
    EXPECT_FALSE(pages().CheckIsActive("UGUI_GDPR"));
    g->AttShowGDPRCallBack();
    EXPECT_FALSE(sdk().isCouldShowGDPR);
    EXPECT_TRUE(pages().CheckIsActive("UGUI_GDPR"));
}

}  // namespace
