/*
 * Checks that the static calls of QVSDK become the right native calls on the simulated device, by
 * reading back the device's call log. Two tables drive the larger tests: one pairs plain
 * operations with the arguments and result type they must send, the other pairs typed callback
 * setters with the indices they must register. To check a row, a test clears the log, runs the
 * row's call and then compares what was recorded. The remaining tests cover native calls that
 * fail, functions that answer without the device, and a profile whose platform is an iPhone, where
 * the bridge has no native class.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "device_fixture.h"
#include "engine/core/core.h"
#include "engine/platform/device.h"
#include "game/services/QVSDK.h"
#include "game/services/WebViewTools.h"
#include "support/log_capture.h"

namespace {

// Counts the captured lines that contain the fragment, not its occurrences: a line holding it
// twice still adds one. It is used where the exact number of messages matters, which a plain
// presence check would not show.
std::size_t Count(const testing_support::LogCapture& log, const std::string& fragment) {
    std::size_t n = 0;
    // The comparison binds tighter than the conditional, so a line adds exactly 1 or 0. An empty
    // fragment is found at position 0 of any line and would count them all.
    for (const std::string& line : log.lines()) n += line.find(fragment) != std::string::npos ? 1 : 0;
    return n;
}

using eng::NativeArgs;
using eng::NativeType;
using services_test::DeviceTest;
using I = std::int32_t;
using L = std::int64_t;
using Texts = std::vector<std::string>;

// One operation the game never calls: how to call it, and the native call it must make.
struct Op {
    // The expected native method name. The tests also use it as the failure label, as the entry in
    // the profile's failing list and as the start of the expected log message, so it must match
    // the native name exactly.
    const char* method;
    // Takes no parameters: the arguments are literals inside the lambda, and args has to repeat
    // them. Change the two together.
    std::function<void()> call;
    // Compared by order, value and held type, which is why the rows spell out I, L and std::string
    // instead of using bare literals.
    NativeArgs args;
    // Defaults to Void, so a row for a call that returns nothing leaves it out.
    NativeType result = NativeType::Void;
};

// Builds a new table at each call. Building it runs none of the operations; they run when a test
// invokes call, which may be under a profile set in between. A few lambdas also check the value
// that the device's default answer turns into.
std::vector<Op> CatalogueOps() {
    // The sync group lambdas capture this list by value because they run after this function has
    // returned and the local is gone.
    const Texts units = {"u1", "u2", "u3"};
    return {
        // Adverts.
        {"initAmazonWithTestMode", [] { QVSDK::initAmazonWithTestMode("k", 1); }, {std::string("k"), I(1)}},
        {"initAmazon", [] { QVSDK::initAmazon("k"); }, {std::string("k")}},
        {"initBanner", [] { QVSDK::initBanner("b", 1); }, {std::string("b"), I(1)}},
        {"initInterstitial", [] { QVSDK::initInterstitial("i"); }, {std::string("i")}},
        {"initInterstitialSyncGroup", [units] { QVSDK::initInterstitialSyncGroup(units, 3); }, {units}},
        {"initRewardVideo", [] { QVSDK::initRewardVideo("r"); }, {std::string("r")}},
        {"initRewardVideoSyncGroup", [units] { QVSDK::initRewardVideoSyncGroup(units, 3); }, {units}},
        {"removeBanner", [] { QVSDK::removeBanner(); }, {}},
        {"isCanShowInterstitial", [] { EXPECT_EQ(QVSDK::isCanShowInterstitial(), 0); }, {}, NativeType::Int},
        {"isCanShowInterstitialSyncGroup", [] { QVSDK::isCanShowInterstitialSyncGroup(); }, {}, NativeType::Int},
        {"isCanShowInterstitialInterval", [] { QVSDK::isCanShowInterstitialInterval(); }, {}, NativeType::Int},
        {"isCanShowInterstitialGroupInterval", [] { QVSDK::isCanShowInterstitialGroupInterval(); }, {},
         NativeType::Int},
        {"isCanShowInterstitialSyncGroupInterval", [] { QVSDK::isCanShowInterstitialSyncGroupInterval(); }, {},
         NativeType::Int},
        {"showInterstitial", [] { QVSDK::showInterstitial(); }, {}},
        {"showInterstitialSyncGroup", [] { QVSDK::showInterstitialSyncGroup(); }, {}},
        {"showInterstitialInterval", [] { QVSDK::showInterstitialInterval(); }, {}},
        {"showInterstitialGroupInterval", [] { QVSDK::showInterstitialGroupInterval(); }, {}},
        {"showInterstitialSyncGroupInterval", [] { QVSDK::showInterstitialSyncGroupInterval(); }, {}},
        {"isRewardVideoHP", [] { QVSDK::isRewardVideoHP(); }, {}, NativeType::Int},
        {"isCanShowRewardVideo", [] { QVSDK::isCanShowRewardVideo(); }, {}, NativeType::Int},
        {"isCanShowRewardVideoSyncGroup", [] { QVSDK::isCanShowRewardVideoSyncGroup(); }, {}, NativeType::Int},
        {"showRewardVideo", [] { QVSDK::showRewardVideo(); }, {}},
        {"showRewardVideoSyncGroup", [] { QVSDK::showRewardVideoSyncGroup(); }, {}},
        {"initNativeAds", [] { QVSDK::initNativeAds("n"); }, {std::string("n")}},
        {"isCanShowNativeAds", [] { QVSDK::isCanShowNativeAds(); }, {}, NativeType::Int},
        {"showNativeAds", [] { QVSDK::showNativeAds(1, 2, 3, 4); }, {I(1), I(2), I(3), I(4)}},
        {"hideNativeAds", [] { QVSDK::hideNativeAds(); }, {}},
        {"hideAndRefreshNativeAds", [] { QVSDK::hideAndRefreshNativeAds(); }, {}},
        {"hideAndRefreshNativeAdsInterval", [] { QVSDK::hideAndRefreshNativeAdsInterval(); }, {}},
        {"initLocalVideo", [] { QVSDK::initLocalVideo(); }, {}},
        {"ifSucFetchLocalVideo", [] { EXPECT_FALSE(QVSDK::ifSucFetchLocalVideo()); }, {}, NativeType::Int},
        {"showLocalVideo", [] { QVSDK::showLocalVideo(); }, {}},
        {"setAdLoadingViewText", [] { QVSDK::setAdLoadingViewText("t"); }, {std::string("t")}},
        {"getInterstitialIndex", [] { QVSDK::getInterstitialIndex(); }, {}, NativeType::Int},
        {"sendAdEventToFB", [] { QVSDK::sendAdEventToFB("e"); }, {std::string("e")}},
        // Analytics and remote configuration.
        {"MyTGAEvent", [] { QVSDK::MyTGAEvent("e", "{}"); }, {std::string("e"), std::string("{}")}},
        {"setTGAUserPropertiesOnce", [] { QVSDK::setTGAUserPropertiesOnce("{}"); }, {std::string("{}")}},
        {"addTGAUserProperties", [] { QVSDK::addTGAUserProperties("{}"); }, {std::string("{}")}},
        {"firebaseEvent", [] { QVSDK::firebaseEvent("e", "{}"); }, {std::string("e"), std::string("{}")}},
        {"firebaseSetUserProperty", [] { QVSDK::firebaseSetUserProperty("n", "v"); },
         {std::string("n"), std::string("v")}},
        {"FacebookEvent", [] { QVSDK::FacebookEvent("e"); }, {std::string("e")}},
        {"sendLevelEventToFB", [] { QVSDK::sendLevelEventToFB(7); }, {I(7)}},
        {"tenjinEventWithValue", [] { QVSDK::tenjinEventWithValue("e", 5); }, {std::string("e"), I(5)}},
        {"oneLink", [] { QVSDK::oneLink(); }, {}},
        {"YAMEvent", [] { QVSDK::YAMEvent("e", "{}"); }, {std::string("e"), std::string("{}")}},
        {"YAMSetUserProfile", [] { QVSDK::YAMSetUserProfile("{}"); }, {std::string("{}")}},
        {"YAMAddUserProfile", [] { QVSDK::YAMAddUserProfile("{}"); }, {std::string("{}")}},
        {"SucPassLevel", [] { QVSDK::SucPassLevel(3); }, {I(3)}},
        {"startLevel", [] { QVSDK::startLevel(3); }, {I(3)}},
        {"finishLevel", [] { QVSDK::finishLevel(3); }, {I(3)}},
        {"setIsNewUser", [] { QVSDK::setIsNewUser(1); }, {I(1)}},
        {"addEventSentCountry", [] { QVSDK::addEventSentCountry("DE"); }, {std::string("DE")}},
        {"getFireBaseCfgString", [] { EXPECT_EQ(QVSDK::getFireBaseCfgString("k"), ""); }, {std::string("k")},
         NativeType::String},
        {"getFirebaseTestVaule1", [] { QVSDK::getFirebaseTestVaule1(); }, {}, NativeType::String},
        {"getFirebaseTestVaule2", [] { QVSDK::getFirebaseTestVaule2(); }, {}, NativeType::String},
        {"getFirebaseTestGroupID", [] { QVSDK::getFirebaseTestGroupID(); }, {}, NativeType::Int},
        {"getFirebaseTestTestID", [] { QVSDK::getFirebaseTestTestID(); }, {}, NativeType::Int},
        {"getFirebaseRankID", [] { QVSDK::getFirebaseRankID(); }, {}, NativeType::Int},
        {"getFireBaseDBData", [] { QVSDK::getFireBaseDBData("p"); }, {std::string("p")}, NativeType::String},
        // Album, share, rating, store, web and mail.
        {"openUrl", [] { QVSDK::openUrl("u"); }, {std::string("u")}},
        {"requestImpressionUrl", [] { QVSDK::requestImpressionUrl("u"); }, {std::string("u")}},
        {"shareAppAllUrl", [] { QVSDK::shareAppAllUrl("t", "i", "u"); },
         {std::string("t"), std::string("i"), std::string("u")}},
        {"shareAppTwitter", [] { QVSDK::shareAppTwitter("t", "i", "n", "d"); },
         {std::string("t"), std::string("i"), std::string("n"), std::string("d")}},
        {"startFacebook", [] { QVSDK::startFacebook("n", "d"); }, {std::string("n"), std::string("d")}},
        {"instagram", [] { QVSDK::instagram("n"); }, {std::string("n")}},
        {"twitter", [] { QVSDK::twitter("n"); }, {std::string("n")}},
        {"rateAppSystem", [] { QVSDK::rateAppSystem(); }, {}},
        {"openStore", [] { QVSDK::openStore("d"); }, {std::string("d")}},
        {"openGameAppStore", [] { QVSDK::openGameAppStore("p"); }, {std::string("p")}},
        {"mailWithAttach", [] { QVSDK::mailWithAttach("a", "s", "b", "f"); },
         {std::string("a"), std::string("s"), std::string("b"), std::string("f")}},
        {"mailWithMultiAttach", [] { QVSDK::mailWithMultiAttach("a", "s", "b", {"f", "g"}); },
         {std::string("a"), std::string("s"), std::string("b"), Texts{"f", "g"}}},
        // Device services.
        {"vibrateLight", [] { QVSDK::vibrateLight(); }, {}},
        {"isNotificationEnabled", [] { QVSDK::isNotificationEnabled(); }, {}, NativeType::Int},
        {"startNotification", [] { QVSDK::startNotification("t", "x", 60); },
         {std::string("t"), std::string("x"), L(60)}},
        {"startNotificationNew", [] { QVSDK::startNotificationNew(2, "t", "x", 60); },
         {I(2), std::string("t"), std::string("x"), L(60)}},
        {"startNotificationWeek", [] { QVSDK::startNotificationWeek(2, "t", "x", 3, 9, 30); },
         {I(2), std::string("t"), std::string("x"), I(3), I(9), I(30)}},
        {"cancelNotificationById", [] { QVSDK::cancelNotificationById(2); }, {I(2)}},
        {"isHaveMicrophone", [] { QVSDK::isHaveMicrophone(); }, {}, NativeType::Int},
        {"requestMicrophone", [] { QVSDK::requestMicrophone(); }, {}},
        {"requestAlbum", [] { QVSDK::requestAlbum(); }, {}},
        {"isPermissionAlbumGranted", [] { QVSDK::isPermissionAlbumGranted(); }, {}, NativeType::Int},
        {"requestPermission", [] { QVSDK::requestPermission("p"); }, {std::string("p")}},
        {"isPermissionGranted", [] { QVSDK::isPermissionGranted("p"); }, {std::string("p")}, NativeType::Int},
        {"renameFile", [] { QVSDK::renameFile("a", "b"); }, {std::string("a"), std::string("b")}},
        {"getAvailMemory", [] { EXPECT_EQ(QVSDK::getAvailMemory(), 0); }, {}, NativeType::Long},
        {"getVersion", [] { QVSDK::getVersion(); }, {}, NativeType::Int},
        {"getInfoboxVersion", [] { QVSDK::getInfoboxVersion(); }, {}, NativeType::Int},
        {"getLocalLanguage", [] { QVSDK::getLocalLanguage(); }, {}, NativeType::String},
        {"getAllLocalLanguage", [] { QVSDK::getAllLocalLanguage(); }, {}, NativeType::String},
        {"getCountryCode", [] { QVSDK::getCountryCode(); }, {}, NativeType::String},
        {"isIphoneX", [] { QVSDK::isIphoneX(); }, {}, NativeType::Int},
        {"isIphone", [] { QVSDK::isIphone(); }, {}, NativeType::Int},
        {"shouldShowAnrDialog", [] { QVSDK::shouldShowAnrDialog(); }, {}, NativeType::Int},
        {"setSyncType", [] { QVSDK::setSyncType(1); }, {I(1)}},
        {"getNetUTCTimeSec", [] { QVSDK::getNetUTCTimeSec(); }, {}, NativeType::Long},
        {"refreshOnceRealNetTime", [] { QVSDK::refreshOnceRealNetTime(); }, {}},
        {"getRealNetUTCTimeSec", [] { QVSDK::getRealNetUTCTimeSec(); }, {}, NativeType::Long},
        // Accounts.
        {"isFacebookAlreadyLogin", [] { QVSDK::isFacebookAlreadyLogin(); }, {}, NativeType::Int},
        {"loginFacebook", [] { QVSDK::loginFacebook(); }, {}},
        {"loginFacebookWithFriends", [] { QVSDK::loginFacebookWithFriends(); }, {}},
        {"logoutFacebook", [] { QVSDK::logoutFacebook(); }, {}},
        {"shareFacebook", [] { QVSDK::shareFacebook("t", "i"); }, {std::string("t"), std::string("i")}},
        {"inviteFacebook", [] { QVSDK::inviteFacebook("m"); }, {std::string("m")}},
        {"getFacebookUserGameFriends", [] { QVSDK::getFacebookUserGameFriends(); }, {}},
        {"requestPublishPermission", [] { QVSDK::requestPublishPermission(); }, {}},
        {"getFacebookFriendsImage", [] { QVSDK::getFacebookFriendsImage("u"); }, {std::string("u")}},
        {"getFacebookUserID", [] { QVSDK::getFacebookUserID(); }, {}, NativeType::String},
        {"getFacebookUserName", [] { QVSDK::getFacebookUserName(); }, {}, NativeType::String},
        {"isGoogleAlreadyLogin", [] { QVSDK::isGoogleAlreadyLogin(); }, {}, NativeType::Int},
        {"loginGoogle", [] { QVSDK::loginGoogle(); }, {}},
        {"logoutGoogle", [] { QVSDK::logoutGoogle(); }, {}},
        {"getGoogleUserID", [] { QVSDK::getGoogleUserID(); }, {}, NativeType::String},
        {"getGoogleUserName", [] { QVSDK::getGoogleUserName(); }, {}, NativeType::String},
        // Leaderboards, achievements and timed events.
        {"authenticateLocalPlayer", [] { QVSDK::authenticateLocalPlayer(); }, {}},
        {"submitScoreToCatagory", [] { QVSDK::submitScoreToCatagory(99, "c"); }, {L(99), std::string("c")}},
        {"showLeaderboard", [] { QVSDK::showLeaderboard("c"); }, {std::string("c")}},
        {"showGameCenter", [] { QVSDK::showGameCenter(); }, {}},
        {"reportAchievement", [] { QVSDK::reportAchievement("a", 0.5f); }, {std::string("a"), 0.5f}},
        {"showAchievements", [] { QVSDK::showAchievements(); }, {}},
        {"getGameCenterPlayerCenteredScores", [] { QVSDK::getGameCenterPlayerCenteredScores("c", 10); },
         {std::string("c"), I(10)}},
        {"getGameCenterTopScores", [] { QVSDK::getGameCenterTopScores("c", 10); }, {std::string("c"), I(10)}},
        {"getPlayerScore", [] { QVSDK::getPlayerScore("c"); }, {std::string("c")}, NativeType::Long},
        {"submitFireBaseScore", [] { QVSDK::submitFireBaseScore("b", 99); }, {std::string("b"), L(99)}},
        {"getFireBaseScores", [] { QVSDK::getFireBaseScores("b", 10); }, {std::string("b"), I(10)}},
        {"getFireBaseScoreByFBUserID", [] { QVSDK::getFireBaseScoreByFBUserID("b", "u"); },
         {std::string("b"), std::string("u")}},
        {"setQVLeaderBoardScores", [] { QVSDK::setQVLeaderBoardScores("b", 99); }, {std::string("b"), L(99)}},
        {"getQVGlobalLeaderBoard", [] { QVSDK::getQVGlobalLeaderBoard("b", 10); }, {std::string("b"), I(10)}},
        {"getQVLocalLeaderBoard", [] { QVSDK::getQVLocalLeaderBoard("b", 10); }, {std::string("b"), I(10)}},
        {"getQVFriendsLeaderBoard", [] { QVSDK::getQVFriendsLeaderBoard("b", 10); }, {std::string("b"), I(10)}},
        {"ClaimReward", [] { QVSDK::ClaimReward("a"); }, {std::string("a")}},
        {"GetActiveTimeAndRank", [] { QVSDK::GetActiveTimeAndRank("a"); }, {std::string("a")}},
        {"JoinActive", [] { QVSDK::JoinActive("a"); }, {std::string("a")}},
        {"ActiveUploadScore", [] { QVSDK::ActiveUploadScore("a", 99); }, {std::string("a"), L(99)}},
        {"ActiveModifyProperty", [] { QVSDK::ActiveModifyProperty("a", "{}"); },
         {std::string("a"), std::string("{}")}},
        {"getOwnValues", [] { QVSDK::getOwnValues("k"); }, {std::string("k")}},
        {"setOwnValues", [] { QVSDK::setOwnValues("v"); }, {std::string("v")}},
        // Cloud files and the info box.
        {"getFireBaseInfoboxVersion", [] { QVSDK::getFireBaseInfoboxVersion(); }, {}, NativeType::Int},
        {"getFireBaseInfoboxUpdate", [] { QVSDK::getFireBaseInfoboxUpdate(); }, {}},
        {"uploadFirebaseFile", [] { QVSDK::uploadFirebaseFile("p"); }, {std::string("p")}},
        {"forceUploadFirebaseFile", [] { QVSDK::forceUploadFirebaseFile("p"); }, {std::string("p")}},
        {"uploadFirebaseExceptionFile", [] { QVSDK::uploadFirebaseExceptionFile("p"); }, {std::string("p")}},
        {"downloadFirebaseFile", [] { QVSDK::downloadFirebaseFile("p"); }, {std::string("p")}},
        {"forceDownloadFirebaseFile", [] { QVSDK::forceDownloadFirebaseFile("p"); }, {std::string("p")}},
        {"setFirebaseReplaceDataComplete", [] { QVSDK::setFirebaseReplaceDataComplete(); }, {}},
        {"getFirebaseMetaData", [] { QVSDK::getFirebaseMetaData("p"); }, {std::string("p")}},
        {"cancelDownloadFirebaseFile", [] { QVSDK::cancelDownloadFirebaseFile(); }, {}},
        {"isNeedDownloadFirebaseFile", [] { QVSDK::isNeedDownloadFirebaseFile(); }, {}},
    };
}

// Runs the table row by row and demands exactly one native call for each, with the right class,
// name, arguments and result type. A new operation is covered by adding its row to CatalogueOps.
TEST_F(DeviceTest, EveryCatalogueOperationReachesTheDeviceByNameWithItsConvertedArguments) {
    for (const Op& op : CatalogueOps()) {
        // The log grows with each call, so without this the size check would hold for the first
        // row at best and calls[0] would keep showing an old call.
        device().clearCallLog();
        // Opened anew for each row and before the call, so that a message from an earlier row
        // cannot satisfy the check at the end of the loop.
        testing_support::LogCapture log;
        op.call();
        const std::vector<eng::NativeCall> calls = device().callLog();
        // An assertion and not an expectation, because the lines below index calls[0], which does
        // not exist if nothing was recorded. A wrong count ends the whole test here, while a wrong
        // field below still lets the later rows run.
        ASSERT_EQ(calls.size(), 1u) << op.method;
        EXPECT_EQ(calls[0].className, eng::NativeDevice::SdkClass) << op.method;
        EXPECT_EQ(calls[0].method, op.method);
        // The elements are variants, so the held type must agree as well as the value. For
        // submitScoreToCatagory(99, "c") the expected list is {L(99), "c"}; an I(99) in its place
        // would not compare equal.
        EXPECT_EQ(calls[0].args, op.args) << op.method;
        // This is the type asked of the device, not the C++ return type: ifSucFetchLocalVideo is
        // tested as a boolean in its row, yet its native result is Int.
        EXPECT_EQ(calls[0].resultType, op.result) << op.method;
        // The desktop device answers them as it answers any call it does not simulate.
        EXPECT_TRUE(log.contains(std::string(op.method) + " is not simulated")) << op.method;
    }
}

// Makes the whole catalogue fail at once and checks that the exception leaves the QVSDK function.
// The callback setters follow the opposite rule: they log the failure and return.
TEST_F(DeviceTest, TheCatalogueOperationsLetAFailingNativeCallThrough) {
    eng::NativeDeviceProfile p;
    // The names are string literals, so the pointers in method stay valid even though this table
    // is a temporary that ends with the loop.
    for (const Op& op : CatalogueOps()) p.failingMethods.push_back(op.method);
    // Installed once the list is complete, so the loop below can run all rows under a single
    // profile.
    device().setProfile(p);
    // Where a lambda holds its own EXPECT, as for getAvailMemory, the exception is thrown while
    // its argument is evaluated, so the inner comparison is not reached and adds no failure of its
    // own.
    for (const Op& op : CatalogueOps()) EXPECT_THROW(op.call(), eng::NativeCallError) << op.method;
}

// These functions return a constant or do nothing, so both halves are checked: the answers one by
// one, and then the absence of any native call for the group as a whole.
TEST_F(DeviceTest, FixedAnswersMakeNoNativeCall) {
    EXPECT_FALSE(QVSDK::ifSucFetchBanner());
    EXPECT_EQ(QVSDK::getAdvertisingId(), "");
    EXPECT_FALSE(QVSDK::isCanRatePopup());
    EXPECT_FALSE(QVSDK::isSupportAppleID());
    EXPECT_FALSE(QVSDK::isAppleIDAlreadyLogin());
    QVSDK::loginAppleID();
    QVSDK::logoutAppleID();
    QVSDK::initNotification();
    QVSDK::initNotificationNew();
    // A registration that did reach the device would appear in the log as an sbUCBFns call, as the
    // typed setters below show, so the empty log also proves that these three register nothing.
    QVSDK::setShowGDPRDialogCallBack_ios("SDKCallBack", "m");
    QVSDK::setGetGameCenterScoresCallBack_ios("SDKCallBack", "m");
    QVSDK::setAppleIDLoginCallBack("SDKCallBack", "a", "b");
    // The log is not cleared at the start of this test, so the check also relies on the fixture's
    // set-up leaving it empty.
    EXPECT_TRUE(device().callLog().empty());
}

// A typed setter: how to call it with the given method names, and the indices it registers in order.
struct Setter {
    // Used only as the label in failure messages. The function that is really called is the one
    // inside the lambda, so keep the two in step.
    const char* name;
    // The lambdas read f[0], and those with two callbacks also f[1], without a bounds check. The
    // caller must therefore pass at least two names.
    std::function<void(const Texts&)> call;
    // Holds one index per expected registration, so its size is also the number of native calls
    // the setter must make. Position i belongs to the method name f[i].
    std::vector<int> indices;
};

// Maps setters to the callback indices they own. With {23, 24}, setFacebookLoginCallBack must
// register its first name at 23 and its second at 24; swapping the two would fail the test. The
// numbers are written out instead of using the QVSDK constants, so a change to a constant shows up
// as a failure.
std::vector<Setter> TypedSetters() {
    // Captured by value in each lambda, since the lambdas are called after this local has ended.
    const std::string o = "Receiver";
    return {
        {"setBannerShowCallBack", [o](const Texts& f) { QVSDK::setBannerShowCallBack(o, f[0]); }, {67}},
        {"setBannerFailedCallBack", [o](const Texts& f) { QVSDK::setBannerFailedCallBack(o, f[0]); }, {70}},
        {"setBannerClickCallBack", [o](const Texts& f) { QVSDK::setBannerClickCallBack(o, f[0]); }, {73}},
        {"setLocalVideoCallBackName", [o](const Texts& f) { QVSDK::setLocalVideoCallBackName(o, f[0]); }, {29}},
        {"setFacebookLoginCallBack", [o](const Texts& f) { QVSDK::setFacebookLoginCallBack(o, f[0], f[1]); },
         {23, 24}},
        {"setFacebookShareCallBack", [o](const Texts& f) { QVSDK::setFacebookShareCallBack(o, f[0], f[1]); },
         {25, 26}},
        {"setFacebookInviteCallBack", [o](const Texts& f) { QVSDK::setFacebookInviteCallBack(o, f[0], f[1]); },
         {27, 28}},
        {"setFacebookReqPublishPermissionCallBack",
         [o](const Texts& f) { QVSDK::setFacebookReqPublishPermissionCallBack(o, f[0], f[1]); }, {30, 31}},
        {"setFacebookGetFriendsImageCallBack",
         [o](const Texts& f) { QVSDK::setFacebookGetFriendsImageCallBack(o, f[0], f[1]); }, {48, 49}},
        {"setFacebookGetGameFriendsCallBack",
         [o](const Texts& f) { QVSDK::setFacebookGetGameFriendsCallBack(o, f[0], f[1]); }, {71, 72}},
        {"setGoogleLoginCallBack", [o](const Texts& f) { QVSDK::setGoogleLoginCallBack(o, f[0], f[1]); }, {75, 76}},
        {"setFireBaseGetScoresCallBack", [o](const Texts& f) { QVSDK::setFireBaseGetScoresCallBack(o, f[0], f[1]); },
         {55, 56}},
        {"setFireBaseDownloadFileCallBack",
         [o](const Texts& f) { QVSDK::setFireBaseDownloadFileCallBack(o, f[0], f[1]); }, {57, 58}},
        {"setFireBaseGetMetaDataCallBack",
         [o](const Texts& f) { QVSDK::setFireBaseGetMetaDataCallBack(o, f[0], f[1]); }, {59, 60}},
        {"setFireBaseIsNeedDownloadFileCallBack",
         [o](const Texts& f) { QVSDK::setFireBaseIsNeedDownloadFileCallBack(o, f[0]); }, {61}},
        {"setFireBaseInfoboxGetUpdateCallBack",
         [o](const Texts& f) { QVSDK::setFireBaseInfoboxGetUpdateCallBack(o, f[0], f[1]); }, {63, 64}},
        {"setFireBaseInfoboxIsNeedUpdateCallBack",
         [o](const Texts& f) { QVSDK::setFireBaseInfoboxIsNeedUpdateCallBack(o, f[0]); }, {62}},
        {"setTenjinDeepLinkCallBack", [o](const Texts& f) { QVSDK::setTenjinDeepLinkCallBack(o, f[0]); }, {66}},
        {"setGetGameCenterScoresCallBack_android",
         [o](const Texts& f) { QVSDK::setGetGameCenterScoresCallBack_android(o, f[0]); }, {69}},
        {"setGetUserInfoCallBack", [o](const Texts& f) { QVSDK::setGetUserInfoCallBack(o, f[0]); }, {77}},
        {"setGetGlobalLeaderBoardCallBack", [o](const Texts& f) { QVSDK::setGetGlobalLeaderBoardCallBack(o, f[0]); },
         {78}},
        {"setGetLocalLeaderBoardCallBack", [o](const Texts& f) { QVSDK::setGetLocalLeaderBoardCallBack(o, f[0]); },
         {79}},
        {"setGetFriendsLeaderBoardCallBack",
         [o](const Texts& f) { QVSDK::setGetFriendsLeaderBoardCallBack(o, f[0]); }, {80}},
        {"setActiveRankClaimRewardCallBack",
         [o](const Texts& f) { QVSDK::setActiveRankClaimRewardCallBack(o, f[0]); }, {81}},
        {"setGetActiveTimeRankCallBack", [o](const Texts& f) { QVSDK::setGetActiveTimeRankCallBack(o, f[0]); }, {82}},
        {"setJoinActiveCallBack", [o](const Texts& f) { QVSDK::setJoinActiveCallBack(o, f[0]); }, {83}},
        {"setActiveUploadScoreCallBack", [o](const Texts& f) { QVSDK::setActiveUploadScoreCallBack(o, f[0]); }, {84}},
        {"setOnNewIntentCallBack", [o](const Texts& f) { QVSDK::setOnNewIntentCallBack(o, f[0]); }, {86}},
    };
}

// Looks at each registration from two sides: the native call that was logged, and the entry the
// device then holds for that index.
TEST_F(DeviceTest, EveryTypedSetterRegistersItsIndicesInOrder) {
    for (const Setter& s : TypedSetters()) {
        device().clearCallLog();
        // Two names are passed whatever the setter needs. A setter with a single callback ignores
        // the second one.
        s.call({"OnFirst", "OnSecond"});
        const std::vector<eng::NativeCall> calls = device().callLog();
        // Stops before the loop, which uses i for both calls and s.indices: with more calls than
        // indices it would read past the end of the shorter list.
        ASSERT_EQ(calls.size(), s.indices.size()) << s.name;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            // Two cases are enough because no row has more than two indices. For {55, 56}, i = 0
            // expects OnFirst at 55 and i = 1 expects OnSecond at 56.
            const std::string method = i == 0 ? "OnFirst" : "OnSecond";
            EXPECT_EQ(calls[i].method, "sbUCBFns") << s.name;
            // The extra parentheses around the braced list are needed: the preprocessor would
            // otherwise split the macro's arguments at the commas inside the braces.
            EXPECT_EQ(calls[i].args, (NativeArgs{I(s.indices[i]), std::string("Receiver"), method})) << s.name;
            // No index appears in two rows of the table, so an entry found here cannot be left
            // over from an earlier row.
            const auto reg = device().registration(s.indices[i]);
            // Must come before the two lines that dereference reg. A failure here leaves the test
            // instead of reading an empty result.
            ASSERT_TRUE(reg) << s.name;
            EXPECT_EQ(reg->object, "Receiver");
            EXPECT_EQ(reg->method, method);
        }
    }
}

// Covers two ways a setter can go wrong: a callback name that is missing, where it stops, and a
// native registration that fails, where it carries on. In both cases the caller sees no exception,
// only log lines.
TEST_F(DeviceTest, ASetterStopsAtAMissingCallbackAndAFailingRegistrationIsLoggedNotThrown) {
    {
        // Lives in its own block so that it ends before the second capture is opened, and each
        // count covers just its own half.
        testing_support::LogCapture log;
        // The first callback is complete and the second is missing. Index 23 is handled first and
        // stays registered, while 24 must remain empty with one error logged under the setter's
        // own name.
        QVSDK::setFacebookLoginCallBack("Receiver", "OnLogin", "");
        EXPECT_TRUE(device().registration(23));
        EXPECT_FALSE(device().registration(24));
        EXPECT_EQ(Count(log, "Error when TessmoorIAPSDK.setFacebookLoginCallBack:"), 1u);
    }
    eng::NativeDeviceProfile p;
    // Only the registration call is made to fail, so the error comes from the device and not from
    // a missing name.
    p.failingMethods = {"sbUCBFns"};
    device().setProfile(p);
    testing_support::LogCapture log;
    EXPECT_NO_THROW(QVSDK::setGoogleLoginCallBack("Receiver", "OnIn", "OnOut"));
    // Two errors for one setter call, one for each of the indices 75 and 76: the first failure
    // does not keep the second registration from being tried. The message carries the name of the
    // shared registration function, not of the setter.
    EXPECT_EQ(Count(log, "Error when TessmoorIAPSDK.subscribeNativeCallBackFunctions:"), 2u);
    EXPECT_FALSE(device().registration(75));
}

// Under an iOS profile there is no native class: nothing reaches the device, and the registrations and
// the privacy page take their iOS forms.
class IosProfileTest : public DeviceTest {
protected:
    // The base set-up runs first, so the iPhone profile is applied last and nothing in the base
    // can replace it. The other profile fields keep their defaults.
    void SetUp() override {
        DeviceTest::SetUp();
        eng::NativeDeviceProfile p;
        p.platform = eng::RuntimePlatform::IPhone;
        device().setProfile(p);
    }
};

// Calls a sample of registrations, queries and commands with no native class present, checks that
// they do nothing, and then switches the profile back to show that the same calls work again.
TEST_F(IosProfileTest, TheBridgeHasNoNativeClassAndCallsNothing) {
    // Confirms the precondition. Without it, a profile that had not taken effect would make the
    // checks below fail for a misleading reason.
    EXPECT_EQ(eng::Device::platform(), eng::RuntimePlatform::IPhone);
    EXPECT_FALSE(QVSDK::getAndroidJavaClass());
    QVSDK::subscribeNativeCallBackFunctions(QVSDK::CALLBACK_TYPE_SHOWGDPRDIALOG, "SDKCallBack", "OnGDPR");
    QVSDK::setRewardVedioCallBack("SDKCallBack", "OnDone", "OnStop");
    // With no class to ask, the queries must return zero, false or empty text and must not throw.
    EXPECT_EQ(QVSDK::isCanShowRewardVideoGroup(), 0);
    EXPECT_FALSE(QVSDK::isGDPRRegion());
    EXPECT_EQ(QVSDK::GetInternalPath(), "");
    QVSDK::showBanner();
    EXPECT_TRUE(device().callLog().empty());
    // Complements the empty log: the callback was not stored on the device by some other route
    // either.
    EXPECT_FALSE(device().registration(QVSDK::CALLBACK_TYPE_SHOWGDPRDIALOG));

    // A default profile brings the native class back within the same test, which shows that the
    // bridge follows the current profile and does not hold on to the earlier empty answer.
    device().setProfile(eng::NativeDeviceProfile());
    EXPECT_EQ(QVSDK::getAndroidJavaClass(), std::string(eng::NativeDevice::SdkClass));
    QVSDK::showBanner();
    // The log was empty up to the switch, so the single call is the second showBanner; the first
    // one left no trace.
    EXPECT_EQ(device().callCount("shB"), 1u);
}

// Checks the iOS view tools in two steps: opening the page must not touch the simulated device's
// web view, and the static callback entries must reach the handlers registered by name.
TEST_F(IosProfileTest, ThePrivacyPageTakesItsIosFormAndItsEntriesRunTheHandlers) {
    eng::World::reset();
    using PrivacyWebViewTools::WebViewTools;
    // The handlers keep a reference to this local, so they may run only while this test body is
    // active.
    std::vector<std::string> seen;
    // The strings are lookup keys and must be spelt exactly so: the entry CallbackOpenWebState
    // delivers to the handler registered as OpenWebSate.
    for (const char* name : {"DeletePlayerData", "OpenEmail", "OpenWebSate"})
        WebViewTools::RegistJsInterfaceAction(name, [&seen, name](const std::optional<std::string>& a) {
            seen.push_back(std::string(name) + ":" + a.value_or("<none>"));
        });
    auto* tools = eng::GameObject::Create("WebViewTools")->AddComponent<WebViewTools>();
    // One frame of zero length gives the new component a turn in the world before viewTools is
    // read.
    eng::World::current().frame(0.0f);
    // The cast yields null for another implementation or for an unset pointer, so this proves that
    // the platform in the profile selected the iOS form.
    ASSERT_TRUE(dynamic_cast<PrivacyWebViewTools::IosViewTools*>(tools->viewTools.get()));
    tools->OpenPrivacyWeb("#", "0", "#", "#");
    EXPECT_TRUE(device().webPagesOpened().empty());
    EXPECT_EQ(device().webViewReceiver(), "");
    // The entries are called on the class and not through tools, so the handlers can only be found
    // through the names registered above.
    PrivacyWebViewTools::IosViewTools::CallbackDeletePlayerData("x");
    PrivacyWebViewTools::IosViewTools::CallbackOpenEmail("");
    PrivacyWebViewTools::IosViewTools::CallbackOpenWebState("1");
    // Compares the whole list, so a handler that ran twice, out of order or with a changed
    // argument fails the test.
    EXPECT_EQ(seen, (std::vector<std::string>{"DeletePlayerData:x", "OpenEmail:", "OpenWebSate:1"}));
}

}  // namespace
