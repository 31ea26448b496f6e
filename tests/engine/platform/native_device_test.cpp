/*
 * Drives a simulated phone through string-named calls with typed arguments, and checks its
 * answers, call log, files and queued messages. Time in the simulation moves when a test calls
 * update, so a fetch or a show plays out as a call, then one or more updates, then a look at the
 * queue. A message reaches the queue once its event number has been bound to a receiver, which is
 * why many tests subscribe first. The queue, data root, URL opener and shared device live outside
 * the individual device, so tests set or clear them around their own steps.
 */
#include "engine/platform/native_device.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/messages.h"
#include "engine/platform/data_folders.h"
#include "engine/platform/device.h"
#include "engine/platform/files.h"
#include "engine/platform/url_opener.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace {

using eng::NativeArgs;
using eng::nativeBool;
using eng::NativeDevice;
using eng::NativeDeviceProfile;
using eng::nativeInt;
using eng::nativeLong;
using eng::nativeString;
using eng::NativeType;

// Gives each test its own temporary data root and an emptied message queue. The devices under test
// are built inside the tests, since many of them need their own profile.
class NativeDeviceTest : public testing::Test {
protected:
    // The root is set before a device exists, because devices write their album, share and
    // analytics files below it. The result of takeNativeMessages is dropped on purpose: taking
    // drains the queue, so messages left by an earlier test cannot show up in the first
    // delivered() of this one.
    void SetUp() override {
        eng::DataFolders::setRoot(dir_.path());
        eng::takeNativeMessages();
    }
    // Binds an event number to a method of the receiver SDKCallBack. The index has to go in as a
    // 32-bit integer: arguments are matched by type, and BadCallsGetEmptyAnswers shows that the
    // text "10" registers nothing.
    void subscribe(NativeDevice& device, std::int32_t index, const std::string& method) {
        device.call("sbUCBFns", {index, std::string("SDKCallBack"), method}, NativeType::Void);
    }
    // The methods of the messages queued since the last call, in order.
    static std::vector<std::string> delivered() {
        std::vector<std::string> out;
        // Taking empties the queue, so two calls in a row give the messages once and then an empty
        // list. Tests rely on this to check what one single step has produced.
        for (const auto& m : eng::takeNativeMessages()) {
            EXPECT_EQ(m.object, "SDKCallBack");
            // The argument goes into the text in brackets, so one string comparison covers both:
            // method M with argument video gives "M(video)", and without an argument plain "M".
            out.push_back(m.method + (m.argument.empty() ? "" : "(" + m.argument + ")"));
        }
        return out;
    }

    testing_support::TempDir dir_;
    testing_support::LogCapture log_;
};

using Messages = std::vector<std::string>;

// Makes 50 calls more than the log can hold, so the oldest 50 must fall out.
TEST_F(NativeDeviceTest, TheCallLogKeepsTheLatestCallsOnly) {
    NativeDevice device;
    // Odd steps call aBc and even ones dEf, and the step number is the argument, so a log entry
    // shows which call it came from. The last step is CallLogLimit + 49.
    for (std::size_t i = 0; i < NativeDevice::CallLogLimit + 50; ++i)
        device.call(i % 2 ? "aBc" : "dEf", {std::to_string(i)}, NativeType::Void);
    const std::vector<eng::NativeCall> log = device.callLog();
    ASSERT_EQ(log.size(), NativeDevice::CallLogLimit) << "a long play does not grow it";
    EXPECT_EQ(std::get<std::string>(log.back().args.at(0)), std::to_string(NativeDevice::CallLogLimit + 49));
    // The count is taken from the kept entries. Half of the window is aBc; a running total over
    // the whole play would be 25 higher.
    EXPECT_EQ(device.callCount("aBc"), NativeDevice::CallLogLimit / 2);
}

// Follows one rewarded video through loading, showing, its result message and the loading of the
// next. The delays differ from one another so that each phase can be told apart by the clock.
TEST_F(NativeDeviceTest, RewardedVideoFromCallToDeliveredMessage) {
    NativeDeviceProfile profile;
    profile.rewarded.readyDelay = 1.0;
    profile.rewarded.showDelay = 0.2;
    profile.rewarded.duration = 3.0;
    profile.rewarded.tag = "video";
    NativeDevice device(profile);
    subscribe(device, 10, "AwardVideoSuccessCallBack");
    subscribe(device, 11, "AwardVideoUnSuccessCallBack");
    device.call("iRVG", {std::vector<std::string>{"unit-a", "unit-b"}}, NativeType::Void);

    // The same question is asked as Int here and as Bool below: the answer takes the type the
    // caller names, 0 or false while the video is still loading.
    EXPECT_EQ(nativeInt(device.call("iCSRVG", {}, NativeType::Int)), 0);
    device.update(0.5f);
    EXPECT_FALSE(nativeBool(device.call("iCSRVG", {}, NativeType::Bool)));
    // Two steps of 0.5 add up to exactly the readyDelay of 1.0, with no rounding in binary, so the
    // video is ready on the boundary itself.
    device.update(0.5f);
    EXPECT_TRUE(nativeBool(device.call("iCSRVG", {}, NativeType::Bool)));

    device.call("shRVG", {}, NativeType::Void);
    EXPECT_EQ(nativeInt(device.call("iCSRVG", {}, NativeType::Int)), 0);  // busy while it plays
    // 180 frames make about 3.0 seconds, while the result is due at 0.2 + 3.0 = 3.2 seconds after
    // the show call. The queue must still be empty here; a device that forgot showDelay would have
    // reported already.
    for (int frame = 0; frame < 60 * 3; ++frame)
        device.update(1.0f / 60);
    EXPECT_TRUE(delivered().empty());
    // Another 30 frames bring the time to about 3.5 seconds, past the 3.2 mark with enough room
    // that the rounding of 1/60 does not matter.
    for (int frame = 0; frame < 30; ++frame)
        device.update(1.0f / 60);
    EXPECT_EQ(delivered(), Messages{"AwardVideoSuccessCallBack(video)"});

    device.update(1.0f);  // loads the next one
    EXPECT_EQ(nativeInt(device.call("iCSRVG", {}, NativeType::Int)), 1);

    // The call log holds every call with its arguments and answer.
    const auto log = device.callLog();
    // ASSERT rather than EXPECT, because the lines below index the first four entries and would
    // read past the end of a shorter log. Those are the two subscriptions, the registration of the
    // units and the first readiness query.
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[0].method, "sbUCBFns");
    EXPECT_EQ(std::get<std::int32_t>(log[0].args[0]), 10);
    EXPECT_EQ(log[0].className, NativeDevice::SdkClass);
    EXPECT_EQ(log[2].method, "iRVG");
    EXPECT_EQ(std::get<std::vector<std::string>>(log[2].args[0]).size(), 2u);
    EXPECT_EQ(log[3].method, "iCSRVG");
    EXPECT_EQ(std::get<std::int32_t>(log[3].result), 0);
    EXPECT_EQ(device.callCount("shRVG"), 1u);
    // Two queries while loading, one when ready, one during the show and one after the reload make
    // five.
    EXPECT_EQ(device.callCount("iCSRVG"), 5u);
}

// The profile decides how a video ends: a finished one reports through event 10, an interrupted
// one through event 11, and "none" sends no message. Both receivers are bound in each case, so a
// message through the wrong event would be seen.
TEST_F(NativeDeviceTest, RewardedResultsByProfile) {
    const std::pair<const char*, Messages> cases[] = {
        {"finished", {"AwardVideoSuccessCallBack(t)"}},
        {"interrupted", {"AwardVideoUnSuccessCallBack(t)"}},
        {"none", {}},
    };
    for (const auto& [result, expected] : cases) {
        // The JSON is put together around the result word, and a fresh device for each case keeps
        // the loading state of one case out of the next.
        NativeDevice device(NativeDeviceProfile::fromJson(std::string(R"({"rewarded": {"readyDelay": 0, "showDelay": 0,
            "duration": 1, "tag": "t", "result": ")") + result +
                                                          "\"}}"));
        subscribe(device, 10, "AwardVideoSuccessCallBack");
        subscribe(device, 11, "AwardVideoUnSuccessCallBack");
        device.call("iRVG", {std::vector<std::string>{"u"}}, NativeType::Void);
        // With a readyDelay of 0 an update of zero length is enough to complete the load, so the
        // show that follows finds a video.
        device.update(0);
        device.call("shRVG", {}, NativeType::Void);
        // A single step of 5 seconds covers the start of the show and its 1 second of play. Due
        // events must not be lost when one large step passes several of them.
        device.update(5);
        EXPECT_EQ(delivered(), expected) << result;
    }
}

// Walks an interstitial through its cycle: fetched after 1 second, shown 0.5 later, hidden after 2
// more, fetched again 1 second after that. Draining the queue after each step ties a message to
// its moment.
TEST_F(NativeDeviceTest, InterstitialShowClickHideAndReload) {
    NativeDevice device(NativeDeviceProfile::fromJson(
        R"({"interstitial": {"readyDelay": 1, "showDelay": 0.5, "duration": 2, "click": true}})"));
    subscribe(device, 6, "BigADShowCallBack");
    subscribe(device, 7, "BigADHideCallBack");
    subscribe(device, 50, "OnAdClickCallBack");
    subscribe(device, 54, "FetchBigAdSuccessCallBack");
    subscribe(device, 53, "FetchBigAdFailedCallBack");

    // Nothing is ready before the group is registered; a show then does nothing.
    EXPECT_EQ(nativeString(device.call("shIG", {}, NativeType::String)), "");
    // Five seconds is well past the readyDelay, so silence here shows that loading starts with the
    // registration of the group and not with the creation of the device.
    device.update(5);
    EXPECT_TRUE(delivered().empty());

    device.call("iIG", {std::vector<std::string>{"i1", "i2", "i3"}}, NativeType::Void);
    device.update(1);
    EXPECT_EQ(delivered(), Messages{"FetchBigAdSuccessCallBack"});
    EXPECT_EQ(nativeInt(device.call("iCSIG", {}, NativeType::Int)), 1);
    device.call("shIG", {}, NativeType::String);
    // Showing uses up the fetched ad at once: the device answers 0 even before showDelay has
    // passed and the show message is out.
    EXPECT_EQ(nativeInt(device.call("iCSIG", {}, NativeType::Int)), 0);
    device.update(0.5f);
    // Both messages fall due in the same step, so this also fixes their order: the show is
    // reported before the click.
    EXPECT_EQ(delivered(), (Messages{"BigADShowCallBack", "OnAdClickCallBack"}));
    device.update(2);
    EXPECT_EQ(delivered(), Messages{"BigADHideCallBack"});
    device.update(1);
    // The reload needs no new call. It starts when the ad is hidden, and its success message
    // arrives one readyDelay later.
    EXPECT_EQ(delivered(), Messages{"FetchBigAdSuccessCallBack"});
    EXPECT_EQ(nativeInt(device.call("iCSIG", {}, NativeType::Int)), 1);
}

// With fetchFails set, a fetch ends in event 53 after its readyDelay and is then started again.
TEST_F(NativeDeviceTest, FailedFetchesAndUnregisteredEvents) {
    NativeDevice device(NativeDeviceProfile::fromJson(R"({"interstitial": {"readyDelay": 1, "fetchFails": true}})"));
    subscribe(device, 53, "FetchBigAdFailedCallBack");
    device.call("iIG", {std::vector<std::string>{"i"}}, NativeType::Void);
    // Two steps of 1 second give two failed attempts, one per readyDelay, which accounts for the
    // two equal messages expected below.
    device.update(1);
    device.update(1);
    // Event 54 has no receiver and is dropped; failed loads are retried.
    EXPECT_EQ(delivered(), (Messages{"FetchBigAdFailedCallBack", "FetchBigAdFailedCallBack"}));
    EXPECT_EQ(nativeInt(device.call("iCSIG", {}, NativeType::Int)), 0);
}

// The consent message waits for its receiver: the delay runs from the registration of event 68,
// and the message is sent once.
TEST_F(NativeDeviceTest, ConsentDialogMessageOnceItsReceiverIsRegistered) {
    NativeDevice device(NativeDeviceProfile::fromJson(R"({"consent": {"message": "1#http://p#http://v",
        "delay": 0.25, "region": true, "tcfString": "CPxyz"}})"));
    // One second is four times the delay of 0.25, yet nothing may be sent or stored up while event
    // 68 has no receiver.
    device.update(1);
    EXPECT_TRUE(delivered().empty());
    device.call("sbUCBFns", {std::int32_t(68), std::string("SDKCallBack"), std::string("OnGDPRShowDialogCallBack")},
                NativeType::Void);
    device.update(0.25f);
    EXPECT_EQ(delivered(), Messages{"OnGDPRShowDialogCallBack(1#http://p#http://v)"});
    // Registering the same event again must not bring the dialog back, however much time passes.
    subscribe(device, 68, "OnGDPRShowDialogCallBack");
    device.update(1);
    EXPECT_TRUE(delivered().empty());

    EXPECT_TRUE(nativeBool(device.call("isGDPRRegion", {}, NativeType::Bool)));
    device.call("sGRRlt", {std::int32_t(1)}, NativeType::Void);
    EXPECT_EQ(device.consentResult(), 1);
    // The overload with a class name in front reaches methods outside the SDK class, which is the
    // class the short form uses.
    EXPECT_EQ(nativeString(device.call(NativeDevice::TcfClass, "getTcfString", {}, NativeType::String)), "CPxyz");
    device.call("crAlDt", {}, NativeType::Void);
    // crAlDt withdraws the answer given through sGRRlt, so the stored result no longer reads as
    // true.
    EXPECT_FALSE(device.consentResult());
}

// Covers the three ways images pass through the device: picked from a folder, saved to the album
// and shared. They end in a message, a copied file, and a copied file with a JSON record.
TEST_F(NativeDeviceTest, AlbumPickAndSaveAndShare) {
    const auto pick = dir_.path() / "photos";
    ASSERT_TRUE(eng::Files::createDirectories(pick));
    // Each file holds its own name as text, so a later copy can be traced to its source by
    // content. The mix checks that an upper-case extension counts as an image and that a text file
    // is passed over.
    for (const char* name : {"b.png", "a.JPG", "notes.txt"})
        ASSERT_TRUE(eng::Files::writeText(pick / name, name));
    NativeDeviceProfile profile;
    profile.albumPickFolder = pick.string();
    profile.albumPickDelay = 0.5;
    NativeDevice device(profile);
    subscribe(device, 65, "albumCallBack");

    device.call("sctFAm", {}, NativeType::Void);
    device.update(0.5f);
    // a.JPG is picked although b.png was written first, so the choice does not follow the order of
    // creation.
    EXPECT_EQ(delivered(), Messages{"albumCallBack(" + (pick / "a.JPG").string() + ")"});

    device.call("sIgTPhAm", {(pick / "b.png").string()}, NativeType::Void);
    EXPECT_EQ(eng::Files::readText(eng::DataFolders::device() / "album" / "b.png"), "b.png");
    // The path ends in a slash and therefore carries no file name to save under.
    device.call("sIgTPhAm", {std::string("/nonexistent/dir/")}, NativeType::Void);  // logged, nothing else

    device.call("saA", {std::string("share text"), (pick / "b.png").string(), std::string("pkg"), std::string("42")},
                NativeType::Void);
    const auto shareDir = eng::DataFolders::device() / "share";
    // The copy gets a numbered name and keeps the extension of its source: b.png becomes
    // share_1.png.
    EXPECT_EQ(eng::Files::readText(shareDir / "share_1.png"), "b.png");
    // The whole file is parsed as one JSON value, which works because a single share has written a
    // single line. With exceptions turned off, a missing or broken file gives a discarded value,
    // and the ASSERT below stops the test before the fields are read.
    auto line = nlohmann::json::parse(eng::Files::readText(shareDir / "shares.jsonl").value_or(""), nullptr, false);
    ASSERT_TRUE(line.is_object());
    EXPECT_EQ(line["method"], "saA");
    EXPECT_EQ(line["text"], "share text");
    EXPECT_EQ(line["storeId"], "42");

    // An empty pick folder behaves as a closed picker: no message.
    profile.albumPickFolder = (dir_.path() / "empty").string();
    // The new profile applies to a device already in use. The folder it names was not created, so
    // the picker finds nothing there to offer.
    device.setProfile(profile);
    device.call("sctFAm", {}, NativeType::Void);
    device.update(5);
    EXPECT_TRUE(delivered().empty());
}

// Three analytics calls with two, one and no arguments must give three lines in call order, each
// of which parses by itself.
TEST_F(NativeDeviceTest, AnalyticsAreWrittenAsJsonLines) {
    NativeDevice device;
    device.call("TGE", {std::string("gga_video"), std::string(R"({"location":"Paint"})")}, NativeType::Void);
    device.call("fiE", {std::string("Ads_Cover")}, NativeType::Void);
    device.call("aDStLl", {}, NativeType::Void);
    std::istringstream lines(eng::Files::readText(eng::DataFolders::device() / "analytics.jsonl").value_or(""));
    std::vector<nlohmann::json> events;
    for (std::string l; std::getline(lines, l);)
        events.push_back(nlohmann::json::parse(l, nullptr, false));
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0]["method"], "TGE");
    EXPECT_EQ(events[0]["args"][0], "gga_video");
    // The second argument is itself JSON text. It is stored as a string, with its quotes escaped,
    // and not unfolded into a nested object.
    EXPECT_EQ(events[0]["args"][1], R"({"location":"Paint"})");
    EXPECT_EQ(events[1]["args"][0], "Ads_Cover");
    EXPECT_EQ(events[2]["method"], "aDStLl");
    EXPECT_TRUE(events[2]["time"].is_string());
}

// Checks the simple queries and setters against a profile whose values differ from what an empty
// answer would give, where that is possible.
TEST_F(NativeDeviceTest, DeviceAnswers) {
    NativeDevice device(NativeDeviceProfile::fromJson(
        R"({"network": false, "camera": "grantOnRequest", "remoteConfig": {"adstest": 3}, "banner": {"heightPx": 100},
            "installedPackages": ["com.example.other"], "versionName": "5.1.0", "emailBody": "body"})"));
    const std::string internal = nativeString(device.call("GInPth", {}, NativeType::String));
    EXPECT_EQ(internal, eng::DataFolders::internal().string());
    EXPECT_NE(internal.back(), '/');
    EXPECT_EQ(nativeInt(device.call("iNCn", {}, NativeType::Int)), 0);
    EXPECT_EQ(nativeLong(device.call("getFiCL", {std::string("adstest")}, NativeType::Long)), 3);
    // A key missing from remoteConfig answers 0, the same as an empty answer, so a caller cannot
    // tell it from a stored 0.
    EXPECT_EQ(nativeLong(device.call("getFiCL", {std::string("other")}, NativeType::Long)), 0);
    EXPECT_EQ(nativeInt(device.call("gBHPx", {}, NativeType::Int)), 100);
    EXPECT_EQ(nativeInt(device.call("iIlS", {std::string("com.example.other")}, NativeType::Int)), 1);
    EXPECT_EQ(nativeInt(device.call("iIlS", {std::string("com.example.none")}, NativeType::Int)), 0);
    EXPECT_EQ(nativeString(device.call("QVgVeN", {}, NativeType::String)), "5.1.0");
    EXPECT_EQ(nativeString(device.call("gElBd", {}, NativeType::String)), "body");

    // With grantOnRequest the permission starts as refused, and the request call is what turns the
    // answer from 0 to 1.
    EXPECT_EQ(nativeInt(device.call("QVIPCG", {}, NativeType::Int)), 0);
    device.call("QVRqCa", {}, NativeType::Void);
    EXPECT_EQ(nativeInt(device.call("QVIPCG", {}, NativeType::Int)), 1);

    device.call("cpTCbd", {std::string("copied")}, NativeType::Void);
    EXPECT_EQ(device.clipboard(), "copied");
    device.call("QVVba", {std::int64_t(50)}, NativeType::Void);
    // A 64-bit argument is kept in the log as 64-bit; std::get would throw if it had been narrowed
    // to the 32-bit alternative.
    EXPECT_EQ(std::get<std::int64_t>(device.callLog().back().args[0]), 50);

    EXPECT_FALSE(device.bannerVisible());
    // Setting up the banner and showing it are separate calls, and visibility is checked after the
    // show and after the hide.
    device.call("iBNav", {std::vector<std::string>{"b"}, std::int32_t(1), std::int32_t(1), std::int32_t(0)},
                NativeType::Void);
    device.call("shB", {}, NativeType::Void);
    EXPECT_TRUE(device.bannerVisible());
    device.call("hdB", {}, NativeType::Void);
    EXPECT_FALSE(device.bannerVisible());

    device.call("stTGDID", {std::string("id-2")}, NativeType::Void);
    EXPECT_EQ(nativeString(device.call("gtTGDID", {}, NativeType::String)), "id-2");
}

// A call the device cannot answer must not throw: it is logged and gets the empty value of the
// type asked for, 0 for a number and "" for a string.
TEST_F(NativeDeviceTest, BadCallsGetEmptyAnswers) {
    NativeDevice device;
    EXPECT_EQ(nativeInt(device.call("noSuchMethod", {}, NativeType::Int)), 0);
    EXPECT_EQ(nativeString(device.call("com.other.Class", "x", {}, NativeType::String)), "");
    // Wrong argument types or count: recorded, answered with nothing.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(device.call("iRVG", {std::int32_t(3)}, NativeType::Void)));
    EXPECT_EQ(nativeInt(device.call("iIlS", {}, NativeType::Int)), 0);
    EXPECT_EQ(nativeString(device.call("iNCn", {}, NativeType::String)), "");  // asked for the wrong type
    device.call("sbUCBFns", {std::string("10"), std::string("SDKCallBack"), std::string("m")}, NativeType::Void);
    // The index came as text, so the whole registration is refused rather than converted.
    EXPECT_FALSE(device.registration(10));
    // All six calls above are in the log, the unknown method and the foreign class included.
    EXPECT_EQ(device.callLog().size(), 6u);
    EXPECT_TRUE(log_.contains("unexpected arguments"));
    EXPECT_TRUE(log_.contains("not simulated"));
    // A NaN added to the clock would stay there and make every later comparison with a due time
    // false, and a negative step would turn time back. Both are ignored, so the clock is still 0.
    device.update(std::nanf(""));
    device.update(-1);
    EXPECT_EQ(device.time(), 0);
}

// Checks which calls hand a page to the URL opener. The opener keeps its list and its launch
// switch outside the device, so the test clears them at the start and puts the switch back
// afterwards.
TEST_F(NativeDeviceTest, ThePhonesPopUpsOpenTheirPagesInTheBrowser) {
    eng::UrlOpener::clearOpened();
    NativeDevice device;
    NativeDeviceProfile profile;
    profile.ratingUrl = "https://store.example/rate";
    profile.socialUrl = "https://social.example/page";
    device.setProfile(profile);
    device.call("sRaApN", {}, NativeType::Void);
    // The page opened comes from the profile's socialUrl; the two arguments do not appear in it.
    device.call("QVFB", {std::string("MervaleApp"), std::string("123")}, NativeType::Void);
    // The privacy page stands in for the in-app web view: on the desktop (launching) it shows in the browser.
    const NativeArgs page = {std::string("path"), std::string("0"), std::string("en"),
                             std::string("https://p.example/privacy")};
    device.call(NativeDevice::WebViewClass, "openPrivacyWeb", page, NativeType::Void);
    // The privacy page is absent from the list because launching is off at this point. The same
    // call is repeated below with launching on.
    EXPECT_EQ(eng::UrlOpener::opened(),
              (std::vector<std::string>{"https://store.example/rate", "https://social.example/page"}));
    eng::UrlOpener::setLauncher([](const std::string&) { return true; });
    eng::UrlOpener::setLaunch(true);
    device.call(NativeDevice::WebViewClass, "openPrivacyWeb", page, NativeType::Void);
    eng::UrlOpener::setLaunch(false);
    eng::UrlOpener::setLauncher(nullptr);
    EXPECT_EQ(eng::UrlOpener::opened().back(), "https://p.example/privacy");
    // A profile without the pages only logs.
    eng::UrlOpener::clearOpened();
    profile.ratingUrl.clear();
    device.setProfile(profile);
    device.call("sRaApN", {}, NativeType::Void);
    EXPECT_TRUE(eng::UrlOpener::opened().empty());
    EXPECT_TRUE(log_.contains("rating pop-up"));
}

// Reading a profile does not fail as a whole: unreadable text gives the defaults, and within a
// readable object each bad field falls back by itself.
TEST_F(NativeDeviceTest, ProfileReading) {
    const NativeDeviceProfile defaults;
    // Broken JSON, valid JSON that is not an object, and empty text take the same path.
    for (const char* text : {"not json", "[1]", ""}) {
        const auto p = NativeDeviceProfile::fromJson(text);
        EXPECT_EQ(p.rewarded.readyDelay, defaults.rewarded.readyDelay) << text;
        EXPECT_EQ(p.consentMessage, defaults.consentMessage) << text;
    }
    EXPECT_TRUE(log_.contains("using the defaults"));

    // Mixes wrong types, a negative duration, a height far too large and unknown words with one
    // sound value. The sound showDelay of 0.75 must survive although its neighbours in the same
    // object are rejected.
    const auto p =
        NativeDeviceProfile::fromJson(R"({"rewarded": {"readyDelay": "soon", "duration": -1, "result": "maybe",
        "showDelay": 0.75}, "banner": {"heightPx": 1e12}, "camera": "laser", "interstitial": 3, "network": "yes"})");
    EXPECT_EQ(p.rewarded.readyDelay, defaults.rewarded.readyDelay);
    EXPECT_EQ(p.rewarded.duration, defaults.rewarded.duration);
    EXPECT_EQ(p.rewarded.result, "finished");
    EXPECT_EQ(p.rewarded.showDelay, 0.75);
    EXPECT_EQ(p.bannerHeightPx, defaults.bannerHeightPx);
    EXPECT_EQ(p.camera, "granted");
    EXPECT_TRUE(p.networkConnected);
    EXPECT_TRUE(log_.contains("wrong type"));

    const auto file = dir_.path() / "profile.json";
    ASSERT_TRUE(eng::Files::writeText(file, R"({"versionName": "9.9"})"));
    NativeDevice device;
    EXPECT_TRUE(device.loadProfile(file));
    EXPECT_EQ(device.profile().versionName, "9.9");
    EXPECT_FALSE(device.loadProfile(dir_.path() / "missing.json"));
    // A failed load does not keep the profile loaded before it: the version goes from 9.9 back to
    // the default.
    EXPECT_EQ(device.profile().versionName, defaults.versionName);
}

// The first half checks how the platform is read and passed on, the second how a listed method
// fails.
TEST_F(NativeDeviceTest, ThePlatformAndTheFailingMethodsComeFromTheProfile) {
    EXPECT_EQ(NativeDeviceProfile().platform, eng::RuntimePlatform::Android);
    EXPECT_EQ(NativeDeviceProfile::fromJson(R"({"platform": "ios"})").platform, eng::RuntimePlatform::IPhone);
    EXPECT_EQ(NativeDeviceProfile::fromJson(R"({"platform": "windows"})").platform, eng::RuntimePlatform::Android);
    EXPECT_TRUE(log_.contains("'platform' has the wrong type"));

    // Device::platform() takes its answer from the shared device, so changing that profile changes
    // the platform for the whole process. The reset below undoes this for the tests that follow.
    NativeDevice::shared().setProfile(NativeDeviceProfile::fromJson(R"({"platform": "ios"})"));
    EXPECT_EQ(eng::Device::platform(), eng::RuntimePlatform::IPhone);
    NativeDevice::resetShared();
    EXPECT_EQ(eng::Device::platform(), eng::RuntimePlatform::Android);

    NativeDevice device(NativeDeviceProfile::fromJson(R"({"failingMethods": ["shB"]})"));
    // The call is logged before the exception leaves, so code under test that catches it can still
    // be checked through the log. Methods not on the list go on working, as hdB shows.
    EXPECT_THROW(device.call("shB", {}, NativeType::Void), eng::NativeCallError);
    EXPECT_EQ(device.callCount("shB"), 1u) << "the failed call is in the log";
    EXPECT_FALSE(device.bannerVisible());
    EXPECT_NO_THROW(device.call("hdB", {}, NativeType::Void));
}

// After a reset, shared() gives a device without the clipboard or call log of the old one.
// shared() is called afresh each time, as a reference kept across the reset might point at the old
// device.
TEST_F(NativeDeviceTest, SharedDeviceIsResettable) {
    NativeDevice::shared().call("cpTCbd", {std::string("x")}, NativeType::Void);
    EXPECT_EQ(NativeDevice::shared().clipboard(), "x");
    NativeDevice::resetShared();
    EXPECT_EQ(NativeDevice::shared().clipboard(), "");
    EXPECT_TRUE(NativeDevice::shared().callLog().empty());
}

}  // namespace
