#pragma once
// The phone's native SDK, simulated on the desktop. The game's static bridge calls a static method
// of a native class by its short name with typed arguments and a result type; the device answers at
// once, and reports later events (advert shown, closed, clicked, rewarded video finished, album
// picture picked, consent dialog outcome) ONLY as native messages through eng::postNativeMessage, to
// the object and method registered for the event's callback index ("sbUCBFns").
//
// Rules:
// - Time on the device moves only by update(dt), which the frame calls once per frame; every delay of
//   the profile is counted in that time, so tests are deterministic.
// - Every call is recorded in the call log, with its arguments and the answer given.
// - A method the device does not simulate, or a call with arguments of the wrong types, gets the
//   empty answer of the asked type (0, false, "") and a log line. Nothing throws, except a call to one
//   of the profile's failingMethods: it is recorded in the call log and then throws NativeCallError, as
//   an exception inside the native SDK would.
// - A bool result is the simulated int answer compared with 1, as the bridge does.
// - Adverts: registering a group starts loading; a unit is ready after its readyDelay and loads again
//   after each show. An interstitial reports shown (6) after showDelay, clicked (50) when the profile
//   says so, hidden (7) after duration. A rewarded video reports finished (10) or not finished (11)
//   with the profile's tag after showDelay + duration. A show while nothing is ready does nothing.
// - Album: a pick sends the full path of a picture from the pick folder on index 65 after pickDelay
//   (nothing when the folder holds none, as a cancelled picker); saving copies the file into the save
//   folder. Shares copy the image into the share folder and add a line to shares.jsonl there.
// - The privacy web page (class WebViewClass): "registCallBackObjectName" names the object that
//   receives the page's actions, "openPrivacyWeb" records an opening (see the profile's privacyWeb) and,
//   on the desktop (UrlOpener launching), shows the page in the browser; sendWebAction posts an action
//   as the page would, to the method "OnJsCall" of that object.
// - The rating pop-up and the social page open the profile's links in the browser (only logged without).
// - The in-app web view (class KestrinWebViewClass): "registCallBackObjectName" names the receiving object,
//   "show" (four margins) shows it, "loadUrl" records the page it loads, "close" hides it; sendPlayableAction
//   posts an action as the page would, to "OnJsCall" of that object.
// - Analytics calls are appended as JSON lines to <device folder>/analytics.jsonl.
// - Thread-safe: any thread may call; messages still go through the queue to the main thread.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/native_device_profile.h"
#include "engine/platform/native_value.h"

namespace eng {

// A native method that failed (a missing method, an exception inside the native SDK).
class NativeCallError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct NativeCall {
    std::string className;
    std::string method;
    NativeArgs args;
    NativeType resultType = NativeType::Void;
    NativeValue result;
    double time = 0;  // device time of the call
};

struct NativeRegistration {
    std::string object;
    std::string method;
};

class NativeDevice {
public:
    static constexpr const char* SdkClass = "com.dkrn.sdk.base.QVSDK";
    static constexpr const char* TcfClass = "com.quorvane.GDPRTcf.GDPRTcfTools";
    static constexpr const char* WebViewClass = "com.quorvane.privacywebtools.WebViewTools";
    static constexpr const char* KestrinWebViewClass = "KestrinWebView";

    // One opening of the privacy web page, with the texts it was given.
    struct WebPageOpening {
        std::string path;
        std::string isGdpr;
        std::string language;
        std::string privacyUrl;
    };

    NativeDevice();
    explicit NativeDevice(NativeDeviceProfile profile);

    // The device that the game's bridge reaches.
    static NativeDevice& shared();
    // A fresh shared device with the default profile (tests); references to the old one dangle.
    static void resetShared();

    void setProfile(NativeDeviceProfile profile);
    // A missing or malformed file gives a log line and the default profile; false then.
    bool loadProfile(const std::filesystem::path& file);
    NativeDeviceProfile profile() const;
    // What the device presents itself as (the profile's platform).
    RuntimePlatform platform() const;

    NativeValue call(std::string_view className, std::string_view method, const NativeArgs& args,
                     NativeType resultType);
    NativeValue call(std::string_view method, const NativeArgs& args, NativeType resultType) {
        return call(SdkClass, method, args, resultType);
    }

    // A phone fresh from the box holds some pictures: the files of <samples>/album go into the album's pick
    // folder and those of <samples>/camera/back and /front into the camera feed's folders, each folder only
    // when it does not exist yet (a player's own choice is never overwritten). A missing source does nothing.
    void stockSamplePictures(const std::filesystem::path& samples);

    // Moves device time on and sends the events that fall due, in time order.
    void update(float dt);
    double time() const;

    // The most recent CallLogLimit calls: the log serves tests and must not grow with a long play.
    static constexpr std::size_t CallLogLimit = 4096;
    std::vector<NativeCall> callLog() const;
    std::size_t callCount(std::string_view method) const;
    void clearCallLog();
    std::optional<NativeRegistration> registration(std::int32_t index) const;

    // State that tests and the window runner may show.
    bool bannerVisible() const;
    std::string clipboard() const;
    std::optional<std::int32_t> consentResult() const;
    std::vector<WebPageOpening> webPagesOpened() const;
    // The object the privacy web page reports to ("" before registration).
    std::string webViewReceiver() const;
    // Sends "<action>?<argument>" (or the bare text) as the page would; false with no receiver.
    bool sendWebAction(const std::string& message);
    bool cameraGranted() const;
    // The in-app web view: its receiver, whether it is shown, and every page it loaded.
    std::string playableReceiver() const;
    bool playableShown() const;
    std::vector<std::string> playableUrls() const;
    bool sendPlayableAction(const std::string& message);

private:
    using Handler = std::function<NativeValue(const NativeArgs&)>;
    struct Timer {
        double due;
        std::uint64_t seq;
        std::function<void()> action;
    };

    void installHandlers();
    void schedule(double delay, std::function<void()> action);
    void send(std::int32_t index, const std::string& argument);
    void resetState();
    void loadInterstitial();
    void loadRewarded();
    void writeAnalytics(std::string_view method, const NativeArgs& args);
    std::filesystem::path folder(const std::string& configured, const char* fallback) const;

    NativeValue subscribe(const NativeArgs& a);
    NativeValue showInterstitial();
    NativeValue showRewarded();
    NativeValue showBanner();
    NativeValue pickFromAlbum();
    NativeValue saveToAlbum(const NativeArgs& a);
    NativeValue share(std::string_view method, const NativeArgs& a);
    NativeValue webViewCall(std::string_view method, const NativeArgs& a);
    NativeValue playableCall(std::string_view method, const NativeArgs& a);

    mutable std::recursive_mutex mutex_;
    NativeDeviceProfile profile_;
    std::map<std::string, Handler, std::less<>> handlers_;
    std::set<std::string, std::less<>> unknownLogged_;
    std::deque<NativeCall> log_;
    std::map<std::int32_t, NativeRegistration> registrations_;
    std::vector<Timer> timers_;
    std::uint64_t nextSeq_ = 0;
    double time_ = 0;

    bool interstitialGroup_ = false;
    bool interstitialReady_ = false;
    bool interstitialLoading_ = false;
    bool interstitialShowing_ = false;
    bool rewardedGroup_ = false;
    bool rewardedReady_ = false;
    bool rewardedLoading_ = false;
    bool rewardedShowing_ = false;
    bool bannerRegistered_ = false;
    bool bannerVisible_ = false;
    bool consentSent_ = false;
    bool cameraGranted_ = false;
    std::optional<std::int32_t> consentResult_;
    std::string clipboard_;
    std::string webViewReceiver_;
    std::vector<WebPageOpening> webPagesOpened_;
    std::string playableReceiver_;
    bool playableShown_ = false;
    std::vector<std::string> playableUrls_;
    std::string distinctId_;
    int shareCount_ = 0;
};

}  // namespace eng
